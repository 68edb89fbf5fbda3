// SPDX-License-Identifier: Apache-2.0
// Encode plus draw of every symbology, on the recording surface and into
// bitmaps, and the whole TIFF export. Run by hand:
//   build/bench/quellmark-bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <string>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"
#include "output/export.h"
#include "output/qt_surface.h"
#include "output/symbol_bitmap.h"
#include "output/tiff_export.h"
#include "qrcode/encoder.h"

namespace {

// Each input in kCases is registered by main with the benchmark functions under names that join a
// prefix and the input's own name. The functions that draw first call Select, which puts the input
// into the process-wide qm records; the render and export calls in their loops take no symbol data
// as an argument. BM_QrEncode bypasses those records and hands its bytes straight to the encoder.
// As the records are shared, each drawing benchmark selects its input again before its loop,
// whatever ran before it.
struct Case {
  const char* name;
  int codeType;
  std::u16string data;
  // Read for QR Code inputs only, by Select and BM_QrEncode.
  int qrLevel = qm::kQrLevelM;
};

// One representative input per symbology.
const Case kCases[] = {
    {"ean8", 0, u"1234567"},
    {"ean13", 1, u"123456789012"},
    {"upce", 4, u"0425261"},
    {"upca", 5, u"03600029145"},
    {"code39", 6, u"CODE39 full ascii a$"},
    {"code128", 7, u"Quellmark 0123456789"},
    {"code128_ean_ucc", 8, u"0112345678901231"},
    {"interleaved25", 9, u"1234567890"},
    {"industrial25", 10, u"1234567"},
    {"codabar", 11, u"1234567"},
    {"postnet", 12, u"555551237"},
    {"pdf417_short", 13, u"Quellmark PDF417"},
    // Digits, text, escapes and bytes filling all 922 data codewords.
    {"pdf417_922", 13,
     std::u16string(600, u'7') + u" Mixed text " + std::u16string(1000, u'x') + u"~200~201" +
         std::u16string(240, u'\u00e9') + u"mixed"},
    {"datamatrix_small", 14, u"123456"},
    {"datamatrix_middle", 14, std::u16string(200, u'A') + u"mixed 0123456789"},
    // Fills the 144 x 144 symbol exactly (1400 digit pairs and 79 Upper Shift
    // pairs make 1558 codewords) within the encoder's 3000-byte work area.
    {"datamatrix_144", 14, std::u16string(2800, u'9') + std::u16string(79, u'\u00E9')},
    // Version 1-M; 200 lower-case letters (bytes) need version 10-M; 7089
    // digits fill version 40-L.
    {"qrcode_v1", 15, u"HELLO WORLD"},
    {"qrcode_v10", 15, std::u16string(200, u'q')},
    {"qrcode_v40_l_full", 15, std::u16string(7089, u'7'), qm::kQrLevelL},
};

void Select(const Case& c) {
  // The reset comes first because the lines below fill in only the type, the data and, for QR
  // Code, the level.
  qm::SetDefaultSettings();
  // The type goes into the linear record for two-dimensional symbols too. The test below relies on
  // linear types having the lower numbers: postnet is 12 in the table, pdf417 13.
  qm::linearSettings.codeType = static_cast<int16_t>(c.codeType);
  if (c.codeType <= qm::kPostnet) {
    qm::StoreLinearText(qm::linearSettings, c.data, u"");
  } else if (c.codeType == qm::kPdf417) {
    qm::StoreSymbolText(qm::pdf417Settings.data, qm::pdf417Settings.dataLength, c.data);
  } else if (c.codeType == qm::kQrCode) {
    qm::StoreSymbolText(qm::qrCodeSettings.data, qm::qrCodeSettings.dataLength, c.data);
    qm::qrCodeSettings.eccLevel = c.qrLevel;
  } else {
    // The last branch takes whatever type is left, which in kCases is 14 alone.
    qm::StoreSymbolText(qm::dataMatrixSettings.data, qm::dataMatrixSettings.dataLength, c.data);
  }
}

// The QR Code encoder alone: segmentation, error correction, placement and
// the choice among the eight masks.
void BM_QrEncode(benchmark::State& state, const Case& c) {
  // Converted once, ahead of the loop, so that the timing covers the encoder and not the change
  // from UTF-16 to bytes.
  const std::string data = qm::ToAnsi(c.data);
  qm::QrEncodeOptions options;
  options.level = static_cast<qm::QrLevel>(c.qrLevel);
  for (auto _ : state) {
    qm::QrEncodeResult result = qm::EncodeQrCode(data, options);
    if (!result.symbol) state.SkipWithError("not encoded");
    benchmark::DoNotOptimize(result.symbol->matrix.dark.data());
  }
}

void BM_Recording(benchmark::State& state, const Case& c) {
  Select(c);
  for (auto _ : state) {
    // A new surface for each iteration keeps one drawing's records out of the next; making it is
    // part of the time measured.
    qm::RecordingSurface surface(300);
    // A copy, so that the pointer to this iteration's surface never gets into the process-wide
    // target, where it would dangle once the surface is gone.
    qm::RenderTarget target = qm::renderTarget;
    target.graphics = &surface;
    target.dpi = 300;
    benchmark::DoNotOptimize(qm::RenderActiveSymbol(target));
  }
}

void BM_Bitmap(benchmark::State& state, const Case& c, int dpi) {
  Select(c);
  for (auto _ : state) {
    qm::SymbolBitmap bitmap = qm::RenderSymbolBitmap(dpi);
    benchmark::DoNotOptimize(bitmap.raster.pixels.data());
  }
}

void BM_Tiff(benchmark::State& state, const Case& c) {
  Select(c);
  // The process id keeps two runs at the same time from writing one file. Within a run the path
  // stays the same, so a save after the first successful one finds a file already there.
  std::string path = "/tmp/quellmark-bench-" + std::to_string(getpid()) + ".tiff";
  for (auto _ : state) {
    std::string error = qm::SaveSymbolTiff(path, 300);
    benchmark::DoNotOptimize(error.data());
  }
  // Removed after the loop, so the deletion is not timed.
  std::remove(path.c_str());
}

// The bytes of each file format, as the export makes them before saving.
void BM_File(benchmark::State& state, const Case& c, qm::ExportOptions options) {
  Select(c);
  for (auto _ : state) {
    // Starts empty in every iteration, so the growth of the buffer is measured along with the
    // making of the file.
    std::string bytes;
    std::string error = qm::RenderSymbolFile(options, bytes);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(error.data());
  }
}

struct FileCase {
  const char* name;
  qm::ExportOptions options;
};

// The vector formats leave the other options at their defaults; the bitmap formats add 300 dpi and
// a depth of 24 bits or 1.
const FileCase kFiles[] = {
    {"svg", {qm::FileFormat::kSvg}},
    {"pdf", {qm::FileFormat::kPdf}},
    {"eps", {qm::FileFormat::kEps}},
    {"png300", {qm::FileFormat::kPng, 300, 24}},
    {"png300_1bit", {qm::FileFormat::kPng, 300, 1}},
    {"tiff300_1bit", {qm::FileFormat::kTiff, 300, 1}},
};

}  // namespace

int main(int argc, char** argv) {
  // Has to precede the QGuiApplication, which picks its platform plugin when constructed. The
  // offscreen plugin needs no display, and a value set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Lives until main returns, since Qt's fonts and painting need it while the benchmarks run. It
  // also takes the arguments Qt knows out of argv before the benchmark library parses the rest.
  QGuiApplication app(argc, argv);
  // The 19 inputs get four drawing and six file benchmarks each, and the three QR Code inputs one
  // more: 193 in all.
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("record/") + c.name).c_str(), BM_Recording, c);
    benchmark::RegisterBenchmark((std::string("bitmap96/") + c.name).c_str(), BM_Bitmap, c, 96);
    benchmark::RegisterBenchmark((std::string("bitmap300/") + c.name).c_str(), BM_Bitmap, c, 300);
    benchmark::RegisterBenchmark((std::string("tiff300/") + c.name).c_str(), BM_Tiff, c);
    if (c.codeType == qm::kQrCode) {
      benchmark::RegisterBenchmark((std::string("encode/") + c.name).c_str(), BM_QrEncode, c);
    }
    for (const FileCase& f : kFiles) {
      benchmark::RegisterBenchmark((std::string(f.name) + "/" + c.name).c_str(), BM_File, c,
                                   f.options);
    }
  }
  benchmark::Initialize(&argc, argv);
  // Runs what has been registered by now, so new benchmarks belong above this call.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
