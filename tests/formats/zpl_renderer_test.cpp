// SPDX-License-Identifier: Apache-2.0
// Labels printed by a ZPL renderer from npm (zpl-renderer-js, run as a
// black box by tests/support/zpl/render.cjs) and read by zxing-cpp: the
// graphic labels of every resolution, and the native commands the
// renderer draws. It draws EAN-8, UPC-A, UPC-E and Codabar as their text
// alone, reads Code 128's subset switch >5 wrongly, and draws Code 93 and
// Data Matrix that no reader takes, so those are checked by the table
// test of zpl_test.cpp instead.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "engine/records.h"
#include "output/export.h"
#include "tests/support/decoders.h"

namespace qm {
namespace {

struct Case {
  std::vector<std::pair<const char*, const char*>> options;
  ZXing::BarcodeFormat format;
  std::string expected;  // what zxing-cpp reads
  ZplMode mode;
};

// The printed part of the renderer's page: its label lies somewhere on a
// large white canvas, where zxing-cpp 1.4's Data Matrix detector, which
// starts from the middle, would not look.
QImage Printed(const QImage& page) {
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      if (row[x] >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return grey;
  return grey.copy(left, top, right - left + 1, bottom - top + 1);
}

bool RendererInstalled() {
  std::ifstream package(QM_ZPL_RENDERER_DIR "/node_modules/zpl-renderer-js/package.json");
  return package.good() && std::system("node --version >/dev/null 2>&1") == 0;
}

TEST(ZplRenderer, PrintedLabelsRead) {
  if (!RendererInstalled()) GTEST_SKIP() << "tools/install-deps installs the ZPL renderer";
  using F = ZXing::BarcodeFormat;
  const std::vector<Case> cases = {
      {{{"type", "code128"}, {"data", "Graphic 128"}},
       F::Code128,
       "Graphic 128",
       ZplMode::kGraphic},
      {{{"type", "qrcode"}, {"data", "QR graphic"}}, F::QRCode, "QR graphic", ZplMode::kGraphic},
      {{{"type", "datamatrix"}, {"data", "DM graphic"}},
       F::DataMatrix,
       "DM graphic",
       ZplMode::kGraphic},
      {{{"type", "pdf417"}, {"data", "PDF graphic"}}, F::PDF417, "PDF graphic", ZplMode::kGraphic},
      {{{"type", "upce"}, {"data", "0123456"}}, F::UPCE, "01234565", ZplMode::kGraphic},
      {{{"type", "ean13"}, {"data", "590123412345"}}, F::EAN13, "5901234123457", ZplMode::kNative},
      {{{"type", "2of5-interleaved"}, {"data", "12345678"}, {"ratio", "3"}},
       F::ITF,
       "0123456784",
       ZplMode::kNative},
      {{{"type", "code39"}, {"data", "CODE39"}, {"no-checksum", "yes"}, {"ratio", "3"}},
       F::Code39,
       "CODE39",
       ZplMode::kNative},
      {{{"type", "code128"}, {"data", "abcDEF"}}, F::Code128, "abcDEF", ZplMode::kNative},
      {{{"type", "code128-ean-ucc"}, {"data", "(01)09501101530003(10)ABC"}},
       F::Code128,
       "010950110153000310ABC",
       ZplMode::kNative},
      {{{"type", "pdf417"}, {"data", "PDF native"}}, F::PDF417, "PDF native", ZplMode::kNative},
      {{{"type", "qrcode"}, {"data", "QR native"}}, F::QRCode, "QR native", ZplMode::kNative},
  };
  QTemporaryDir dir;
  dir.setAutoRemove(std::getenv("QM_KEEP") == nullptr);
  for (int dpi : {203, 300, 600}) {
    std::vector<std::string> files;
    for (size_t i = 0; i < cases.size(); ++i) {
      CliRequest request;
      for (const auto& [name, value] : cases[i].options)
        ASSERT_EQ(SetSymbolOption(request, name, value), "");
      SymbolRecords r;
      ASSERT_TRUE(ApplyRequestToRecords(request, r).ok());
      r.linear.showText = 0;
      // ^BY and ^BQ take modules of at most 10 dots: 0.33 mm is 8 at 600 dpi.
      r.linear.moduleWidth = 33;
      r.qrCode.moduleSize = 33;
      r.pdf417.moduleWidth = 33;
      const SymbolSettings settings = r.Settings();
      ExportOptions options;
      options.format = FileFormat::kZpl;
      options.dpi = dpi;
      options.zpl.mode = cases[i].mode;
      options.symbol = &settings;
      std::string bytes;
      ASSERT_EQ(RenderSymbolFile(
                    options, 10, [&](RenderTarget& t) { return RenderSymbol(t, settings); }, bytes),
                "");
      // The printer's command, where the case asks for it.
      EXPECT_EQ(bytes.find("^GFA") == std::string::npos, cases[i].mode == ZplMode::kNative)
          << cases[i].options[0].second << " at " << dpi << ": " << bytes.substr(0, 200);
      files.push_back(dir.filePath(QString("label-%1.zpl").arg(i)).toStdString());
      std::ofstream(files.back(), std::ios::binary) << bytes;
    }
    std::string command =
        "node " QM_ZPL_RENDERER_DIR "/render.cjs 150 150 " + std::to_string(dpi == 203   ? 8
                                                                            : dpi == 300 ? 12
                                                                                         : 24);
    for (const std::string& f : files) command += " " + f;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (size_t i = 0; i < cases.size(); ++i) {
      const QImage page(QString::fromStdString(files[i] + ".png"));
      ASSERT_FALSE(page.isNull());
      const QImage printed = Printed(page);
      const std::optional<test::Decoded> read =
          test::DecodeZxing(printed, cases[i].format, {}, dpi / 2);
      ASSERT_TRUE(read.has_value()) << cases[i].options[1].second << " at " << dpi;
      EXPECT_EQ(read->text, cases[i].expected) << cases[i].options[1].second << " at " << dpi;
    }
  }
}

}  // namespace
}  // namespace qm
