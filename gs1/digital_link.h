// SPDX-License-Identifier: Apache-2.0
// GS1 Digital Link: GS1 data as a web address a phone's camera opens,
// https://id.gs1.org/01/09501101530003/10/ABC123?17=250630. The primary key
// and its key qualifiers make the path, every other identifier the query.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "gs1/gs1.h"

namespace qm::gs1 {

// The domain a link gets when none is given: GS1's own resolver.
constexpr std::string_view kDefaultDigitalLinkDomain = "https://id.gs1.org";

struct DigitalLinkKey {
  const char* ai;
  // The qualifiers that may follow the key in the path, in this order, each
  // one optional, comma-separated; "|" separates alternative sequences.
  const char* qualifiers;
  const char* title;
};

extern const DigitalLinkKey kDigitalLinkKeys[];  // sorted by identifier
extern const size_t kDigitalLinkKeyCount;

// The row of a primary key, or nullptr.
const DigitalLinkKey* FindDigitalLinkKey(std::string_view ai);

// True when typed data is meant as a link rather than bracketed data.
bool LooksLikeDigitalLink(std::string_view data);

// Every byte but the unreserved A-Z a-z 0-9 - . _ ~ as %XX.
std::string PercentEncode(std::string_view value);

// The link of checked GS1 data under `domain` (http:// or https://, a
// trailing slash dropped). Returns an empty string and fills `uri`, or why
// the data makes no link ("the data holds no primary key ...").
std::string BuildDigitalLink(const ElementString& element, std::string_view domain,
                             std::string& uri);

// Checks a typed link: a known primary key, its qualifiers in the order
// the key's table row gives, and every identifier's value by the checks of
// the bracketed form. Fills `out` with the identifiers in path order, then
// those of the query, or returns the rule broken ("(10) must come before
// (21)").
std::string ParseDigitalLink(std::string_view uri, ElementString& out);

// What a symbol with its Digital Link option on holds and shows.
struct DigitalLinkData {
  std::string uri;   // the symbol's data, plain bytes
  std::string text;  // the identifiers in brackets, for the text under it
};

// Typed bracketed data becomes its link under `domain` (empty: the
// default); a typed link is checked and kept as typed.
std::string DigitalLinkFromTyped(std::string_view typed, std::string_view domain,
                                 DigitalLinkData& out);

}  // namespace qm::gs1
