// SPDX-License-Identifier: Apache-2.0
#include <string>
#include <string_view>

#include "gs1/gs1.h"

namespace qm::gs1 {

namespace {

// The length of a value of predefined length: its components are all of
// one fixed length.
size_t PredefinedLength(const AiEntry& entry) {
  size_t length = 0;
  for (int i = 0; i < entry.componentCount; ++i) length += entry.components[i].maxLength;
  return length;
}

}  // namespace

std::string ParseElementString(std::string_view raw, ElementString& out) {
  out = ElementString{};
  if (raw.size() > kMaxInputBytes) {
    return "GS1 data of more than " + std::to_string(kMaxInputBytes) + " characters";
  }
  // The same data in brackets, so that every rule of the bracketed form
  // is checked by the one parser.
  std::string bracketed;
  size_t at = 0;
  while (at < raw.size()) {
    if (raw[at] == kSeparator) {
      ++at;
      continue;
    }
    const AiEntry* entry = nullptr;
    size_t aiLength = 2;
    for (; aiLength <= 4 && entry == nullptr; ++aiLength) {
      if (at + aiLength <= raw.size()) entry = FindAi(raw.substr(at, aiLength));
    }
    if (entry == nullptr) {
      return "(" + std::string(raw.substr(at, 4)) + "): unknown Application Identifier";
    }
    --aiLength;
    at += aiLength;
    size_t end = raw.find(kSeparator, at);
    if (end == std::string_view::npos) end = raw.size();
    if (entry->predefinedLength) end = std::min(end, at + PredefinedLength(*entry));
    bracketed += "(" + std::string(entry->ai) + ")";
    for (char c : raw.substr(at, end - at)) {
      if (c == '(') bracketed += '\\';
      bracketed += c;
    }
    at = end;
  }
  if (bracketed.empty()) return "GS1 data holds at least one Application Identifier";
  return ParseBracketed(bracketed, out);
}

}  // namespace qm::gs1
