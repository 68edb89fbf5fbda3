// SPDX-License-Identifier: Apache-2.0
// The bracketed form split into identifiers and values, each value checked,
// then the identifiers checked against each other.
#include <string>

#include "gs1/gs1.h"

namespace qm::gs1 {

namespace {

// ParseBracketed empties the caller's result and hands the input to Parse, which looks up each
// identifier, tests its value with CheckValue and collects the fields in input order.
// CheckAssociations then runs on the complete list, because an identifier may depend on one that
// comes later. The element string and the readable text are built from the fields once both checks
// pass. Refusals travel up as message strings, an empty one meaning success, and the first one
// found ends the work.
std::string Bracketed(std::string_view ai) { return "(" + std::string(ai) + ")"; }

// "n" in a pattern stands for any digit.
bool Matches(std::string_view pattern, std::string_view ai) {
  if (pattern.size() != ai.size()) return false;
  for (size_t i = 0; i < ai.size(); ++i) {
    if (pattern[i] != ai[i] && !(pattern[i] == 'n' && ai[i] >= '0' && ai[i] <= '9')) return false;
  }
  return true;
}

// An empty list makes no call, and a separator at the very end adds no empty last piece.
template <typename F>
void Split(std::string_view list, char by, F each) {
  while (!list.empty()) {
    const size_t end = list.find(by);
    each(list.substr(0, end));
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
}

// `self` is compared by address, so a field cannot meet its own requirement, but another field
// with the same identifier can.
bool Present(const std::vector<Field>& fields, std::string_view pattern, const Field* self) {
  for (const Field& f : fields) {
    if (&f != self && Matches(pattern, f.entry->ai)) return true;
  }
  return false;
}

// "(01) and (21)" for one alternative "01+21".
std::string Describe(std::string_view alternative) {
  std::string out;
  Split(alternative, '+', [&](std::string_view ai) {
    if (!out.empty()) out += " and ";
    out += Bracketed(ai);
  });
  return out;
}

std::string CheckAssociations(const std::vector<Field>& fields) {
  for (const Field& f : fields) {
    for (const Field& g : fields) {
      // Stopping at f itself compares each pair once; a repeat with the same value passes.
      if (&g == &f) break;
      if (g.entry == f.entry && g.value != f.value) {
        return Bracketed(f.entry->ai) + " appears twice with different values";
      }
    }
  }
  for (const Field& f : fields) {
    std::string clash;
    Split(f.entry->excludedAis, ',', [&](std::string_view pattern) {
      for (const Field& g : fields) {
        // The callback cannot stop Split, so the test for an empty clash keeps the first one
        // found. Skipping equal entries lets a pattern with "n" cover its own identifier.
        if (clash.empty() && g.entry != f.entry && Matches(pattern, g.entry->ai)) {
          clash = Bracketed(f.entry->ai) + " cannot be used with " + Bracketed(g.entry->ai);
        }
      }
    });
    if (!clash.empty()) return clash;
  }
  for (const Field& f : fields) {
    const std::string_view required = f.entry->requiredAis;
    if (required.empty()) continue;
    bool met = false;
    std::vector<std::string> alternatives;
    // One alternative is enough, but all its parts must be present: "01+21,02" is met by (02)
    // alone or by (01) with (21).
    Split(required, ',', [&](std::string_view alternative) {
      bool all = true;
      Split(alternative, '+', [&](std::string_view ai) { all = all && Present(fields, ai, &f); });
      met = met || all;
      alternatives.push_back(Describe(alternative));
    });
    if (met) continue;
    std::string message = Bracketed(f.entry->ai) + " needs ";
    for (size_t i = 0; i < alternatives.size(); ++i) {
      // Three alternatives read "A, B or C".
      if (i > 0) message += i + 1 == alternatives.size() ? " or " : ", ";
      message += alternatives[i];
    }
    return message;
  }
  return {};
}

std::string Parse(std::string_view input, ElementString& out) {
  if (input.size() > kMaxInputBytes) {
    return "GS1 data of more than " + std::to_string(kMaxInputBytes) + " characters";
  }
  if (!LooksBracketed(input)) {
    return "GS1 data starts with an Application Identifier in brackets, such as (01)";
  }
  size_t at = 0;
  while (at < input.size()) {
    // input[at] is "(" here.
    const size_t close = input.find(')', at + 1);
    if (close == std::string_view::npos) {
      return "no ')' after " + std::string(input.substr(at, 5));
    }
    const std::string_view ai = input.substr(at + 1, close - at - 1);
    const AiEntry* entry = ai.size() >= 2 && ai.size() <= 4 ? FindAi(ai) : nullptr;
    if (entry == nullptr) {
      return Bracketed(ai.substr(0, 8)) + ": unknown Application Identifier";
    }
    Field field{entry, {}};
    at = close + 1;
    while (at < input.size() && input[at] != '(') {
      // Skips only the backslash, so the "(" after it is stored as data instead of ending the
      // value; any other backslash is kept.
      if (input[at] == '\\' && at + 1 < input.size() && input[at + 1] == '(') ++at;
      field.value.push_back(input[at]);
      ++at;
    }
    if (std::string broken = CheckValue(*entry, field.value); !broken.empty()) {
      return Bracketed(ai) + ": " + broken;
    }
    out.fields.push_back(std::move(field));
  }
  if (std::string broken = CheckAssociations(out.fields); !broken.empty()) return broken;

  for (size_t i = 0; i < out.fields.size(); ++i) {
    const Field& f = out.fields[i];
    out.data += f.entry->ai;
    out.data += f.value;
    // Without the separator a reader could not tell where a variable value ends and the next
    // identifier starts.
    if (!f.entry->predefinedLength && i + 1 < out.fields.size()) out.data += kSeparator;
    out.text += Bracketed(f.entry->ai);
    out.text += f.value;
  }
  return {};
}

}  // namespace

std::string ParseBracketed(std::string_view input, ElementString& out) {
  out = ElementString{};
  std::string refusal = Parse(input, out);
  // Parse may already have added fields before it refuses.
  if (!refusal.empty()) out = ElementString{};
  return refusal;
}

}  // namespace qm::gs1
