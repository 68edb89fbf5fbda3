// SPDX-License-Identifier: Apache-2.0
// The active symbol as resolution-free artwork, for the vector file
// formats (SVG, PDF, EPS). The renderers draw on a surface that keeps every
// bar in their own single-precision geometry and lays text out with the
// text engine (text/text.h) as Qt laid it out; the writers turn that record
// into a file. Nothing here needs Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/render_target.h"
#include "core/surface.h"
#include "output/export.h"
#include "text/text.h"

namespace qm {

// kVectorDpi (export.h): one device unit is one micrometre.
constexpr double kVectorUnitsPerMm = 1000.0;
constexpr double kPointsPerVectorUnit = 72.0 / kVectorDpi;

// One line of laid-out text, for formats that keep text as text.
struct VectorTextLine {
  std::u16string text;
  double x = 0;         // where the line's first glyph starts
  double width = 0;     // natural width of the line
  double baseline = 0;  // y of the baseline
};

// A glyph of laid-out text and the characters it shows.
struct VectorGlyph {
  uint32_t id = 0;
  uint16_t face = 0;  // in VectorText::faces
  double x = 0;       // pen position in reference pixels from the text's origin
  double y = 0;
  std::u16string chars;
};

// One DrawString or DrawStringAt call, laid out.
struct VectorText {
  std::string family;          // as the renderer asked for it (UTF-8)
  std::string resolvedFamily;  // what the font engine draws instead, if it differs
  double em = 0;               // font size in device units
  StringAlignment align = StringAlignment::kNear;
  std::vector<VectorTextLine> lines;
  // The faces the glyphs come from (the family's own first, then those it
  // fell back to); glyphs at kVectorReferencePixels per em, positioned in
  // those pixels from `originX`, `originY`; multiply by `scale` for device
  // units.
  std::vector<std::shared_ptr<const text::Face>> faces;
  std::vector<VectorGlyph> glyphs;
  double originX = 0;
  double originY = 0;
  double scale = 1;
};

// Text is laid out at this size and scaled, as the program always has:
// the metrics are those Qt gave at this size.
constexpr double kVectorReferencePixels = 1000.0;

struct VectorDrawing {
  int32_t width = 0;   // page, margin included, in device units
  int32_t height = 0;  // likewise
  std::vector<RectF> fills;
  std::vector<VectorText> texts;
  // Rotation and colours, which the writers apply: the figures above stay
  // those of the upright symbol.
  OutputSettings artwork;
};

class VectorSurface : public Surface {
 public:
  explicit VectorSurface(VectorDrawing& drawing) : drawing_(drawing) {}

  void FillRectangle(float x, float y, float width, float height) override;
  SizeF MeasureString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                      StringAlignment align) override;
  void DrawString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                  StringAlignment align) override;
  void DrawStringAt(std::u16string_view text, const FontSpec& font, float x, float y) override;

 private:
  VectorDrawing& drawing_;
};

// Renders the active symbol onto a VectorSurface with the white margin of
// RenderTarget::margin around it. Returns an empty string, or why nothing
// was drawn.
std::string RenderVectorDrawing(VectorDrawing& drawing);

// The same for any symbol, `paint` drawing it on a target of this call's
// own (surface, origin and dpi set), with `margin` in tenths of a
// millimetre: nothing process-wide is read or written. When nothing is
// drawn, `refusal` (if given) receives the renderer's reason.
std::string RenderVectorDrawing(VectorDrawing& drawing, int32_t margin,
                                const std::function<int(RenderTarget&)>& paint,
                                RefusalReason* refusal = nullptr);

// The outline of every glyph of the text, in device units (y down), each
// glyph's contours closed.
std::vector<text::PathElement> TextOutline(const VectorText& text);

// A single-precision value in the fewest fixed-point digits that read back
// as the same float, so a reader recovers the renderer's figure exactly.
std::string FloatText(float value);
// A double with at most `decimals` digits after the point, trailing zeros
// dropped.
std::string DecimalText(double value, int decimals);

// The page the writers make: the drawing's, its sides swapped by a quarter
// turn.
int32_t PageWidth(const VectorDrawing& drawing);
int32_t PageHeight(const VectorDrawing& drawing);

// The affine map (a b c d e f: x' = a x + c y + e, y' = b x + d y + f) of
// the upright drawing's device units onto the turned page, clockwise.
struct PageTurn {
  int32_t degrees = 0;
  int64_t a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
PageTurn TurnOf(const VectorDrawing& drawing);

// A colour's channels as fractions for PDF and PostScript ("0.2 0.4 1").
std::string ColourFractions(int32_t rrggbb);

std::string WriteSvg(const VectorDrawing& drawing);
std::string WritePdf(const VectorDrawing& drawing);
std::string WriteEps(const VectorDrawing& drawing);

}  // namespace qm
