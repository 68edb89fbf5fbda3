// SPDX-License-Identifier: Apache-2.0
// What one label of a batch costs, stage by stage, and whole batches in
// this process. The 1000 EAN-13 at 0.33 mm and 300 dpi without text that
// bench/batch-bench compares with zint. Run by hand:
//   build/bench/quellmark-batch-bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "cli/batch.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"
#include "output/gray_raster.h"
#include "output/qt_image.h"
#include "output/qt_surface.h"
#include "output/raster_formats.h"
#include "output/symbol_bitmap.h"
#include "output/tiff_packbits.h"

namespace {

void SelectEan13() {
  qm::SetDefaultSettings();
  qm::linearSettings.codeType = qm::kEan13;
  qm::linearSettings.moduleWidth = 33;
  qm::linearSettings.showText = 0;
  qm::StoreLinearText(qm::linearSettings, u"590123412345", u"");
}

int Paint(qm::RenderTarget& target) { return qm::RenderSymbol(target, qm::ActiveSymbolSettings()); }

// The grey raster straight to a 24-bit PackBits TIFF: a batch's label.
void BM_RasterTiff24(benchmark::State& state) {
  SelectEan13();
  qm::GrayRaster raster;
  qm::RefusalReason refusal;
  std::string error, bytes;
  for (auto _ : state) {
    qm::RenderSymbolRaster(300, 10, Paint, raster, refusal, error);
    qm::EncodeTiffPackBits(raster, 300, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The raster alone, and the same symbol painted by QPainter into a 24-bit
// image (how every bitmap was made before the raster), for comparison.
void BM_RasterOnly(benchmark::State& state) {
  SelectEan13();
  qm::GrayRaster raster;
  qm::RefusalReason refusal;
  std::string error;
  for (auto _ : state) {
    qm::RenderSymbolRaster(300, 10, Paint, raster, refusal, error);
    benchmark::DoNotOptimize(raster.pixels.data());
  }
}

void BM_QtPainted(benchmark::State& state) {
  SelectEan13();
  for (auto _ : state) {
    qm::RenderTarget target;
    qm::RefusalReason refusal;
    std::string error;
    qm::GrayRaster size;
    qm::RenderSymbolRaster(300, 10, Paint, size, refusal, error);
    QImage image = qm::NewBitmap(size.width, size.height);
    QPainter painter(&image);
    qm::QtSurface surface(painter);
    target.graphics = &surface;
    target.originX = target.originY = qm::MulDiv(10, 300, 254);
    target.dpi = 300;
    Paint(target);
    benchmark::DoNotOptimize(image.constBits());
  }
}

// 1-bit: the raster as an image, thresholded and Group 4 coded.
void BM_RasterTiff1(benchmark::State& state) {
  SelectEan13();
  qm::GrayRaster raster;
  qm::RefusalReason refusal;
  std::string error, bytes;
  for (auto _ : state) {
    qm::RenderSymbolRaster(300, 10, Paint, raster, refusal, error);
    qm::EncodeMonoTiff(qm::RasterImage(raster), 300, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// Whole batches of 1000 lines into a temporary folder, files included.
void BM_Batch(benchmark::State& state) {
  qm::SetDefaultSettings();
  QTemporaryDir dir;
  const std::string list = dir.filePath("in.txt").toStdString();
  {
    std::ofstream out(list);
    for (int i = 0; i < 1000; ++i) out << 590123400000 + i * 7 << "\n";
  }
  qm::BatchConfig config;
  config.base.batch = list;
  config.base.codeType = qm::kEan13;
  config.base.moduleWidthMm = 0.33;
  config.base.showText = false;
  config.base.jobs = static_cast<int>(state.range(0));
  config.base.output = dir.filePath("q{n:05}.tif").toStdString();
  for (auto _ : state) {
    qm::BatchResult result = qm::RunBatch(config, {});
    if (result.written != 1000) state.SkipWithError("the batch did not write every file");
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

}  // namespace

BENCHMARK(BM_RasterOnly)->Name("label/ean13_raster");
BENCHMARK(BM_QtPainted)->Name("label/ean13_qpainter_rgb888");
BENCHMARK(BM_RasterTiff24)->Name("label/ean13_raster_tiff24_packbits");
BENCHMARK(BM_RasterTiff1)->Name("label/ean13_raster_tiff1_group4");
BENCHMARK(BM_Batch)
    ->Name("batch/1000_ean13")
    ->Arg(1)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
