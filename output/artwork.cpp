// SPDX-License-Identifier: Apache-2.0
#include "output/artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/recording_surface.h"
#include "core/symbology.h"
#include "output/bitmap_limits.h"

namespace qm {

namespace {

// Undoes the sRGB transfer curve for one channel of 0 to 255, because luminance weights hold only
// for linear light. Values up to 0.04045 lie on the curve's straight foot. Channel 128 gives about
// 0.216, not 0.5.
double Linear(unsigned channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::string Percent(double fraction) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f %%", fraction * 100);
  return text;
}

std::string Mm(double mm) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f mm", mm);
  return text;
}

// The finished artwork's width at the settings' resolution in dots, or -1
// when nothing is drawn.
int64_t ArtworkWidth(const SymbolSettings& settings, const OutputSettings& output, int32_t margin,
                     int32_t dots) {
  // The trial copy fixes the module at `dots` and clears the width to fit, leaving the caller's
  // records as they were. `s` points at this local copy, so it must not outlive the call.
  OutputSettings trial = output;
  trial.fitWidth = 0;
  trial.moduleDots = dots;
  SymbolSettings s = settings;
  s.output = &trial;
  RecordingSurface surface;
  RenderTarget target;
  target.graphics = &surface;
  target.margin = margin;
  target.dpi = output.dotsDpi;
  if (RenderSymbol(target, s) == 0) return -1;
  const BitmapExtent extent = MeasureBitmap(target, margin, output.dotsDpi);
  // The extent is measured upright, so after a quarter turn the finished width is the upright
  // height.
  return output.rotation == 90 || output.rotation == 270 ? extent.height : extent.width;
}

}  // namespace

RgbColour ColourOf(int32_t rrggbb) {
  return RgbColour{static_cast<uint8_t>((rrggbb >> 16) & 255),
                   static_cast<uint8_t>((rrggbb >> 8) & 255), static_cast<uint8_t>(rrggbb & 255)};
}

std::string ColourText(int32_t rrggbb) {
  char text[8];
  // The mask leaves six hex digits, so "#", the digits and the closing zero fill the 8 bytes
  // exactly.
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rrggbb) & 0xFFFFFFu);
  return text;
}

double Reflectance(int32_t rrggbb) {
  const RgbColour c = ColourOf(rrggbb);
  // The weights add up to 1, so white gives 1. Pure red gives 0.2126.
  return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue);
}

int32_t RgbOfCmyk(const float (&cmyk)[4]) {
  auto channel = [&](int i) {
    // Each ink takes its share of the light, then black dims what is left: 50 % ink under 20 %
    // black gives 255 x 0.5 x 0.8 = 102. The clamp keeps percentages outside 0 to 100 from
    // spilling into the neighbouring channel's bits.
    const double v = 255.0 * (1 - cmyk[i] / 100.0) * (1 - cmyk[3] / 100.0);
    return static_cast<int32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
  };
  return channel(0) << 16 | channel(1) << 8 | channel(2);
}

bool TakesInvertedSymbols(int codeType) {
  const Symbology* row = FindSymbology(codeType);
  if (row == nullptr) return false;
  // ArtworkError names these families in its message, so a family added here belongs there too.
  switch (row->family) {
    case SymbolFamily::kQrCode:
    case SymbolFamily::kMicroQr:
    case SymbolFamily::kDataMatrix:
    case SymbolFamily::kAztec:
      return true;
    default:
      return false;
  }
}

bool IsBlackOnWhite(const OutputSettings& output) {
  // A negative first CMYK value means that none was given. CMYK artwork therefore counts as
  // coloured even when its RGB foreground is black.
  return output.foreground == 0 && output.background == 0xFFFFFF && output.transparent == 0 &&
         output.cmyk[0] < 0;
}

std::string ArtworkError(const OutputSettings& output, int codeType) {
  const int32_t r = output.rotation;
  if (r != 0 && r != 90 && r != 180 && r != 270) {
    return "the rotation is 0, 90, 180 or 270 degrees, not " + std::to_string(r);
  }
  const bool inverted = output.invert != 0;
  if (inverted && !TakesInvertedSymbols(codeType)) {
    return "inverted symbols (light modules on a dark ground) are read only as QR Code, Micro "
           "QR, rMQR, Data Matrix and Aztec Code";
  }
  if (inverted && output.transparent != 0) {
    return "an inverted symbol needs its dark background; --bg none leaves none";
  }
  const std::string fore = ColourText(output.foreground);
  // Transparent artwork is judged on the white label it is put on.
  const std::string back = output.transparent != 0 ? "white" : ColourText(output.background);
  const double bars = Reflectance(output.foreground);
  const double ground = output.transparent != 0 ? 1.0 : Reflectance(output.background);
  // Equal reflectances pass this test and the inverted one, and are then refused by the contrast
  // test with a difference of 0.
  if (!inverted && bars > ground) {
    return "the bars (" + fore + ") are lighter than the background (" + back +
           "); scanners read dark bars on a light ground (light modules on dark are --invert, "
           "for the matrix symbols)";
  }
  if (inverted && bars < ground) {
    return "an inverted symbol has light modules on a dark ground; " + fore + " is darker than " +
           back;
  }
  // The absolute difference serves both polarities. Yellow #ffff00 on white reflects about 0.93
  // against 1, a contrast of 7 %, and is refused.
  const double contrast = std::abs(ground - bars);
  if (contrast < kMinimumSymbolContrast) {
    return "the symbol contrast of " + fore + " on " + back + " is " + Percent(contrast) +
           ", below the " + Percent(kMinimumSymbolContrast) + " a scanner needs";
  }
  return {};
}

void RotateRaster(GrayRaster& raster, int32_t degrees) {
  if (degrees != 90 && degrees != 180 && degrees != 270) return;
  const int32_t w = raster.width;
  const int32_t h = raster.height;
  // The index arithmetic below relies on exactly w x h pixels, so a raster of any other size is
  // left unturned.
  if (w <= 0 || h <= 0 || raster.pixels.size() != static_cast<size_t>(w) * h) return;
  std::vector<uint8_t> turned(raster.pixels.size());
  const bool quarter = degrees != 180;
  const int32_t nw = quarter ? h : w;
  const int32_t nh = quarter ? w : h;
  for (int32_t y = 0; y < nh; ++y) {
    uint8_t* out = turned.data() + static_cast<size_t>(y) * nw;
    for (int32_t x = 0; x < nw; ++x) {
      // The pixel of the upright raster that lands at (x, y).
      int32_t sx = 0, sy = 0;
      // The bottom row becomes the left column: in a raster 3 wide and 2 high, the new (0, 0)
      // comes from the old (0, 1).
      if (degrees == 90) {
        sx = y;
        sy = h - 1 - x;
      } else if (degrees == 180) {
        sx = w - 1 - x;
        sy = h - 1 - y;
      } else {
        sx = w - 1 - y;
        sy = x;
      }
      out[x] = raster.pixels[static_cast<size_t>(sy) * w + sx];
    }
  }
  raster.pixels = std::move(turned);
  raster.width = nw;
  raster.height = nh;
  const PixelMargins m = raster.margins;
  // The margins are listed left, top, right, bottom. Clockwise by 90 degrees, the old bottom
  // margin becomes the left one and the old left margin the top one.
  if (degrees == 90) raster.margins = PixelMargins{m.bottom, m.left, m.top, m.right};
  if (degrees == 180) raster.margins = PixelMargins{m.right, m.bottom, m.left, m.top};
  if (degrees == 270) raster.margins = PixelMargins{m.top, m.right, m.bottom, m.left};
  // The drawing's shared rows were its upright rows.
  raster.rowSource.clear();
}

double MinimumModuleMm(int codeType) {
  const Symbology* row = FindSymbology(codeType);
  if (row == nullptr) return 0;
  // The facts say "Vary between 0.27mm and ..." where the standard gives
  // a least magnification.
  constexpr std::string_view kFrom = "Vary between ";
  const size_t at = row->facts.find(kFrom);
  if (at == std::string_view::npos) return 0;
  // Eight characters hold the number and some of its unit. The copy gives strtod the terminated
  // string it needs, and it stops at the first letter: "0.27mm a" reads as 0.27.
  const std::string number(row->facts.substr(at + kFrom.size(), 8));
  return std::strtod(number.c_str(), nullptr);
}

bool FitModuleDots(const SymbolSettings& settings, const OutputSettings& output, int32_t margin,
                   int32_t& dots, std::string& why) {
  const int32_t dpi = output.dotsDpi;
  if (dpi <= 0) {
    why = "fitting a width needs a resolution of at least 1 dpi";
    return false;
  }
  // The box is rounded down to whole dots: 50800 micrometres at 300 dpi are 600. The tiny addend
  // keeps a product just under a whole number from losing a dot.
  const int64_t box = static_cast<int64_t>(std::floor(output.fitWidth / 25400.0 * dpi + 1e-9));
  const double leastMm = MinimumModuleMm(settings.codeType);
  // Rounded up so that X never falls below the stated minimum: 0.27 mm at 300 dpi is 3.19 dots, so
  // 4. Without a minimum it is one dot.
  const int32_t least =
      std::max<int32_t>(1, static_cast<int32_t>(std::ceil(leastMm * dpi / 25.4 - 1e-9)));
  const int64_t smallest = ArtworkWidth(settings, output, margin, least);
  if (smallest < 0 || smallest > box) {
    why = "the symbol does not fit " + Mm(output.fitWidth / 1000.0) + ": with its smallest X of " +
          std::to_string(least) + (least == 1 ? " dot (" : " dots (") + Mm(least * 25.4 / dpi) +
          ") at " + std::to_string(dpi) + " dpi it is " +
          (smallest < 0 ? std::string("not drawn") : Mm(smallest * 25.4 / dpi)) + " wide";
    return false;
  }
  // The artwork grows with its X dimension: the largest that fits is
  // found by halving the range between one that fits and the box itself.
  int64_t fits = least;
  // `fits` has been measured to fit and `over` is taken not to, since a single module would be
  // wider than the box. The loop keeps this and ends when they are neighbours.
  int64_t over = std::max<int64_t>(box, least) + 1;
  while (over - fits > 1) {
    const int64_t mid = fits + (over - fits) / 2;
    const int64_t width = ArtworkWidth(settings, output, margin, static_cast<int32_t>(mid));
    // A trial that draws nothing returns -1 and counts as too large, which moves the search to
    // smaller modules.
    if (width >= 0 && width <= box) {
      fits = mid;
    } else {
      over = mid;
    }
  }
  dots = static_cast<int32_t>(fits);
  return true;
}

}  // namespace qm
