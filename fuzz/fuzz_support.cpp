// SPDX-License-Identifier: Apache-2.0
#include "fuzz/fuzz_support.h"

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/recording_surface.h"
#include "core/text_codec.h"
#include "output/gray_raster.h"
#include "output/qt_image.h"
#include "output/qt_surface.h"
#include "output/symbol_bitmap.h"

namespace qm::fuzz {

namespace {

// Stands for "never written" in the target's extent.
constexpr int32_t kUntouched = -1234567;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameRect(const RectF& a, const RectF& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.width, b.width) &&
         SameBits(a.height, b.height);
}

bool SameFont(const FontSpec& a, const FontSpec& b) {
  return a.family == b.family && SameBits(a.emPoints, b.emPoints);
}

bool SameCalls(const RecordingSurface& a, const RecordingSurface& b) {
  if (a.fills.size() != b.fills.size() || a.texts.size() != b.texts.size() ||
      a.measured.size() != b.measured.size()) {
    return false;
  }
  for (size_t i = 0; i < a.fills.size(); ++i) {
    const auto& f = a.fills[i];
    const auto& g = b.fills[i];
    if (!SameRect({f.x, f.y, f.width, f.height}, {g.x, g.y, g.width, g.height})) return false;
  }
  for (size_t i = 0; i < a.texts.size(); ++i) {
    const auto& s = a.texts[i];
    const auto& t = b.texts[i];
    if (s.text != t.text || !SameFont(s.font, t.font) || !SameRect(s.layout, t.layout) ||
        s.align != t.align || s.atPoint != t.atPoint) {
      return false;
    }
  }
  for (size_t i = 0; i < a.measured.size(); ++i) {
    if (!SameFont(a.measured[i], b.measured[i])) return false;
  }
  return true;
}

struct Outcome {
  int drawn = 0;
  int32_t width = kUntouched;
  int32_t height = kUntouched;
};

Outcome RenderOn(Surface& surface, const std::function<int(RenderTarget&)>& render,
                 const RenderCase& c) {
  RenderTarget target;
  target.graphics = &surface;
  target.originX = c.originX;
  target.originY = c.originY;
  target.width = kUntouched;
  target.height = kUntouched;
  target.margin = renderTarget.margin;
  target.dpi = c.dpi;
  Outcome out;
  out.drawn = render(target);
  if (out.drawn != 0 && out.drawn != 1) Fail("a renderer returned neither 1 nor 0");
  out.width = target.width;
  out.height = target.height;
  if (out.drawn == 0 && (out.width != kUntouched || out.height != kUntouched)) {
    Fail("a renderer that drew nothing changed the target's extent");
  }
  return out;
}

// A symbol that was drawn has at least one bar or module of some area that
// lies, at least in part, inside the extent the renderer reported: a
// renderer that says 1 over an empty or misplaced drawing would hand the
// outputs a blank image as if it were a symbol.
bool InkInsideExtent(const RecordingSurface& surface, const RenderCase& c, const Outcome& out) {
  const double left = c.originX;
  const double top = c.originY;
  const double right = left + out.width;
  const double bottom = top + out.height;
  for (const RecordingSurface::Fill& f : surface.fills) {
    if (!(f.width > 0) || !(f.height > 0)) continue;
    const double x = f.x;
    const double y = f.y;
    if (x < right && x + f.width > left && y < bottom && y + f.height > top) return true;
  }
  return false;
}

// The export's bitmap, when it is small enough to be cheap or refused for
// its size before anything is allocated.
void CheckBitmap(const RenderCase& c, const Outcome& measured) {
  const int64_t m = MulDiv(renderTarget.margin, c.dpi, 254);
  const int64_t w = int64_t{measured.width} + 2 * m;
  const int64_t h = int64_t{measured.height} + 2 * m;
  const bool refused =
      w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide || w * h * 3 > kMaxBitmapBytes;
  const bool small = !refused && w * h <= (int64_t{1} << 20);
  if (!refused && !small) return;

  SymbolBitmap bitmap = RenderSymbolBitmap(c.dpi);
  if (refused) {
    if (bitmap.ok() || bitmap.error.empty()) Fail("an oversized bitmap was not refused");
    return;
  }
  if (!bitmap.ok()) Fail("a small symbol gave no bitmap");
  if (bitmap.raster.width != w || bitmap.raster.height != h) {
    Fail("the bitmap is not the measured symbol with its margin");
  }
  if (bitmap.symbolWidth != measured.width || bitmap.symbolHeight != measured.height) {
    Fail("the bitmap's two passes measured another symbol");
  }
}

}  // namespace

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void InitFuzzing() {
  static int argc = 1;
  static char name[] = "quellmark-fuzz";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
  SetDefaultSettings();
}

void PickFont(char16_t (&field)[kFontFaceUnits], uint8_t choice) {
  static const char16_t* const kFaces[] = {
      u"Arial", u"DejaVu Sans",    u"Liberation Serif",
      u"",      u"No Such Family", u"Family Name That Fills All Thirty-One Units Of The Field"};
  SetFontFace(field, kFaces[choice % (sizeof kFaces / sizeof kFaces[0])]);
}

void CheckRendering(const std::function<int(RenderTarget&)>& render, const RenderCase& c,
                    bool withText, bool exported) {
  RecordingSurface first;
  RecordingSurface second;
  const Outcome a = RenderOn(first, render, c);
  const Outcome b = RenderOn(second, render, c);
  if (a.drawn != b.drawn || a.width != b.width || a.height != b.height ||
      !SameCalls(first, second)) {
    Fail("two renderings of the same settings differ");
  }
  if (a.drawn == 1 && !InkInsideExtent(first, c, a)) {
    Fail("a renderer that drew a symbol put no bar or module inside its extent");
  }

  QImage image = NewBitmap(48, 32);
  Outcome qt;
  {
    QPainter painter(&image);
    QtSurface surface(painter);
    qt = RenderOn(surface, render, c);
  }
  if (!withText && qt.drawn != a.drawn)
    Fail("the Qt surface and the recording surface disagree on drawing");

  // The bitmaps measure text with the program's text engine, which gives
  // Qt's figures for the fonts people use but may not for every byte a
  // fuzzer makes up (an empty family, controls): the bitmap is checked
  // against the engine's own measuring pass.
  GrayRasterSurface measuring(nullptr);
  measuring.drawText = true;
  const Outcome engine = RenderOn(measuring, render, c);
  if (!withText && engine.drawn != a.drawn)
    Fail("the grey raster and the recording surface disagree on drawing");
  if (exported && engine.drawn == 1) CheckBitmap(c, engine);
}

}  // namespace qm::fuzz
