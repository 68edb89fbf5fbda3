// SPDX-License-Identifier: Apache-2.0
// quellmark-render --type qrcode with its options, read back by zxing-cpp.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QStringList>
#include <string>

#include "qrcode/version_table.h"
#include "tests/qrcode/qr_oracles.h"
#include "tests/support/images.h"
#include "tests/support/render_cli.h"

namespace qm {
namespace {

// Runs the renderer's command line once per table row and judges it from outside, by exit code,
// error text and the TIFF it leaves. In the accepting test each output goes through ReadTiff into
// a grey QImage, and what zxing-cpp reads there is held against the expected bytes, level and
// version. The refusing test looks only at the exit code and a part of the error text. ReadTiff
// returns a null image when the file does not open, and it copies row by row because QImage pads
// its lines to four bytes.
QImage ReadTiff(const std::string& path) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (t == nullptr) return {};
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
  for (uint32_t row = 0; row < h; ++row) {
    TIFFReadScanline(t, image.scanLine(static_cast<int>(row)), row, 0);
  }
  TIFFClose(t);
  return image.convertToFormat(QImage::Format_Grayscale8);
}

TEST(QrCli, OptionsReachTheSymbol) {
  struct Case {
    QStringList args;
    std::string bytes;
    std::string level;
    int version;
  };
  const Case cases[] = {
      {{"--type", "qrcode", "--data", "HELLO WORLD"}, "HELLO WORLD", "M", 1},
      {{"--type", "15", "--data", "HELLO WORLD", "--ecc-level", "q", "--qr-version", "5"},
       "HELLO WORLD",
       "Q",
       5},
      {{"--type", "qrcode", "--data", "HELLO WORLD", "--raise-level"}, "HELLO WORLD", "Q", 1},
      {{"--type", "qrcode", "--data", "x~~y~065", "--ecc-level", "H", "--mask", "6"},
       "x~yA",
       "H",
       1},
      // The data as typed is UTF-8; with --eci utf8 it stays UTF-8.
      {{"--type", "qrcode", "--data", "Gr\u00FC\u00DFe \u20AC", "--eci", "utf8"},
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC",
       "M",
       1},
      // Without it, Windows-1252 like every symbology.
      {{"--type", "qrcode", "--data", "Gr\u00FC\u00DFe \u20AC"},
       "Gr\xFC\xDF"
       "e \x80",
       "M",
       1},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case writes a file of its own, qr0.tiff, qr1.tiff and so on, so a case cannot pass on
    // the image of the one before.
    const std::string path = test::TempPath("qr" + std::to_string(n++) + ".tiff");
    QStringList args = c.args;
    args << "--module-size"
         << "0.4"
         << "-o" << QString::fromStdString(path);
    const test::RunResult run = test::RunRender(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto read = test::ReadQrZxing(ReadTiff(path));
    ASSERT_TRUE(read) << args.join(' ').toStdString();
    EXPECT_EQ(read->bytes, c.bytes);
    EXPECT_EQ(read->ecLevel, c.level);
    // The version is checked through the number of data codewords, which version and level fix
    // together. The letter's place in "LMQH" is cast to QrLevel, Q giving 2, so this string has to
    // keep the order of the enum.
    EXPECT_EQ(read->dataCodewords.size(),
              static_cast<size_t>(QrDataCodewords(
                  c.version, static_cast<QrLevel>(std::string("LMQH").find(c.level)))));
  }
}

TEST(QrCli, RefusalsSayWhy) {
  struct Case {
    QStringList args;
    std::string line;
  };
  const Case cases[] = {
      {{"--qr-version", "41"}, "--qr-version takes a QR Code version 1 to 40, or 0 (auto), not 41"},
      {{"--mask", "8"}, "--mask takes 0 to 7, or -1 (auto), not 8"},
      {{"--eci", "latin1"}, "--eci takes utf8 or none, not latin1"},
      {{"--ecc-level", "3"}, "--ecc-level takes L, M, Q or H for QR Code"},
      {{"--qr-version", "1", "--ecc-level", "H", "--data", "12345678901234567890"},
       "version 1 at level H holds 9 data codewords; this data needs version 2"},
      {{"--module-size", "0"}, "--module-size must be at least 0.01 mm, not 0"},
  };
  for (const Case& c : cases) {
    QStringList args{"--type", "qrcode", "--data", "A"};
    // The case's options follow the common ones, so a second --data has to win over "A". The row
    // with 20 digits needs that: they take 4 + 10 + 67 = 81 bits against the 72 of 1-H, while "A"
    // alone would fit.
    args << c.args << "-o" << QString::fromStdString(test::TempPath("refused.tiff"));
    const test::RunResult run = test::RunRender(args);
    EXPECT_NE(run.exitCode, 0) << c.line;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
  }
  // The QR Code options belong to QR Code only.
  const test::RunResult pdf =
      test::RunRender({"--type", "pdf417", "--data", "A", "--ecc-level", "Q", "-o",
                       QString::fromStdString(test::TempPath("pdf.tiff"))});
  EXPECT_NE(pdf.exitCode, 0);
  EXPECT_NE(pdf.err.find("L, M, Q and H are QR Code's"), std::string::npos) << pdf.err;
}

}  // namespace
}  // namespace qm
