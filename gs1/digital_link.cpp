// SPDX-License-Identifier: Apache-2.0
// Bracketed GS1 data to a Digital Link and a typed link back to checked GS1
// data. A link's values are checked by the bracketed form's own rules: the
// pairs of the link are written out in brackets and parsed.
#include "gs1/digital_link.h"

#include <optional>
#include <vector>

namespace qm::gs1 {

namespace {

std::string Bracketed(std::string_view ai) { return "(" + std::string(ai) + ")"; }

// The characters that PercentEncode leaves as they are. The explicit ranges keep the answer
// independent of the locale.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// An empty string does not count as digits, so an empty query parameter, as between two "&", is
// passed over and not taken for an identifier.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> PercentDecode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out.push_back(in[i]);
      continue;
    }
    // One bounds test covers both digits, since the second is read only when the first was valid.
    // "A%2" is refused because the index 1 + 2 is not below the size 3.
    const int high = i + 2 < in.size() ? HexValue(in[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(in[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

// Gives at least one part: an empty list yields one empty part, and two separators in a row yield
// an empty part between them. The parts are views into the list's own text, which must outlive
// them.
std::vector<std::string_view> SplitOn(std::string_view list, char by) {
  std::vector<std::string_view> parts;
  while (true) {
    const size_t end = list.find(by);
    parts.push_back(list.substr(0, end));
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return parts;
}

// The alternative sequences of qualifiers of a key ("22,10,21|235").
std::vector<std::vector<std::string_view>> QualifierSequences(const DigitalLinkKey& key) {
  std::vector<std::vector<std::string_view>> sequences;
  // SplitOn would turn an empty list into one sequence with an empty identifier in it.
  if (std::string_view(key.qualifiers).empty()) return sequences;
  for (std::string_view sequence : SplitOn(key.qualifiers, '|')) {
    sequences.push_back(SplitOn(sequence, ','));
  }
  return sequences;
}

int IndexIn(const std::vector<std::string_view>& sequence, std::string_view ai) {
  for (size_t i = 0; i < sequence.size(); ++i) {
    if (sequence[i] == ai) return static_cast<int>(i);
  }
  return -1;
}

// True when the identifier is in at least one of the key's sequences; whether several qualifiers
// can stand together is a separate question.
bool Qualifies(const DigitalLinkKey& key, std::string_view ai) {
  for (const auto& sequence : QualifierSequences(key)) {
    if (IndexIn(sequence, ai) >= 0) return true;
  }
  return false;
}

// The domain as a link starts with it, or nothing when it is no web address.
std::optional<std::string_view> CleanDomain(std::string_view domain) {
  // Trailing slashes are dropped below because the link adds its own "/" before the key. A "?" or
  // "#" is refused because the path appended after it would become part of the query or the
  // fragment.
  if (domain.empty()) domain = kDefaultDigitalLinkDomain;
  while (!domain.empty() && domain.back() == '/') domain.remove_suffix(1);
  if (!LooksLikeDigitalLink(domain) || domain.find_first_of("?#") != std::string_view::npos) {
    return std::nullopt;
  }
  const size_t host = domain.find("://") + 3;
  if (host >= domain.size()) return std::nullopt;
  return domain;
}

// A value in brackets: a "(" of the data is written "\(".
std::string EscapeForBrackets(std::string_view value) {
  std::string out;
  for (const char c : value) {
    if (c == '(') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// One identifier of a link with its decoded value. ParseDigitalLink keeps them in a fixed order:
// the key at index 0, then the qualifiers of the path, then the attributes of the query.
struct Pair {
  std::string ai;
  std::string value;
};

}  // namespace

bool LooksLikeDigitalLink(std::string_view data) {
  auto startsWith = [&](std::string_view prefix) {
    if (data.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      const char c = data[i];
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// A "/" in a value becomes "%2F", so it cannot be read as the end of a path segment. The byte must
// be unsigned for the shift to give an index from 0 to 15.
std::string PercentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if (Unreserved(b)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
  return out;
}

// Finds the single primary key, puts it and its qualifiers into the path and the other fields into
// the query. Returns the reason when it refuses, and then leaves uri unchanged.
std::string BuildDigitalLink(const ElementString& element, std::string_view domain,
                             std::string& uri) {
  const std::optional<std::string_view> base = CleanDomain(domain);
  if (!base) return "the Digital Link domain is a web address such as https://id.gs1.org";
  const Field* keyField = nullptr;
  const DigitalLinkKey* key = nullptr;
  for (const Field& f : element.fields) {
    const DigitalLinkKey* k = FindDigitalLinkKey(f.entry->ai);
    if (k == nullptr) continue;
    // A second field with the same key identifier is refused here as well.
    if (keyField != nullptr) {
      return Bracketed(keyField->entry->ai) + " and " + Bracketed(f.entry->ai) +
             " are both primary keys; a Digital Link has one";
    }
    keyField = &f;
    key = k;
  }
  if (keyField == nullptr) {
    return "the data holds no primary key of GS1 Digital Link, such as (01) or (00)";
  }

  // The sequence of qualifiers that takes the most of the data's; the
  // qualifiers of another sequence can only be attributes then.
  const std::vector<std::vector<std::string_view>> sequences = QualifierSequences(*key);
  const std::vector<std::string_view>* chosen = nullptr;
  // Starting below zero selects the first sequence even when the data holds none of its
  // qualifiers, and on a tie the earlier sequence stays. With "22,10,21|235" and data holding 10
  // and 21, the counts are 2 and 0.
  int chosenCount = -1;
  for (const auto& sequence : sequences) {
    int count = 0;
    for (const Field& f : element.fields) count += IndexIn(sequence, f.entry->ai) >= 0 ? 1 : 0;
    if (count > chosenCount) {
      chosen = &sequence;
      chosenCount = count;
    }
  }

  std::string link(*base);
  link += "/" + std::string(key->ai) + "/" + PercentEncode(keyField->value);
  std::vector<const Field*> inPath;
  if (chosen != nullptr) {
    // The outer loop runs over the sequence, so the path follows its order and not the data's: 21
    // typed before 10 still comes out as /10/.../21/... in the link.
    for (std::string_view qualifier : *chosen) {
      for (const Field& f : element.fields) {
        if (f.entry->ai != qualifier) continue;
        link += "/" + std::string(qualifier) + "/" + PercentEncode(f.value);
        inPath.push_back(&f);
        break;
      }
    }
  }
  char joiner = '?';
  for (const Field& f : element.fields) {
    if (&f == keyField) continue;
    bool placed = false;
    // Compared by table entry and not by field, so a repeat of an identifier already in the path
    // is not written into the query.
    for (const Field* p : inPath) placed = placed || p->entry == f.entry;
    if (placed) continue;
    link += joiner;
    link += std::string(f.entry->ai) + "=" + PercentEncode(f.value);
    joiner = '&';
  }
  uri = std::move(link);
  return {};
}

// Splits the link into key, qualifiers and attributes and hands them to ParseBracketed. With 10 a
// qualifier of 01, the path /01/09501101530003/10/AB and the query 17=271231 become
// (01)09501101530003(10)AB(17)271231. An empty return value means success.
std::string ParseDigitalLink(std::string_view uri, ElementString& out) {
  out = ElementString{};
  if (uri.size() > kMaxInputBytes) {
    return "a Digital Link of more than " + std::to_string(kMaxInputBytes) + " characters";
  }
  if (!LooksLikeDigitalLink(uri)) return "a Digital Link starts with http:// or https://";
  for (const char c : uri) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F) {
      return "a Digital Link holds printable ASCII only; a space or another character is "
             "written %XX";
    }
  }
  std::string_view rest = uri.substr(uri.find("://") + 3);
  // The fragment goes first, because a "?" after the "#" belongs to the fragment and starts no
  // query.
  rest = rest.substr(0, rest.find('#'));
  const size_t queryAt = rest.find('?');
  const std::string_view query =
      queryAt == std::string_view::npos ? std::string_view() : rest.substr(queryAt + 1);
  rest = rest.substr(0, queryAt);
  const size_t pathAt = rest.find('/');
  if (pathAt == 0) return "the Digital Link has no domain after its scheme";
  std::vector<std::string_view> segments;
  if (pathAt != std::string_view::npos) segments = SplitOn(rest.substr(pathAt + 1), '/');
  // Drops the empty segment that a trailing slash leaves, which would otherwise upset the pairing
  // counted from the end.
  if (!segments.empty() && segments.back().empty()) segments.pop_back();

  // The key is the first known one that the pairs after it reach to the
  // end of the path; whatever comes before it is the resolver's own path.
  const size_t n = segments.size();
  size_t keyAt = n;
  // A key needs an even number of segments from itself to the end. In
  // /shop/01/09501101530003/10/AB there are five: "shop" at index 0 has an odd count and is
  // skipped, "01" at index 1 has four and is taken.
  for (size_t i = 0; i + 1 < n && keyAt == n; ++i) {
    if ((n - i) % 2 == 0 && FindDigitalLinkKey(segments[i]) != nullptr) keyAt = i;
  }
  // This second pass only picks the better message: a segment of digits where a key could stand is
  // named as an unknown key.
  if (keyAt == n) {
    for (size_t i = 0; i + 1 < n; ++i) {
      if ((n - i) % 2 == 0 && AllDigits(segments[i])) {
        return Bracketed(segments[i]) + " is not a primary key of GS1 Digital Link";
      }
    }
    return "the Digital Link's path holds no primary key, such as /01/09501101530003";
  }
  const DigitalLinkKey& key = *FindDigitalLinkKey(segments[keyAt]);

  std::vector<Pair> pairs;
  // The even count from the key to the end guarantees that each identifier has a segment after it.
  for (size_t i = keyAt; i < n; i += 2) {
    // Decoding waits until the path is split, so that an encoded slash stays in its value: "A%2FB"
    // is one segment and gives "A/B".
    std::optional<std::string> value = PercentDecode(segments[i + 1]);
    if (!value)
      return Bracketed(segments[i]) + ": a % in the link is not followed by two hex digits";
    if (value->empty()) return Bracketed(segments[i]) + " has an empty value";
    pairs.push_back({std::string(segments[i]), std::move(*value)});
  }

  // The qualifiers: all of one sequence, in its order.
  const auto sequences = QualifierSequences(key);
  for (size_t q = 1; q < pairs.size(); ++q) {
    if (!Qualifies(key, pairs[q].ai)) {
      return Bracketed(pairs[q].ai) + " is not a key qualifier of " + Bracketed(key.ai) +
             (FindDigitalLinkKey(pairs[q].ai) != nullptr ? "" : "; it belongs in the query");
    }
  }
  // Each qualifier is known to be in some sequence by now; here they must all share one. A lone
  // qualifier cannot fail this, so the message below has two different places to name.
  if (pairs.size() > 1) {
    const std::vector<std::string_view>* sequence = nullptr;
    for (const auto& s : sequences) {
      bool all = true;
      for (size_t q = 1; q < pairs.size(); ++q) all = all && IndexIn(s, pairs[q].ai) >= 0;
      if (all && sequence == nullptr) sequence = &s;
    }
    if (sequence == nullptr) {
      return Bracketed(pairs[1].ai) + " and " + Bracketed(pairs.back().ai) +
             " cannot both qualify " + Bracketed(key.ai);
    }
    // Comparing neighbours is enough to prove the whole order, and gaps are allowed. In 22,10,21
    // the path 21 then 10 has the places 2 and 1, so it is refused with "(10) must come before
    // (21)".
    for (size_t q = 2; q < pairs.size(); ++q) {
      const int before = IndexIn(*sequence, pairs[q - 1].ai);
      const int here = IndexIn(*sequence, pairs[q].ai);
      if (here == before) return Bracketed(pairs[q].ai) + " appears twice in the path";
      if (here < before) {
        return Bracketed(pairs[q].ai) + " must come before " + Bracketed(pairs[q - 1].ai);
      }
    }
  }

  // The attributes; parameters that are no identifier (linkType=...) are
  // the resolver's and are kept in the link unread.
  if (!query.empty()) {
    for (std::string_view parameter : SplitOn(query, '&')) {
      // Only the first "=" separates, so a later one stays in the value. Without any, the name is
      // the whole parameter, which matters only if it is all digits.
      const size_t equals = parameter.find('=');
      const std::string_view name = parameter.substr(0, equals);
      if (!AllDigits(name)) continue;
      if (equals == std::string_view::npos) return Bracketed(name) + " has no value in the query";
      if (FindDigitalLinkKey(name) != nullptr) {
        return Bracketed(name) + " is a primary key; it belongs in the path";
      }
      if (Qualifies(key, name)) {
        return Bracketed(name) + " qualifies " + Bracketed(key.ai) + "; it belongs in the path";
      }
      std::optional<std::string> value = PercentDecode(parameter.substr(equals + 1));
      if (!value) return Bracketed(name) + ": a % in the link is not followed by two hex digits";
      pairs.push_back({std::string(name), std::move(*value)});
    }
  }

  std::string bracketed;
  // The escape keeps a decoded "(" from opening a new identifier: 10 with the value A(B is written
  // (10)A\(B.
  for (const Pair& p : pairs) bracketed += Bracketed(p.ai) + EscapeForBrackets(p.value);
  return ParseBracketed(bracketed, out);
}

// A typed link is checked but kept exactly as typed, with the domain argument unused; bracketed
// data gets a link built on that domain. On a refusal out stays empty, because its members are set
// only after the step they depend on has succeeded.
std::string DigitalLinkFromTyped(std::string_view typed, std::string_view domain,
                                 DigitalLinkData& out) {
  out = DigitalLinkData{};
  ElementString element;
  if (LooksLikeDigitalLink(typed)) {
    if (std::string refusal = ParseDigitalLink(typed, element); !refusal.empty()) return refusal;
    out.uri = std::string(typed);
  } else {
    if (!LooksBracketed(typed)) {
      return "a GS1 Digital Link is made of GS1 data in brackets, (01)09501101530003, or typed "
             "as a link starting with https://";
    }
    if (std::string refusal = ParseBracketed(typed, element); !refusal.empty()) return refusal;
    if (std::string refusal = BuildDigitalLink(element, domain, out.uri); !refusal.empty()) {
      return refusal;
    }
  }
  out.text = std::move(element.text);
  return {};
}

}  // namespace qm::gs1
