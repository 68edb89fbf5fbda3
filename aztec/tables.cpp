// SPDX-License-Identifier: Apache-2.0
#include "aztec/tables.h"

#include <string_view>

namespace qm {

namespace {

// Holds the size and character facts as compile-time tables, so most lookups are a single array
// read and many mistyped entries stop the build. The layer rows are checked against
// AztecLayerBits, and BuildValues inverts the character strings into kValues, indexed by mode and
// byte. AztecCharValue reads that table; the punct codes that stand for two characters come from
// AztecPunctPair instead.
constexpr AztecLayerRow kCompact[kAztecCompactLayers] = {
    {15, 6, 17}, {19, 6, 40}, {23, 8, 51}, {27, 8, 76}};

// The side grows by 4 modules a layer, and by 6 where the reference grid adds lines: 4 layers make
// 31, 5 make 37.
constexpr AztecLayerRow kFull[kAztecFullLayers] = {
    {19, 6, 21},     {23, 6, 48},     {27, 8, 60},     {31, 8, 88},     {37, 8, 120},
    {41, 8, 156},    {45, 8, 196},    {49, 8, 240},    {53, 10, 230},   {57, 10, 272},
    {61, 10, 316},   {67, 10, 364},   {71, 10, 416},   {75, 10, 470},   {79, 10, 528},
    {83, 10, 588},   {87, 10, 652},   {91, 10, 720},   {95, 10, 790},   {101, 10, 864},
    {105, 10, 940},  {109, 10, 1020}, {113, 12, 920},  {117, 12, 992},  {121, 12, 1066},
    {125, 12, 1144}, {131, 12, 1224}, {135, 12, 1306}, {139, 12, 1392}, {143, 12, 1480},
    {147, 12, 1570}, {151, 12, 1664}};

// Every row's codewords are the whole codewords its layer bits make.
constexpr bool CodewordsFillLayers() {
  for (int l = 1; l <= kAztecCompactLayers; ++l) {
    const AztecLayerRow& r = kCompact[l - 1];
    // The division drops leftover bits: one compact layer has 104 bits, so 17 codewords of 6 bits
    // with 2 bits over.
    if (r.codewords != AztecLayerBits(true, l) / r.codewordBits) return false;
    if (r.modules != 11 + 4 * l) return false;
  }
  for (int l = 1; l <= kAztecFullLayers; ++l) {
    const AztecLayerRow& r = kFull[l - 1];
    if (r.codewords != AztecLayerBits(false, l) / r.codewordBits) return false;
  }
  return true;
}
static_assert(CodewordsFillLayers(), "the size table agrees with the layer bits");

// The characters of each mode by value, from value 1; a NUL stands for a
// value that is no single character (the pairs of punct), except in mixed,
// where values 2 to 14 are the controls 1 to 13.
constexpr std::string_view kUpperChars = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLowerChars = " abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kMixedChars =
    " \x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x1B\x1C\x1D\x1E\x1F@\\^_`|~\x7F";
// The length is spelled out because the view would otherwise end at the first NUL. The four NULs
// hold values 2 to 5 for the pairs, so '!' lands on 6.
constexpr std::string_view kPunctChars{"\r\0\0\0\0!\"#$%&'()*+,-./:;<=>?[]{}", 30};
constexpr std::string_view kDigitChars = " 0123456789,.";

constexpr std::array<std::array<int8_t, 256>, kAztecModeCount> BuildValues() {
  std::array<std::array<int8_t, 256>, kAztecModeCount> values{};
  // The order must match AztecMode, whose number picks the row in AztecCharValue.
  constexpr std::string_view kModes[kAztecModeCount] = {kUpperChars, kLowerChars, kMixedChars,
                                                        kPunctChars, kDigitChars};
  // 0 is a real code (a shift or the flag), so a missing character needs -1.
  for (auto& row : values) row.fill(-1);
  for (int m = 0; m < kAztecModeCount; ++m) {
    for (size_t i = 0; i < kModes[m].size(); ++i) {
      const auto b = static_cast<uint8_t>(kModes[m][i]);
      // Without this, byte 0 would take punct value 5, from the last placeholder.
      if (m == 3 && b == 0) continue;
      values[m][b] = static_cast<int8_t>(i + 1);
    }
  }
  return values;
}

constexpr auto kValues = BuildValues();

static_assert(kValues[2][0x7F] == 27 && kValues[2][0x0D] == 14 && kValues[2][0x1B] == 15);
static_assert(kValues[3]['}'] == 30 && kValues[3]['!'] == 6 && kValues[3]['\r'] == 1);
static_assert(kValues[4]['.'] == 13 && kValues[0]['Z'] == 27 && kValues[1]['a'] == 2);

}  // namespace

const AztecLayerRow& AztecLayerTable(bool compact, int layers) {
  return compact ? kCompact[layers - 1] : kFull[layers - 1];
}

int AztecCharValue(AztecMode mode, uint8_t b) { return kValues[static_cast<int>(mode)][b]; }

int AztecPunctPair(uint8_t a, uint8_t b) {
  // Tested first, because this pair ends in LF and the space test below would turn it away.
  if (a == '\r' && b == '\n') return 2;
  if (b != ' ') return -1;
  switch (a) {
    case '.':
      return 3;
    case ',':
      return 4;
    case ':':
      return 5;
    default:
      return -1;
  }
}

}  // namespace qm
