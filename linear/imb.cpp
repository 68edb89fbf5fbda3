// SPDX-License-Identifier: Apache-2.0
// Intelligent Mail: the fields become one 102-bit number, an 11-bit CRC
// guards it, the number divides into ten codewords, each codeword is a
// 13-bit character of five (or two) bars set, and every one of the 65 bars
// takes its descender and its ascender from one bit of two characters.
// The bars are drawn at the postal sizes, not the page's module and height.
#include "linear/imb.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/output_geometry.h"
#include "core/units.h"
#include "linear/bar_pen.h"
#include "linear/encoders.h"

namespace qm {

namespace {

__extension__ typedef unsigned __int128 Uint128;

// The character tables by the rule that builds them: counting upward
// through the 13-bit values with `bits` bits set, a value and its mirror
// image take the two lowest free places (the value first), a value that is
// its own mirror image the highest free place.
template <int kSize>
struct CharacterTable {
  uint16_t values[kSize] = {};
  constexpr explicit CharacterTable(int bits) {
    int low = 0;
    int high = kSize - 1;
    for (unsigned v = 0; v < 8192; ++v) {
      if (std::popcount(v) != bits) continue;
      unsigned r = 0;
      for (int b = 0; b < 13; ++b) r |= ((v >> b) & 1u) << (12 - b);
      if (r < v) continue;
      if (r == v) {
        values[high--] = static_cast<uint16_t>(v);
      } else {
        values[low++] = static_cast<uint16_t>(v);
        values[low++] = static_cast<uint16_t>(r);
      }
    }
  }
};

constexpr CharacterTable<1287> kFiveOfThirteen(5);
constexpr CharacterTable<78> kTwoOfThirteen(2);
static_assert(kFiveOfThirteen.values[0] == 31 && kFiveOfThirteen.values[1] == 7936);
static_assert(kTwoOfThirteen.values[0] == 3 && kTwoOfThirteen.values[77] == 160);

// For each bar from the left: the character (0 = A) and bit of its
// descender, then of its ascender.
struct BarBits {
  uint8_t descender, descenderBit, ascender, ascenderBit;
};
constexpr BarBits kBars[65] = {
    {7, 2, 4, 3},  {1, 10, 0, 0},  {9, 12, 2, 8}, {5, 5, 6, 11}, {8, 9, 3, 1},   // 1-5
    {0, 1, 5, 12}, {2, 5, 1, 8},   {4, 4, 9, 11}, {6, 3, 8, 10}, {3, 9, 7, 6},   // 6-10
    {5, 11, 1, 4}, {8, 5, 2, 12},  {9, 10, 0, 2}, {7, 1, 6, 7},  {3, 6, 4, 9},   // 11-15
    {0, 3, 8, 6},  {6, 4, 2, 7},   {1, 1, 9, 9},  {7, 10, 5, 2}, {4, 0, 3, 8},   // 16-20
    {6, 2, 0, 4},  {8, 11, 1, 0},  {9, 8, 3, 12}, {2, 6, 7, 7},  {5, 1, 4, 10},  // 21-25
    {1, 12, 6, 9}, {7, 3, 8, 0},   {5, 8, 9, 7},  {4, 6, 2, 10}, {3, 4, 0, 5},   // 26-30
    {8, 4, 5, 7},  {7, 11, 1, 9},  {6, 0, 9, 6},  {0, 6, 4, 8},  {2, 1, 3, 2},   // 31-35
    {5, 9, 8, 12}, {4, 11, 6, 1},  {9, 5, 7, 4},  {3, 3, 1, 2},  {0, 7, 2, 0},   // 36-40
    {1, 3, 4, 1},  {6, 10, 3, 5},  {8, 7, 9, 4},  {2, 11, 5, 6}, {0, 8, 7, 12},  // 41-45
    {4, 2, 8, 1},  {5, 10, 3, 0},  {9, 3, 0, 9},  {6, 5, 2, 4},  {7, 8, 1, 7},   // 46-50
    {5, 0, 4, 5},  {2, 3, 0, 10},  {6, 12, 9, 2}, {3, 11, 1, 6}, {8, 8, 7, 9},   // 51-55
    {5, 4, 0, 11}, {1, 5, 2, 2},   {9, 1, 4, 12}, {8, 3, 6, 6},  {7, 0, 3, 7},   // 56-60
    {4, 7, 7, 5},  {0, 12, 1, 11}, {2, 9, 9, 0},  {6, 8, 5, 3},  {3, 10, 8, 2},  // 61-65
};

// The CRC over the 102 bits, most significant first (the two leading bits
// of the 13 bytes are not part of the value): generator 0xF35, start 0x7FF.
uint16_t FrameCheck(const std::array<uint8_t, 13>& bytes) {
  unsigned crc = 0x7FF;
  for (int bit = 2; bit < 104; ++bit) {
    const unsigned data = (bytes[static_cast<size_t>(bit / 8)] >> (7 - bit % 8)) & 1u;
    const bool top = (((crc >> 10) & 1u) ^ data) != 0;
    crc = (crc << 1) & 0x7FF;
    if (top) crc ^= 0xF35 & 0x7FF;
  }
  return static_cast<uint16_t>(crc);
}

Uint128 Number(std::string_view digits) {
  Uint128 v = 0;
  for (char d : digits) v = v * 10 + static_cast<unsigned>(d - '0');
  return v;
}

}  // namespace

uint16_t ImbCharacter(int codeword) {
  if (codeword < 0 || codeword > 1364) return 0;
  return codeword < 1287 ? kFiveOfThirteen.values[codeword]
                         : kTwoOfThirteen.values[codeword - 1287];
}

std::optional<ImbEncoding> EncodeIntelligentMailData(std::string_view digits, std::string& why) {
  const size_t n = digits.size();
  if (!AllDigits(digits.data(), static_cast<int>(n))) {
    why = "Intelligent Mail takes digits only";
    return std::nullopt;
  }
  if (n != 20 && n != 25 && n != 29 && n != 31) {
    why =
        "Intelligent Mail takes a 20-digit tracking code and a routing ZIP of 0, 5, 9 or 11 "
        "digits (20, 25, 29 or 31 digits in all), not " +
        std::to_string(n);
    return std::nullopt;
  }
  if (digits[1] > '4') {
    why = std::string("the barcode ID's second digit must be 0 to 4, not ") + digits[1];
    return std::nullopt;
  }

  // The routing ZIP first, each length offset past the shorter ones so
  // that every ZIP of every length has a value of its own.
  const std::string_view routing = digits.substr(20);
  Uint128 value = Number(routing);
  if (routing.size() == 5) value += 1;
  if (routing.size() == 9) value += 100000 + 1;
  if (routing.size() == 11) value += 1000000000 + 100000 + 1;
  value = value * 10 + static_cast<unsigned>(digits[0] - '0');
  value = value * 5 + static_cast<unsigned>(digits[1] - '0');
  for (size_t i = 2; i < 20; ++i) value = value * 10 + static_cast<unsigned>(digits[i] - '0');

  ImbEncoding e;
  Uint128 bytes = value;
  for (int i = 12; i >= 0; --i) {
    e.binary[static_cast<size_t>(i)] = static_cast<uint8_t>(bytes & 0xFF);
    bytes >>= 8;
  }
  e.fcs = FrameCheck(e.binary);

  e.codewords[9] = static_cast<uint16_t>(value % 636);
  value /= 636;
  for (int i = 8; i >= 1; --i) {
    e.codewords[static_cast<size_t>(i)] = static_cast<uint16_t>(value % 1365);
    value /= 1365;
  }
  e.codewords[0] = static_cast<uint16_t>(value);  // 0 to 658 for every valid value

  // J carries the orientation (always even), A the top bit of the FCS.
  std::array<uint16_t, 10> placed = e.codewords;
  placed[9] = static_cast<uint16_t>(placed[9] * 2);
  if ((e.fcs & 0x400) != 0) placed[0] = static_cast<uint16_t>(placed[0] + 659);
  for (size_t i = 0; i < 10; ++i) {
    uint16_t c = ImbCharacter(placed[i]);
    if (((e.fcs >> i) & 1u) != 0) c = static_cast<uint16_t>(~c & 0x1FFF);
    e.characters[i] = c;
  }
  for (const BarBits& b : kBars) {
    const bool descender = ((e.characters[b.descender] >> b.descenderBit) & 1u) != 0;
    const bool ascender = ((e.characters[b.ascender] >> b.ascenderBit) & 1u) != 0;
    e.bars += descender ? (ascender ? 'F' : 'D') : (ascender ? 'A' : 'T');
  }
  return e;
}

int EncodeIntelligentMail(RenderTarget& target, const LinearSettings& settings,
                          int32_t& symbolWidth, int32_t& symbolHeight, std::string& text) {
  if (!UsableLength(target, settings)) return 0;
  const std::string_view digits(settings.data, static_cast<size_t>(settings.dataLength));
  std::string why;
  std::optional<ImbEncoding> e = EncodeIntelligentMailData(digits, why);
  if (!e) return Refuse(target, Refusal::kInvalidData, why);

  // The postal sizes in inches: bars 0.020 wide at 22 a inch, the tracker
  // 0.048 high and the full bar 0.145, the ascender and descender each
  // reaching from the tracker to one end of the full bar.
  const float perInch = static_cast<float>(target.dpi);
  float barWidth = 0.020f * perInch;
  float pitch = perInch / 22.0f;
  float tracker = 0.048f * perInch;
  float reach = 0.5f * (0.145f - 0.048f) * perInch;
  if (target.snapToDots) {
    barWidth = std::max(1.0f, std::round(barWidth));
    pitch = std::max(barWidth + 1.0f, std::round(pitch));
    tracker = std::max(1.0f, std::round(tracker));
    reach = std::max(1.0f, std::round(reach));
  }
  const float full = tracker + 2.0f * reach;
  if (!UsableSizes(target, barWidth, full)) return 0;
  std::optional<int32_t> width = Truncated(64.0f * pitch + barWidth);
  std::optional<int32_t> height = Truncated(full);
  if (!UsableExtent(target, width, height)) return 0;

  BarPen pen(target, static_cast<float>(target.originX), static_cast<float>(target.originY));
  for (char bar : e->bars) {
    switch (bar) {
      case 'F':
        pen.Fill(barWidth, full);
        break;
      case 'A':
        pen.Fill(barWidth, reach + tracker);
        break;
      case 'D':
        pen.Fill(barWidth, tracker + reach, reach);
        break;
      default:
        pen.Fill(barWidth, tracker, reach);
        break;
    }
    pen.Advance(pitch);
  }

  symbolWidth = *width;
  symbolHeight = *height;
  // The fields apart, so a person reads them and a narrow layout wraps
  // between them rather than inside one.
  const size_t mailer = digits[5] == '9' ? 9 : 6;
  text.assign(digits.substr(0, 2));
  text += ' ';
  text += digits.substr(2, 3);
  text += ' ';
  text += digits.substr(5, mailer);
  text += ' ';
  text += digits.substr(5 + mailer, 15 - mailer);
  if (digits.size() > 20) {
    text += ' ';
    text += digits.substr(20);
  }
  return 1;
}

}  // namespace qm
