// SPDX-License-Identifier: Apache-2.0
#include "output/vector_drawing.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/output_geometry.h"
#include "core/render_target.h"
#include "core/scoped_render.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"
#include "output/bitmap_limits.h"

namespace qm {

namespace {

// Text keeps the size it has on the bitmaps, whose own resolution scales
// point-sized text (em x 96 / 72), so a file shows the same text as the
// TIFF export of the same symbol.
constexpr double kTextDpi = 96.0;
// An em beyond a metre is nothing a person asks for; it is not laid out.
constexpr double kMaxEm = 1e6;

// Lays the text out at the reference size; fills `out` (its lines and
// glyphs in device units through out.scale) and returns the block's size in
// device units. An empty size when the font size cannot be drawn.
SizeF LayOut(std::u16string_view text, const FontSpec& fontSpec, float x, float y, float width,
             StringAlignment align, VectorText* out) {
  const double em = static_cast<double>(fontSpec.emPoints) * kTextDpi / 72.0;
  if (!(em > 0) || em > kMaxEm) return {};
  const double scale = em / kVectorReferencePixels;

  // Unhinted, at the reference size, as on a 72-dpi device where the
  // point size is the pixel size.
  const text::TextBlock block =
      text::LayOutText(text, fontSpec.family, kVectorReferencePixels, width > 0 ? width / scale : 0,
                       align, text::Hinting::kVector);

  if (out != nullptr && block.face) {
    out->family = ToUtf8(fontSpec.family);
    const std::string& resolved = text::FamilyName(*block.face);
    if (resolved != out->family) out->resolvedFamily = resolved;
    out->em = em;
    out->align = align;
    out->originX = x;
    out->originY = y;
    out->scale = scale;
    out->faces = block.faces;
    for (const text::TextLine& line : block.lines) {
      out->lines.push_back(
          {line.text, x + line.x * scale, line.width * scale, y + line.baseline * scale});
      for (const text::PlacedGlyph& g : line.glyphs) {
        out->glyphs.push_back(
            {g.id, g.face, g.x, g.y, line.text.substr(g.cluster, g.clusterLength)});
      }
    }
  }
  return {static_cast<float>(block.width * scale), static_cast<float>(block.height * scale)};
}

}  // namespace

void VectorSurface::FillRectangle(float x, float y, float width, float height) {
  if (!(width > 0) || !(height > 0) || !std::isfinite(x) || !std::isfinite(y) ||
      !std::isfinite(width) || !std::isfinite(height)) {
    return;
  }
  drawing_.fills.push_back({x, y, width, height});
}

SizeF VectorSurface::MeasureString(std::u16string_view text, const FontSpec& font,
                                   const RectF& layout, StringAlignment align) {
  return LayOut(text, font, 0, 0, layout.width, align, nullptr);
}

void VectorSurface::DrawString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                               StringAlignment align) {
  VectorText laid;
  LayOut(text, font, layout.x, layout.y, layout.width, align, &laid);
  if (!laid.glyphs.empty()) drawing_.texts.push_back(std::move(laid));
}

void VectorSurface::DrawStringAt(std::u16string_view text, const FontSpec& font, float x, float y) {
  VectorText laid;
  LayOut(text, font, x, y, 0, StringAlignment::kNear, &laid);
  if (!laid.glyphs.empty()) drawing_.texts.push_back(std::move(laid));
}

std::string RenderVectorDrawing(VectorDrawing& drawing) {
  RefusalReason refusal;
  std::string error = RenderVectorDrawing(
      drawing, renderTarget.margin,
      [](RenderTarget& target) {
        // The window's target, set up and put back; the window's resolution
        // stays what it was.
        ScopedRender render(*target.graphics, target.dpi, target.originX, target.originY,
                            ScopedRender::Resolution::kRestore);
        const int drawn = RenderActiveSymbol(render.Target());
        target.width = renderTarget.width;
        target.height = renderTarget.height;
        target.refusal = renderTarget.refusal;
        target.quiet = renderTarget.quiet;
        target.output = renderTarget.output;
        return drawn;
      },
      &refusal);
  if (!error.empty() && refusal.kind != Refusal::kNone) {
    return std::string("There is no ") + ActiveSymbologyName() +
           " symbol to output: " + VectorRefusalMessage(refusal, linearSettings.codeType) + ".";
  }
  return error;
}

std::string RenderVectorDrawing(VectorDrawing& drawing, int32_t margin,
                                const std::function<int(RenderTarget&)>& paint,
                                RefusalReason* refusal) {
  RenderTarget target;
  target.margin = margin;
  // The margins of the first pass are the output's default; the settings'
  // own margins of a side are known once the symbol is drawn.
  PixelMargins base = SideMarginPixels(OutputSettings{}, margin, kVectorDpi);
  PixelMargins m = base;
  // One pass draws everything; a quiet zone wider than the margin is known
  // only once the symbol is drawn, and then the symbol is drawn again
  // further in.
  for (int pass = 0; pass < 2; ++pass) {
    drawing = VectorDrawing{};
    VectorSurface surface(drawing);
    target.graphics = &surface;
    target.originX = m.left;
    target.originY = m.top;
    target.dpi = kVectorDpi;
    const int drawn = paint(target);
    target.graphics = nullptr;
    if (drawn == 0) {
      if (refusal != nullptr) *refusal = target.refusal;
      return "There is no symbol to output.";
    }
    base = SideMarginPixels(target.output, margin, kVectorDpi);
    const PixelMargins wanted = OutputMargins(target, base);
    const bool moved = wanted.left != m.left || wanted.top != m.top;
    m = wanted;
    if (!moved) break;
  }
  const int64_t w = int64_t{target.width} + m.left + m.right;
  const int64_t h = int64_t{target.height} + m.top + m.bottom;
  if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) {
    return "The symbol is too large for a page.";
  }
  drawing.width = static_cast<int32_t>(w);
  drawing.height = static_cast<int32_t>(h);
  drawing.artwork = target.output;
  return {};
}

std::vector<text::PathElement> TextOutline(const VectorText& text) {
  std::vector<text::PathElement> outline;
  for (const VectorGlyph& g : text.glyphs) {
    if (g.face >= text.faces.size()) continue;
    const text::GlyphOutline glyph =
        text::OutlineOf(*text.faces[g.face], g.id, kVectorReferencePixels);
    for (text::PathElement e : glyph.path) {
      for (int i = 0; i < 3; ++i) {
        e.x[i] = text.originX + (g.x + e.x[i]) * text.scale;
        e.y[i] = text.originY + (g.y + e.y[i]) * text.scale;
      }
      outline.push_back(e);
    }
  }
  return outline;
}

std::string FloatText(float value) {
  if (!std::isfinite(value) || value == 0) return "0";
  char buffer[64];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

std::string DecimalText(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string s(buffer);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

int32_t PageWidth(const VectorDrawing& d) {
  const int32_t r = d.artwork.rotation;
  return r == 90 || r == 270 ? d.height : d.width;
}

int32_t PageHeight(const VectorDrawing& d) {
  const int32_t r = d.artwork.rotation;
  return r == 90 || r == 270 ? d.width : d.height;
}

PageTurn TurnOf(const VectorDrawing& d) {
  PageTurn t;
  t.degrees = d.artwork.rotation;
  switch (t.degrees) {
    case 90:  // (x, y) to (H - y, x)
      t = {90, 0, 1, -1, 0, d.height, 0};
      break;
    case 180:  // to (W - x, H - y)
      t = {180, -1, 0, 0, -1, d.width, d.height};
      break;
    case 270:  // to (y, W - x)
      t = {270, 0, -1, 1, 0, 0, d.width};
      break;
    default:
      t = PageTurn{};
      break;
  }
  return t;
}

std::string ColourFractions(int32_t rrggbb) {
  const int channels[3] = {(rrggbb >> 16) & 255, (rrggbb >> 8) & 255, rrggbb & 255};
  std::string text;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) text += ' ';
    text += DecimalText(channels[i] / 255.0, 4);
  }
  return text;
}

}  // namespace qm
