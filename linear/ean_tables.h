// SPDX-License-Identifier: Apache-2.0
// The EAN/UPC number sets and guards, and the pen that draws them; shared by
// the EAN and UPC encoders.
#pragma once

#include <cstdint>
#include <optional>

#include "core/render_target.h"
#include "core/settings.h"
#include "core/surface.h"
#include "core/units.h"

namespace qm {

// Rows 0-9 set A (odd parity, space first), 10-19 set B (even parity, space
// first), 20-29 set C (set A's widths, bar first). Digit d in set B is d + 10.
extern const unsigned char kEanNumberSets[30][4];
extern const unsigned char kGuardNormal[3];      // bar first
extern const unsigned char kGuardCentre[5];      // space first
extern const unsigned char kAddOnStart[3];       // bar first
extern const unsigned char kAddOnDelineator[2];  // space first
extern const unsigned char kGuardUpcEEnd[6];     // space first

// Whether a UPC code type draws UPC-E (with or without an add-on) rather
// than UPC-A.
inline bool IsUpcE(int codeType) {
  return codeType == kUpcE || codeType == kUpcEAddOn2 || codeType == kUpcEAddOn5;
}

// The add-on length a UPC code type asks for: 0, 2 or 5.
inline int UpcAddOnLength(int codeType) {
  if (codeType == kUpcAAddOn2 || codeType == kUpcEAddOn2) return 2;
  if (codeType == kUpcAAddOn5 || codeType == kUpcEAddOn5) return 5;
  return 0;
}

// Check digit over `count` digits, weights 3, 1, 3 ... from the rightmost.
int EanCheckDigit(const char* digits, int count);

// The 11-digit UPC-A number that the 7 digits of a UPC-E number (number
// system and six digits) stand for.
void ExpandUpcE(const char* upcE, char* upcA);

// The digit font's em size at `dpi`: 8 points per 0.33 mm of module width.
float EanDigitEm(int32_t moduleWidth, int32_t dpi);

// Whether every extent of an EAN or UPC symbol with these module and bar
// sizes fits an int32: at most 151 modules and the digit room across, the
// bars, two modules and half a digit (some 14 modules) down.
inline bool EanExtentsFit(float module, float barHeight) {
  return FitsInt32(static_cast<double>(module) * 260.0) &&
         FitsInt32(static_cast<double>(barHeight) + 40.0 * static_cast<double>(module));
}

// Draws EAN/UPC elements left to right from a single-precision running offset.
struct EanPen {
  RenderTarget& target;
  float module;
  int32_t originX;  // shifted right for a leading digit
  int32_t originY;
  float top;       // top edge of the bars being drawn
  float position;  // running offset from originX
  FontSpec font;

  // Alternating bars and spaces of the given module widths.
  void Run(const unsigned char* widths, int count, bool barFirst, float height);
  // One digit's four elements from row `row` of the number sets.
  void Digit(int row, float height);
  // One digit of text drawn at a point.
  void Text(char digit, float x, float y) const;
  // The add-on after the end guard: gap, start guard, digits, delineators.
  void AddOn(const char* digits, int count, bool showText, float barHeight, float digitHeight);
};

// What every EAN and UPC symbol starts from: the module and the bar height
// in device units, how much the digit bars are shortened under their text,
// and the height of the bars and two modules below them.
struct EanSizes {
  float module = 0;
  float barHeight = 0;
  int32_t shortening = 0;
  int32_t height = 0;
};

// The sizes of `settings` on `target`, or nothing (the refusal recorded)
// when they are unusable or no int32 extent holds them.
std::optional<EanSizes> EanSizesFor(RenderTarget& target, const LinearSettings& settings);

// A pen at the target's origin with the digit font of `settings`.
EanPen EanPenFor(RenderTarget& target, const LinearSettings& settings, float module);

// The box of one digit in the pen's font, laid out in `width`.
SizeF EanDigitBox(const EanPen& pen, int32_t width);

}  // namespace qm
