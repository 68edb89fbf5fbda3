// SPDX-License-Identifier: Apache-2.0
// UPC-A and UPC-E with their human-readable digits, and both with a 2- or
// 5-digit add-on. They share the EAN number sets, pen, geometry and add-on;
// the number-system and check digits stand outside the bars, and UPC-E
// takes its parity from both of them.
#include <cstring>

#include "core/symbology.h"
#include "linear/ean_tables.h"
#include "linear/encoders.h"

namespace qm {

namespace {

// UPC-E parity of the six digits by check digit, for number systems 0 and 1.
constexpr const char* kUpcEParity[2][10] = {
    {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA", "BAABBA", "BAAABB", "BABABA", "BABAAB",
     "BAABAB"},
    {"AAABBB", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA",
     "ABBABA"},
};

}  // namespace

void ExpandUpcE(const char* upcE, char* upcA) {
  const char* d = upcE + 1;  // d[0] to d[5] are the six digits
  // The last digit says where the manufacturer number ends and how many
  // zeros of the product number were left out.
  const char* pattern;
  switch (d[5]) {
    case '0':
    case '1':
    case '2':
      pattern = "sab50000cde";
      break;
    case '3':
      pattern = "sabc00000de";
      break;
    case '4':
      pattern = "sabcd00000e";
      break;
    default:
      pattern = "sabcde00005";
      break;
  }
  for (int i = 0; i < 11; ++i) {
    const char p = pattern[i];
    upcA[i] = p == 's' ? upcE[0] : p == '0' ? '0' : p == '5' ? d[5] : d[p - 'a'];
  }
}

int EncodeUpc(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
              int32_t& symbolHeight, std::string& text) {
  text.clear();
  const bool upcE = IsUpcE(settings.codeType);
  const int length = settings.dataLength;
  if (upcE ? (length != 7 && length != 8) : (length != 11 && length != 12)) {
    return Refuse(target, Refusal::kInvalidData,
                  upcE ? "UPC-E takes 7 or 8 digits" : "UPC-A takes 11 or 12 digits");
  }
  if (!AllDigits(settings.data, length)) {
    return Refuse(target, Refusal::kInvalidData,
                  upcE ? "UPC-E takes digits only" : "UPC-A takes digits only");
  }
  if (upcE && settings.data[0] != '0' && settings.data[0] != '1') {
    return Refuse(target, Refusal::kInvalidData,
                  "UPC-E takes a first digit (the number system) of 0 or 1");
  }

  // Digits of the symbol: UPC-A's eleven, or UPC-E's system and six, each
  // followed by the check digit. A check digit typed by the user is replaced.
  char digits[12];
  const int dataDigits = upcE ? 7 : 11;
  for (int i = 0; i < dataDigits; ++i) digits[i] = settings.data[i];
  char upcA[11];
  if (upcE) {
    ExpandUpcE(digits, upcA);
  } else {
    for (int i = 0; i < 11; ++i) upcA[i] = digits[i];
  }
  const char check = static_cast<char>('0' + EanCheckDigit(upcA, 11));
  digits[dataDigits] = check;

  // The add-on types draw the add-on their name gives, and nothing else:
  // an add-on of another length is refused rather than left out.
  const int addOnLength = UpcAddOnLength(settings.codeType);
  if (addOnLength > 0) {
    const int typed = static_cast<int>(strnlen(settings.addOn, sizeof settings.addOn));
    const std::string label(FindSymbology(settings.codeType)->label);
    if (typed != addOnLength) {
      return Refuse(target, Refusal::kInvalidData,
                    label + " takes an add-on of " + std::to_string(addOnLength) + " digits, not " +
                        std::to_string(typed));
    }
    if (!AllDigits(settings.addOn, addOnLength)) {
      return Refuse(target, Refusal::kInvalidData, label + " takes an add-on of digits only");
    }
  }

  const bool showText = settings.showText != 0;
  const std::optional<EanSizes> sizes = EanSizesFor(target, settings);
  if (!sizes) return 0;
  const float module = sizes->module;
  const float barHeight = sizes->barHeight;
  const int32_t shortening = sizes->shortening;
  int32_t height = sizes->height;

  // The add-on budget is EAN's: 28 modules for two digits, 53 for five.
  const float addOnUnits = addOnLength == 2 ? 4.0f : addOnLength == 5 ? 7.0f : 0.0f;
  int32_t width = static_cast<int32_t>(module * 7.0f * ((upcE ? 8.0f : 14.0f) + addOnUnits));
  if (addOnLength == 5) width = static_cast<int32_t>(4.0f * module + static_cast<float>(width));
  if (!UsableExtent(target, width, height)) return 0;

  EanPen pen = EanPenFor(target, settings, module);
  float digitWidth = 0;
  float digitHeight = 0;
  if (showText) {
    const SizeF box = EanDigitBox(pen, width);
    digitWidth = box.width;
    digitHeight = box.height;
    height += static_cast<int32_t>(0.5f * box.height);
    width += static_cast<int32_t>(2.0f * digitWidth);
    pen.originX += static_cast<int32_t>(digitWidth);
  }

  const float ox = static_cast<float>(pen.originX);
  const float textY = static_cast<float>(pen.originY) + barHeight - 5.0f * module;
  const float shortBar = barHeight - static_cast<float>(shortening);

  // The number-system digit, left of the start guard.
  if (showText) pen.Text(digits[0], ox - digitWidth - module, textY);
  pen.Run(kGuardNormal, 3, true, barHeight);
  if (upcE) {
    const char* parity = kUpcEParity[digits[0] - '0'][check - '0'];
    for (int i = 0; i < 6; ++i) {
      const char c = digits[1 + i];
      if (showText) pen.Text(c, ox + pen.position - module, textY);
      pen.Digit(parity[i] == 'B' ? (c - '0') + 10 : c - '0', shortBar);
    }
    pen.Run(kGuardUpcEEnd, 6, false, barHeight);
  } else {
    // The first and the last digit have bars as long as the guards and are
    // printed outside them.
    pen.Digit(digits[0] - '0', barHeight);
    for (int i = 1; i < 6; ++i) {
      if (showText) pen.Text(digits[i], ox + pen.position - module, textY);
      pen.Digit(digits[i] - '0', shortBar);
    }
    pen.Run(kGuardCentre, 5, false, barHeight);
    for (int i = 6; i < 11; ++i) {
      if (showText) pen.Text(digits[i], ox + pen.position - 2.0f * module, textY);
      pen.Digit((digits[i] - '0') + 20, shortBar);
    }
    pen.Digit((check - '0') + 20, barHeight);
    pen.Run(kGuardNormal, 3, true, barHeight);
  }
  if (showText) pen.Text(check, ox + pen.position - module, textY);
  if (addOnLength > 0) pen.AddOn(settings.addOn, addOnLength, showText, barHeight, digitHeight);

  symbolWidth = width;
  symbolHeight = height;
  return 1;
}

}  // namespace qm
