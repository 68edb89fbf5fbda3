// SPDX-License-Identifier: Apache-2.0
// The GS1 Application Identifiers: for each one its length rule, character
// sets, content checks and the identifiers it needs or rules out, as GS1's
// syntax dictionary gives them (generated into ai_table_data.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm::gs1 {

enum class CharSet : uint8_t {
  kNumeric,  // 0 to 9
  kCset82,   // GS1's 82 characters: ! " % & ' ( ) * + , - . / 0-9 : ; < = > ? A-Z _ a-z
  kCset39,   // # - / 0-9 A-Z
  kCset64,   // the URL-safe base64 alphabet, with "=" padding at the end
};

// The content checks a component may carry.
enum class Lint : uint8_t {
  kNone,
  kCsum,
  kCsumAlpha,
  kGcpPos1,
  kGcpPos2,
  kYymmd0,
  kYymmdd,
  kYyyymmdd,
  kHhmi,
  kHh,
  kMi,
  kSs,
  kIso3166,
  kIso3166999,
  kIso3166Alpha2,
  kIso4217,
  kNonZero,
  kZero,
  kYesNo,
  kWinding,
  kPieceOfTotal,
  kHyphen,
  kNoZeroPrefix,
  kHasNonDigit,
  kLatitude,
  kLongitude,
  kIso5218,
  kMediaType,
  kPosInSeqSlash,
  kPercentEncoded,
  kImporterIndex,
  kIban,
  kPackageType,
  kCouponCode,
  kCouponPositiveOffer,
};

struct Component {
  CharSet charset;
  uint8_t minLength;
  uint8_t maxLength;
  bool optional;  // may be left out, with every component after it
  Lint lints[3];
};

struct AiEntry {
  const char* ai;
  // Predefined length: no separator follows it in an element string.
  bool predefinedLength;
  uint8_t componentCount;
  Component components[5];
  // Alternatives separated by ",", each a "+"-joined set of identifiers that
  // must all be present; "n" in an identifier stands for any digit.
  const char* requiredAis;
  // Identifiers that must not be present; "n" as above. The identifier
  // itself never counts as its own exclusion.
  const char* excludedAis;
  const char* title;
};

using CountryAlpha2 = std::array<char, 2>;

extern const AiEntry kAiTable[];  // sorted by identifier
extern const size_t kAiTableSize;
extern const uint16_t kIso3166Numeric[];  // sorted
extern const size_t kIso3166NumericCount;
extern const CountryAlpha2 kIso3166Alpha2[];  // sorted
extern const size_t kIso3166Alpha2Count;
extern const uint16_t kIso4217Numeric[];  // sorted
extern const size_t kIso4217NumericCount;

// The entry of one identifier, or nullptr.
const AiEntry* FindAi(std::string_view ai);

}  // namespace qm::gs1
