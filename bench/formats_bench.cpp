// SPDX-License-Identifier: Apache-2.0
// The engine's bitmap writers against the Qt ones they replace, and the
// gathered raster against fills drawn one by one, on the EAN-13 without
// text at 0.33 mm and 300 dpi that a batch makes. Run by hand:
//   build/bench/quellmark-formats-bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <string>

#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "formats/mono_tiff.h"
#include "formats/png_writer.h"
#include "output/active_symbol.h"
#include "output/gray_raster.h"
#include "output/qt_image.h"
#include "output/raster_formats.h"
#include "output/symbol_bitmap.h"
#include "output/tiff_packbits.h"

namespace {

// Times one step at a time, drawing a raster or encoding it, on a symbol chosen through the global
// settings. Each benchmark first calls a Select function, because Paint draws whatever the
// settings hold at that moment and a selection stays in force for the benchmarks after it.
// Gathered then gives the encoders their input outside the timed loop, while FillByFill rebuilds
// the same picture without row sharing. The main function registers the cases by name and runs
// them while a QGuiApplication is alive.
void SelectEan13() {
  qm::SetDefaultSettings();
  qm::linearSettings.codeType = qm::kEan13;
  qm::linearSettings.moduleWidth = 33;
  qm::linearSettings.showText = 0;
  qm::StoreLinearText(qm::linearSettings, u"590123412345", u"");
}

// The code type is set in linearSettings even for this matrix symbol, while the text goes to
// dataMatrixSettings. The data fills a 144 x 144 symbol exactly in ASCII encodation: 2800 digits
// pack in pairs into 1400 codewords and 79 accented letters take two each, 158, which makes the
// 1558 it holds.
void SelectDataMatrix144() {
  qm::SetDefaultSettings();
  qm::linearSettings.codeType = qm::kDataMatrix;
  const std::u16string data = std::u16string(2800, u'9') + std::u16string(79, u'\u00E9');
  qm::StoreSymbolText(qm::dataMatrixSettings.data, qm::dataMatrixSettings.dataLength, data);
}

int Paint(qm::RenderTarget& target) { return qm::RenderSymbol(target, qm::ActiveSymbolSettings()); }

// Draws the current selection, so a Select function has to run first. The 10 is the same margin
// FillByFill sets on its target.
qm::GrayRaster Gathered(int32_t dpi) {
  qm::GrayRaster raster;
  qm::RefusalReason refusal;
  std::string error;
  qm::RenderSymbolRaster(dpi, 10, Paint, raster, refusal, error);
  return raster;
}

// How the raster was drawn before fills were gathered: a white raster, one
// memset a bar a row, no shared rows known.
void FillByFill(qm::GrayRaster& raster, int32_t dpi) {
  // Only the size and margins are taken from this raster, so both ways of drawing give pictures of
  // equal dimensions.
  const qm::GrayRaster size = Gathered(dpi);
  qm::RenderTarget target;
  target.margin = 10;
  // This surface gets no raster, so the first Paint has no pixels to fill; the real drawing is the
  // second Paint, on the same target with another surface.
  qm::GrayRasterSurface probe(nullptr);
  target.graphics = &probe;
  target.dpi = dpi;
  Paint(target);
  raster.width = size.width;
  raster.height = size.height;
  raster.margins = size.margins;
  // The caller's raster may already hold the bars, as in BM_Tiff24, so every pixel goes back to
  // white before the fills.
  raster.pixels.assign(size.pixels.size(), 255);
  // Row sources left from a gathered raster would tell the writer which rows are equal, and the
  // compared case would then measure the shared one.
  raster.rowSource.clear();
  qm::GrayRasterSurface surface(&raster);
  target.graphics = &surface;
  // Moves the symbol in by the left and top margins, which the raster's size already includes.
  target.originX = size.margins.left;
  target.originY = size.margins.top;
  Paint(target);
}

void BM_RasterGathered(benchmark::State& state) {
  SelectEan13();
  // Kept outside the loop so that iterations can reuse its storage, as a batch does from label to
  // label.
  qm::GrayRaster raster;
  qm::RefusalReason refusal;
  std::string error;
  for (auto _ : state) {
    qm::RenderSymbolRaster(300, 10, Paint, raster, refusal, error);
    benchmark::DoNotOptimize(raster.pixels.data());
  }
}

// Measuring once outside the loop, so only the probe, the whitening and
// the fills are timed, as RenderSymbolRaster did them.
void BM_RasterFillByFill(benchmark::State& state) {
  SelectEan13();
  const qm::GrayRaster size = Gathered(300);
  qm::GrayRaster raster;
  for (auto _ : state) {
    qm::RenderTarget target;
    target.margin = 10;
    qm::GrayRasterSurface probe(nullptr);
    target.graphics = &probe;
    target.dpi = 300;
    Paint(target);
    raster.width = size.width;
    raster.height = size.height;
    // The raster still holds the last iteration's bars, so whitening is part of the work on every
    // pass.
    raster.pixels.assign(size.pixels.size(), 255);
    qm::GrayRasterSurface surface(&raster);
    target.graphics = &surface;
    target.originX = size.margins.left;
    target.originY = size.margins.top;
    Paint(target);
    benchmark::DoNotOptimize(raster.pixels.data());
  }
}

// The 24-bit PackBits file, from the gathered raster or from one whose
// rows the writer compares.
void BM_Tiff24(benchmark::State& state, bool gathered) {
  SelectEan13();
  qm::GrayRaster raster = Gathered(300);
  // Replaces the gathered raster in place before timing starts; the loop below is the same for
  // both cases.
  if (!gathered) FillByFill(raster, 300);
  std::string bytes;
  for (auto _ : state) {
    qm::EncodeTiffPackBits(raster, 300, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  // The size of the last file written, reported beside the time so that a faster writer can be
  // judged against what it produces.
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// `bits` is the depth of the file, 24 or 1 in the cases below, and `dpi` both sets the raster's
// resolution and is passed on to the writer.
void BM_Png(benchmark::State& state, bool qt, int bits, bool dataMatrix, int32_t dpi) {
  dataMatrix ? SelectDataMatrix144() : SelectEan13();
  const qm::GrayRaster raster = Gathered(dpi);
  std::string bytes;
  for (auto _ : state) {
    if (qt) {
      // RasterImage is called inside the loop, so the Qt figure includes turning the raster into
      // an image; the engine's writer takes the raster directly.
      qm::EncodePng(qm::RasterImage(raster), dpi, bits, bytes);
    } else {
      qm::EncodePng(raster, dpi, bits, bytes);
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_Tiff1(benchmark::State& state, bool qt) {
  SelectEan13();
  const qm::GrayRaster raster = Gathered(300);
  std::string bytes;
  for (auto _ : state) {
    if (qt) {
      // As in BM_Png, the conversion to an image counts towards the Qt time.
      qm::EncodeMonoTiff(qm::RasterImage(raster), 300, bytes);
    } else {
      qm::EncodeMonoTiff(raster, 300, bytes);
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the application object, which picks its platform plugin when constructed.
  // Offscreen lets the benchmark run without a display; a value already in the environment is
  // kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Built before benchmark::Initialize, so Qt takes its own options out of argc and argv first. It
  // lives until main returns, and so through every benchmark.
  QGuiApplication app(argc, argv);
  benchmark::RegisterBenchmark("raster/ean13_fill_by_fill", BM_RasterFillByFill);
  benchmark::RegisterBenchmark("raster/ean13_gathered", BM_RasterGathered);
  // Arguments after the function are passed on to it: false here is `gathered`, so FillByFill runs
  // and the writer compares rows.
  benchmark::RegisterBenchmark("tiff24/ean13_rows_compared", BM_Tiff24, false);
  benchmark::RegisterBenchmark("tiff24/ean13_rows_shared", BM_Tiff24, true);
  // The four values are qt, bits, dataMatrix and dpi, in the order BM_Png takes them.
  benchmark::RegisterBenchmark("png24/ean13_qt", BM_Png, true, 24, false, 300);
  benchmark::RegisterBenchmark("png24/ean13_engine", BM_Png, false, 24, false, 300);
  benchmark::RegisterBenchmark("png1/ean13_qt", BM_Png, true, 1, false, 300);
  benchmark::RegisterBenchmark("png1/ean13_engine", BM_Png, false, 1, false, 300);
  benchmark::RegisterBenchmark("png24/datamatrix_144_qt", BM_Png, true, 24, true, 300);
  benchmark::RegisterBenchmark("png24/datamatrix_144_engine", BM_Png, false, 24, true, 300);
  // Run one at a time under /usr/bin/time -v for the peak of memory.
  benchmark::RegisterBenchmark("png24/datamatrix_144_2400dpi_qt", BM_Png, true, 24, true, 2400)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("png24/datamatrix_144_2400dpi_engine", BM_Png, false, 24, true, 2400)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("tiff1/ean13_qt", BM_Tiff1, true);
  benchmark::RegisterBenchmark("tiff1/ean13_engine", BM_Tiff1, false);
  // Reads the --benchmark options, such as a filter, which decide which of the cases registered
  // above are run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
