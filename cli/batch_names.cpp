// SPDX-License-Identifier: Apache-2.0
#include "cli/batch_names.h"

#include <string>

namespace qm {

namespace {

// Turns a name pattern into file names and gives comparable forms of those names. Parse cuts the
// pattern once into pieces, fixed text and fields in their order; Expand then joins them for one
// symbol, padding numbers through Number and passing the data through SafeNamePart, which walks it
// one UTF-8 sequence at a time. UniqueByConstruction tells from the pieces alone whether names
// could clash. NormalizedPath and NameHash work on finished names and know nothing of patterns.
constexpr size_t kMaxDataPart = 100;

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t i) {
  // The caller must pass an i below text.size(), since this byte is read unchecked. A stray
  // continuation byte such as 0x80 fits none of the lead patterns and gives 0.
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t n = lead < 0x80         ? 1
             : (lead >> 5) == 6  ? 2
             : (lead >> 4) == 14 ? 3
             : (lead >> 3) == 30 ? 4
                                 : 0;
  // A sequence cut short by the end of the text counts as invalid, which also keeps the loop below
  // inside the text.
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return 0;
  }
  // Overlong forms and surrogates are not characters.
  const unsigned char next = n > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
  // For example 0xC0 0xAF would spell '/' in two bytes; a lead below 0xC2 is refused, so a
  // separator cannot slip past in a longer spelling.
  if ((n == 2 && lead < 0xC2) || (n == 3 && lead == 0xE0 && next < 0xA0) ||
      (n == 3 && lead == 0xED && next >= 0xA0) || (n == 4 && lead == 0xF0 && next < 0x90) ||
      (n == 4 && (lead > 0xF4 || (lead == 0xF4 && next >= 0x90)))) {
    return 0;
  }
  return n;
}

// The number padded with zeros to `width` (up to 99, as a pattern gives it).
std::string Number(long value, int width) {
  std::string digits = std::to_string(value);
  const size_t sign = value < 0 ? 1 : 0;
  // The zeros go in after the sign: -7 at width 4 becomes -007. A number longer than the width is
  // kept whole, so padding cannot make two numbers alike.
  if (digits.size() < static_cast<size_t>(width))
    digits.insert(sign, static_cast<size_t>(width) - digits.size(), '0');
  return digits;
}

}  // namespace

std::string SafeNamePart(std::string_view data) {
  std::string out;
  for (size_t i = 0; i < data.size();) {
    size_t n = Utf8Length(data, i);
    if (n == 0 || out.size() + n > kMaxDataPart) {
      if (n != 0) break;  // full: cut before this character
      out.push_back('_');
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(data[i]);
    const bool control = n == 1 && (c < 0x20 || c == 0x7F);
    // U+0080 to U+009F are controls too.
    const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(data[i + 1]) < 0xA0;
    // Comparing only the first byte is enough, because the lead of a longer sequence is at least
    // 0xC2 and cannot equal a slash.
    if (control || c1 || c == '/' || c == '\\') {
      out.push_back('_');
    } else {
      out.append(data.substr(i, n));
    }
    i += n;
  }
  // Empty data becomes one '_', while "." and ".." become as many underscores as they had dots.
  if (out.empty() || out == "." || out == "..")
    out = std::string(out.size() + (out.empty() ? 1 : 0), '_');
  return out;
}

std::optional<NamePattern> NamePattern::Parse(std::string_view pattern, std::string& error) {
  NamePattern result;
  std::string text;
  auto flush = [&] {
    if (!text.empty()) result.pieces_.push_back({Kind::kText, text, 0});
    text.clear();
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '}') {
      // Pairs are taken from the left, so "{{n}}" gives the literal text {n} and no field.
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        text.push_back('}');
        ++i;
        continue;
      }
      error = "the name pattern has a } without its {";
      return std::nullopt;
    }
    if (c != '{') {
      text.push_back(c);
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      text.push_back('{');
      ++i;
      continue;
    }
    size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) {
      error = "the name pattern has a { without its }";
      return std::nullopt;
    }
    std::string_view field = pattern.substr(i + 1, close - i - 1);
    std::string_view name = field.substr(0, field.find(':'));
    int width = 0;
    // The name is shorter than the field only when there is a colon. {n:05} gives the digits "05"
    // and so width 5; {n:} has a colon but no digits and is refused.
    if (name.size() < field.size()) {
      std::string_view digits = field.substr(name.size() + 1);
      if (digits.empty() || digits.size() > 2 || name == "data") {
        error = "the field {" + std::string(field) + "} of the name pattern is not understood";
        return std::nullopt;
      }
      for (char d : digits) {
        if (d < '0' || d > '9') {
          error = "the field {" + std::string(field) + "} of the name pattern is not understood";
          return std::nullopt;
        }
        width = width * 10 + (d - '0');
      }
    }
    Kind kind;
    if (name == "n") {
      kind = Kind::kNumber;
    } else if (name == "line") {
      kind = Kind::kLine;
    } else if (name == "data") {
      kind = Kind::kData;
    } else {
      error = "the name pattern has an unknown field {" + std::string(field) +
              "} (it knows {n}, {n:05}, {line} and {data})";
      return std::nullopt;
    }
    // Text gathered so far must become a piece before the field does, or the two would change
    // places in the name.
    flush();
    result.pieces_.push_back({kind, {}, width});
    i = close;
  }
  flush();
  return result;
}

std::string NamePattern::Expand(long n, long line, std::string_view data) const {
  std::string out;
  for (const Piece& p : pieces_) {
    switch (p.kind) {
      case Kind::kText:
        out += p.text;
        break;
      case Kind::kNumber:
        out += Number(n, p.width);
        break;
      case Kind::kLine:
        out += Number(line, p.width);
        break;
      case Kind::kData:
        out += SafeNamePart(data);
        break;
    }
  }
  return out;
}

bool NamePattern::UniqueByConstruction() const {
  int numbers = 0;
  for (const Piece& p : pieces_) {
    if (p.kind == Kind::kData) return false;
    if (p.kind == Kind::kNumber || p.kind == Kind::kLine) ++numbers;
  }
  // Two number fields can run together: 1 and 12 give 112, and so do 11 and 2. False therefore
  // means only that uniqueness is not assured.
  return numbers == 1;
}

std::string NormalizedPath(std::string_view path) {
  std::string out;
  const bool absolute = !path.empty() && path[0] == '/';
  size_t i = 0;
  // The bound includes path.size() so that the last part is handled too. "a//./b/" comes out as
  // "a/b"; ".." is kept, because removing it could name another folder when the part before it is
  // a link.
  while (i <= path.size()) {
    size_t slash = path.find('/', i);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(i, slash - i);
    if (!part.empty() && part != ".") {
      if (!out.empty() || absolute) out.push_back('/');
      out.append(part);
    }
    i = slash + 1;
  }
  if (out.empty()) out = absolute ? "/" : ".";
  return out;
}

uint64_t NameHash(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (char c : text) {
    // Without the cast a signed char above 0x7F would be sign-extended and change the upper bits
    // of the hash. Different names can still share a hash.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace qm
