// SPDX-License-Identifier: Apache-2.0
// The library drawing into memory against libzint's ZBarcode_Encode_and_Buffer,
// symbol for symbol at the same pixel size: 10 000 different EAN-13 and
// 10 000 different QR Codes, 4 pixels a module, no text. libzint is linked
// here only, as a black box to measure against. Run by bench/peer-bench,
// or by hand:
//   build/bench/quellmark-peer-library-bench
// Each row reports the width and height of the pixels it made, so that
// the sizes can be seen to match.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quellmark/quellmark.h"

namespace {

constexpr int kSymbols = 10000;
constexpr int kDpi = 300;
// Four dots a module at 300 dpi.
constexpr double kModuleMm = 4 * 25.4 / kDpi;

std::vector<std::string> Gtins() {
  std::vector<std::string> out;
  for (int i = 0; i < kSymbols; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%012lld", 590123400000LL + 7LL * i);
    out.emplace_back(text);
  }
  return out;
}

std::vector<std::string> Urls() {
  std::vector<std::string> out;
  for (int i = 0; i < kSymbols; ++i) {
    out.push_back("https://example.com/item/" + std::to_string(100000 + i));
  }
  return out;
}

void Sizes(benchmark::State& state, int width, int height) {
  state.counters["width"] = width;
  state.counters["height"] = height;
}

void BM_QuellmarkEan13(benchmark::State& state) {
  const std::vector<std::string> data = Gtins();
  quellmark::Symbol symbol;
  (void)symbol.SetSymbology(quellmark::Symbology::kEan13);
  symbol.SetModuleWidth(kModuleMm);
  // Bars as tall as libzint's at scale 2 (200 pixels), for about its size.
  symbol.SetBarHeight(200 * 25.4 / kDpi);
  symbol.SetShowText(false);
  quellmark::Image image;
  size_t i = 0;
  for (auto _ : state) {
    symbol.SetData(data[i++ % data.size()]);
    if (!symbol.RenderImage(kDpi, image)) state.SkipWithError("not drawn");
    benchmark::DoNotOptimize(image.rgb.data());
  }
  Sizes(state, image.width, image.height);
  state.SetItemsProcessed(state.iterations());
}

void BM_QuellmarkQr(benchmark::State& state) {
  const std::vector<std::string> data = Urls();
  quellmark::Symbol symbol;
  (void)symbol.SetSymbology(quellmark::Symbology::kQrCode);
  symbol.SetModuleSize(kModuleMm);
  quellmark::Image image;
  size_t i = 0;
  for (auto _ : state) {
    symbol.SetData(data[i++ % data.size()]);
    if (!symbol.RenderImage(kDpi, image)) state.SkipWithError("not drawn");
    benchmark::DoNotOptimize(image.rgb.data());
  }
  Sizes(state, image.width, image.height);
  state.SetItemsProcessed(state.iterations());
}

// libzint's scale 2 is 4 pixels a module.
void Zint(benchmark::State& state, int type, const std::vector<std::string>& data, bool text) {
  size_t i = 0;
  int width = 0, height = 0;
  for (auto _ : state) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = type;
    symbol->scale = 2;
    symbol->show_hrt = text ? 1 : 0;
    const std::string& d = data[i++ % data.size()];
    if (ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(d.data()),
                                   static_cast<int>(d.size()), 0) >= ZINT_ERROR) {
      state.SkipWithError(symbol->errtxt);
    }
    benchmark::DoNotOptimize(symbol->bitmap);
    width = symbol->bitmap_width;
    height = symbol->bitmap_height;
    ZBarcode_Delete(symbol);
  }
  Sizes(state, width, height);
  state.SetItemsProcessed(state.iterations());
}

void BM_ZintEan13(benchmark::State& state) { Zint(state, BARCODE_EANX, Gtins(), false); }
void BM_ZintQr(benchmark::State& state) { Zint(state, BARCODE_QRCODE, Urls(), false); }

}  // namespace

BENCHMARK(BM_QuellmarkEan13)->Name("library/ean13/quellmark")->Iterations(kSymbols);
BENCHMARK(BM_ZintEan13)->Name("library/ean13/zint")->Iterations(kSymbols);
BENCHMARK(BM_QuellmarkQr)->Name("library/qrcode/quellmark")->Iterations(kSymbols);
BENCHMARK(BM_ZintQr)->Name("library/qrcode/zint")->Iterations(kSymbols);

BENCHMARK_MAIN();
