// SPDX-License-Identifier: Apache-2.0
// EAN-13 and EAN-8, each with an optional 2- or 5-digit add-on, and their
// human-readable digits.
#include <cstring>
#include <optional>
#include <string_view>

#include "core/output_geometry.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "gs1/gs1.h"
#include "linear/bar_pen.h"
#include "linear/ean_tables.h"
#include "linear/encoders.h"

namespace qm {

namespace {

// Parity of the EAN-13 left half, chosen by the leading digit (0 = A, 1 = B).
constexpr const char* kEan13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                          "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
constexpr const char* kAddOn2Parity[4] = {"AA", "AB", "BA", "BB"};
constexpr const char* kAddOn5Parity[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                           "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

}  // namespace

int EanCheckDigit(const char* digits, int count) {
  return gs1::Mod10CheckDigit(std::string_view(digits, count > 0 ? static_cast<size_t>(count) : 0));
}

// The factor is about 1/33, so a moduleWidth of 33 comes to 8 points and 66 to 16 before the
// conversion to device units.
float EanDigitEm(int32_t moduleWidth, int32_t dpi) {
  double em = static_cast<double>(moduleWidth) * 8.0 * static_cast<double>(0.030303031f) *
              static_cast<double>(dpi) * static_cast<double>(kPerPoint);
  return static_cast<float>(em);
}

std::optional<EanSizes> EanSizesFor(RenderTarget& target, const LinearSettings& settings) {
  EanSizes sizes;
  sizes.module = ModulePixels(target, settings.moduleWidth);
  sizes.barHeight = MmToPixels(settings.moduleHeight, target.dpi);
  // UsableSizes records its own refusal, so this path only returns. Both checks must stay ahead of
  // the conversions below, because casting a float beyond int32 is undefined.
  if (!UsableSizes(target, sizes.module, sizes.barHeight)) return std::nullopt;
  // Sizes no int32 extent can hold draw nothing.
  if (!EanExtentsFit(sizes.module, sizes.barHeight)) {
    Refuse(target, Refusal::kExtentTooLarge);
    return std::nullopt;
  }
  // Truncated to whole units, so a module of 3.3 shortens by 13; without text the digit bars are
  // as tall as the guards.
  sizes.shortening = settings.showText != 0 ? static_cast<int32_t>(4.0f * sizes.module) : 0;
  sizes.height = static_cast<int32_t>(static_cast<double>(settings.moduleHeight) * target.dpi *
                                          static_cast<double>(kPerHundredthInch) +
                                      2.0 * static_cast<double>(sizes.module));
  return sizes;
}

// The pen keeps a reference to the target and must not outlive it.
EanPen EanPenFor(RenderTarget& target, const LinearSettings& settings, float module) {
  return EanPen{
      target,
      module,
      target.originX,
      target.originY,
      static_cast<float>(target.originY),
      0.0f,
      FontSpec{FontFaceName(settings.fontFace), EanDigitEm(settings.moduleWidth, target.dpi)}};
}

SizeF EanDigitBox(const EanPen& pen, int32_t width) {
  return pen.target.graphics->MeasureString(
      u"0", pen.font, RectF{0, 0, static_cast<float>(width), 1000.0f}, StringAlignment::kNear);
}

void EanPen::Run(const unsigned char* widths, int count, bool barFirst, float height) {
  // The guards and digits move the one running offset on; the top changes
  // for the add-on.
  BarPen bars(target, static_cast<float>(originX), top);
  // Each call builds a new BarPen from the current originX and top, so the offset reached so far
  // is restored here and read back after the run; callers place their text from it.
  bars.Advance(position);
  bars.Run(widths, count, barFirst, module, height);
  position = bars.Offset();
}

// Sets A and B start with a space because a bar precedes them. Set C follows the last space of the
// centre guard, so rows from 20 on start with a bar.
void EanPen::Digit(int row, float height) { Run(kEanNumberSets[row], 4, row >= 20, height); }

void EanPen::Text(char digit, float x, float y) const {
  char16_t s[2] = {static_cast<char16_t>(digit), 0};
  target.graphics->DrawStringAt(std::u16string_view(s, 1), font, x, y);
}

// Expects checked digits and a count of 2 or 5: any count but 2 takes the five-digit path, which
// reads digits[4].
void EanPen::AddOn(const char* digits, int count, bool showText, float barHeight,
                   float digitHeight) {
  const char* parity;
  if (count == 2) {
    // For 34, 34 % 4 = 2 picks "BA": the 3 from set B, the 4 from set A.
    parity = kAddOn2Parity[((digits[0] - '0') * 10 + (digits[1] - '0')) % 4];
  } else {
    int odd = (digits[0] - '0') + (digits[2] - '0') + (digits[4] - '0');
    int even = (digits[1] - '0') + (digits[3] - '0');
    // For 52495, odd is 5 + 4 + 5 = 14 and even is 2 + 9 = 11, so 42 + 99 = 141 picks entry 1,
    // "BABAA".
    parity = kAddOn5Parity[(3 * odd + 9 * even) % 10];
  }
  int32_t t = showText ? static_cast<int32_t>(digitHeight) : 0;
  float savedTop = top;
  // The add-on's digits stand above its bars: top moves down by t and the height shrinks by t,
  // which keeps the bars' lower ends level with the main guards.
  top = static_cast<float>(originY + t);
  float height = barHeight - static_cast<float>(t);

  // Seven modules of gap, the least an add-on may have: with less, readers
  // miss the main symbol at some module sizes and resolutions.
  position += 7.0f * module;
  Run(kAddOnStart, 3, true, height);
  for (int i = 0; i < count; ++i) {
    if (showText) {
      // Drawn before the bars, while position still marks this digit's left edge, and from originY
      // rather than the lowered top.
      Text(digits[i], static_cast<float>(originX) + position - module, static_cast<float>(originY));
    }
    int d = digits[i] - '0';
    Digit(parity[i] == 'B' ? d + 10 : d, height);
    if (i + 1 < count) Run(kAddOnDelineator, 2, false, height);
  }
  top = savedTop;
}

int EncodeEan(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
              int32_t& symbolHeight, std::string& text) {
  // Stays empty on success too, since the pen draws the digits here and nothing is left for the
  // frame to print.
  text.clear();
  const bool ean8 = settings.codeType == kEan8;
  const int length = settings.dataLength;
  if (ean8 ? (length != 7 && length != 8) : (length != 12 && length != 13)) {
    return Refuse(target, Refusal::kInvalidData,
                  ean8 ? "EAN-8 takes 7 or 8 digits" : "EAN-13 takes 12 or 13 digits");
  }

  // The bounded length allows for a field filled without a terminator. A length other than 2 or 5
  // counts as no add-on, and the symbol is drawn without one.
  const int addOnLength = static_cast<int>(strnlen(settings.addOn, sizeof settings.addOn));
  const bool hasAddOn = addOnLength == 2 || addOnLength == 5;
  if (hasAddOn && !AllDigits(settings.addOn, addOnLength)) {
    return Refuse(target, Refusal::kInvalidData,
                  "an EAN add-on of 2 or 5 characters takes digits only");
  }
  if (!AllDigits(settings.data, length)) {
    return Refuse(target, Refusal::kInvalidData,
                  ean8 ? "EAN-8 takes digits only" : "EAN-13 takes digits only");
  }

  const int dataDigits = ean8 ? 7 : 12;
  char digits[13];
  std::memcpy(digits, settings.data, dataDigits);
  // A supplied 8th or 13th digit is neither copied nor compared; the computed one takes its place.
  // For 1234567 the weighted sum is 21 + 6 + 15 + 4 + 9 + 2 + 3 = 60, giving 0.
  digits[dataDigits] = static_cast<char>('0' + EanCheckDigit(digits, dataDigits));

  const bool showText = settings.showText != 0;
  const std::optional<EanSizes> sizes = EanSizesFor(target, settings);
  if (!sizes) return 0;
  const float module = sizes->module;
  const float barHeight = sizes->barHeight;
  const int32_t shortening = sizes->shortening;
  int32_t height = sizes->height;

  // Counts units of seven modules. EAN-13 bars take 3 + 42 + 5 + 42 + 3 = 95 modules of 98, EAN-8
  // bars 67 of 70. Two add-on digits need 27 of 28 more; five need 54 against 49 plus the four
  // modules added below, which the spare three cover.
  int h = ean8 ? 10 : 14;
  if (hasAddOn) h += addOnLength == 2 ? 4 : 7;
  int32_t width = static_cast<int32_t>(module * 7.0f * static_cast<float>(h));
  if (hasAddOn && addOnLength == 5)
    width = static_cast<int32_t>(4.0f * module + static_cast<float>(width));
  if (!UsableExtent(target, width, height)) return 0;

  EanPen pen = EanPenFor(target, settings, module);
  float digitWidth = 0;
  float digitHeight = 0;
  if (showText) {
    const SizeF box = EanDigitBox(pen, width);
    digitWidth = box.width;
    digitHeight = box.height;
    height += static_cast<int32_t>(0.5f * digitHeight);
    if (!ean8) {
      // Width and origin grow by the same truncated amount, making room for the leading digit left
      // of the bars. ox is read only after this shift.
      width += static_cast<int32_t>(digitWidth);
      pen.originX += static_cast<int32_t>(digitWidth);
    }
  }

  const float ox = static_cast<float>(pen.originX);
  const float textY = static_cast<float>(pen.originY) + barHeight - 5.0f * module;
  const float digitBarHeight = barHeight - static_cast<float>(shortening);
  const int half = ean8 ? 4 : 6;
  const int first = ean8 ? 0 : 1;  // the EAN-13 leading digit has no bars
  // The leading digit is encoded only through this choice: a 4 gives "ABAABB", so the second and
  // the last two left-half digits come from rows 10 to 19.
  const char* parity = ean8 ? "AAAA" : kEan13Parity[digits[0] - '0'];

  if (!ean8 && showText) pen.Text(digits[0], ox - digitWidth - module, textY);
  pen.Run(kGuardNormal, 3, true, barHeight);
  for (int i = 0; i < half; ++i) {
    char c = digits[first + i];
    if (showText) pen.Text(c, ox + pen.position - module, textY);
    pen.Digit(parity[i] == 'B' ? (c - '0') + 10 : c - '0', digitBarHeight);
  }
  pen.Run(kGuardCentre, 5, false, barHeight);
  for (int i = 0; i < half; ++i) {
    char c = digits[first + half + i];
    if (showText) pen.Text(c, ox + pen.position - 2.0f * module, textY);
    pen.Digit((c - '0') + 20, digitBarHeight);
  }
  pen.Run(kGuardNormal, 3, true, barHeight);
  if (hasAddOn) pen.AddOn(settings.addOn, addOnLength, showText, barHeight, digitHeight);

  // With quiet zones the light margins carry their indicators, as retail
  // labels print them: ">" after the last bar (of the add-on where there is
  // one), and on EAN-8 "<" before the first.
  if (showText && target.quietZones) {
    // Add-on digits run along the top, so the indicator joins them there; otherwise it sits on the
    // main digit line.
    const float rightY = hasAddOn ? static_cast<float>(pen.originY) : textY;
    pen.Text('>', ox + pen.position + module, rightY);
    if (ean8) pen.Text('<', ox - digitWidth - module, textY);
  }

  symbolWidth = width;
  symbolHeight = height;
  return 1;
}

}  // namespace qm
