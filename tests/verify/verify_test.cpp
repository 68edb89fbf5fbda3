// SPDX-License-Identifier: Apache-2.0
// Verification: every symbology zxing-cpp reads passes when drawn right,
// and a damaged image or one of other data is caught, in the library, the
// command line and the batch, with nothing written.
#include "verify/verify.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "aztec/aztec_settings.h"
#include "cli/options.h"
#include "databar/databar.h"
#include "engine/records.h"
#include "output/export.h"
#include "output/symbol_bitmap.h"
#include "quellmark/quellmark.h"
#include "tests/databar/databar_images.h"
#include "tests/support/render_cli.h"

namespace qm {
namespace {

struct Case {
  const char* type;
  const char* data;
  std::vector<std::pair<const char*, const char*>> options;
};

// The symbol of a command line's options, with its records.
struct Made {
  SymbolRecords records;
  DataBarSettings dataBar;
  AztecSettings aztec;
  SymbolSettings settings;
};

void Make(const Case& c, Made& made) {
  CliRequest request;
  ASSERT_EQ(SetSymbolOption(request, "type", c.type), "");
  const int code = request.codeType;
  if (code >= 24 && code <= 30) {
    made.dataBar = test::DataBarOf(static_cast<int16_t>(code), c.data, 33);
  } else if (code == 31) {
    made.aztec.data = c.data;
  } else {
    ASSERT_EQ(SetSymbolOption(request, "data", c.data), "");
  }
  for (const auto& [name, value] : c.options) ASSERT_EQ(SetSymbolOption(request, name, value), "");
  SymbolRecords& r = made.records;
  CliResult applied = ApplyRequestToRecords(request, r);
  ASSERT_TRUE(applied.ok()) << applied.message;
  made.settings = r.Settings();
  made.settings.codeType = static_cast<int16_t>(code);
  made.settings.dataBar = &made.dataBar;
  made.settings.aztec = &made.aztec;
}

GrayRaster Draw(const SymbolSettings& settings, int dpi) {
  SymbolBitmap bitmap = RenderSymbolBitmap(
      dpi, 10, [&settings](RenderTarget& t) { return RenderSymbol(t, settings); });
  EXPECT_TRUE(bitmap.ok()) << bitmap.error;
  return std::move(bitmap.raster);
}

const std::vector<Case>& Corpus() {
  static const std::vector<Case> corpus = {
      {"ean8", "1234567", {}},
      {"ean13", "590123412345", {}},
      {"ean13", "5901234123457", {{"addon", "12"}}},
      {"ean13", "590123412345", {{"addon", "52495"}}},
      {"upca", "03600029145", {}},
      {"upca", "03600029145", {{"addon", "12"}}},
      {"upce", "0123456", {}},
      {"upce", "0123456", {{"addon", "12345"}}},
      {"code39", "CODE 39-$", {}},
      {"code39", "Full ascii: a+b", {{"checksum", "yes"}}},
      {"code128", "Hello ~009 World", {}},
      {"code128", "~202123456", {}},
      {"code128-ean-ucc", "(01)09501101530003(10)ABC123", {}},
      {"2of5-interleaved", "1234567", {{"checksum", "yes"}}},
      {"2of5-interleaved", "123456", {}},
      {"itf14", "1234567890123", {}},
      {"codabar", "a123456b", {}},
      {"codabar", "31117013206375", {}},
      {"code93", "CODE 93", {}},
      {"code93-ascii", "Code 93 ascii", {}},
      {"pdf417", "PDF417: some ~009 bytes", {}},
      {"datamatrix", "Data Matrix 1234", {}},
      {"datamatrix", "(01)09501101530003(17)250630(10)ABC", {{"gs1", "yes"}}},
      {"qrcode", "QR Code ~013 bytes", {}},
      {"qrcode", "(01)09501101530003(10)XYZ", {{"gs1", "yes"}}},
      {"qrcode",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       {{"eci", "utf8"}}},
      {"databar", "(01)09501101530003", {}},
      {"databar-truncated", "(01)09501101530003", {}},
      {"databar-expanded", "(01)09501101530003(10)ABC", {}},
      {"aztec", "Aztec Code 123", {}},
      {"maxicode", "MaxiCode mode 4 text", {}},
  };
  return corpus;
}

// Every symbology the reader reads comes back as its data, at a label
// printer's resolutions.
TEST(Verify, CorpusReadsBack) {
  for (int dpi : {203, 300, 600}) {
    for (const Case& c : Corpus()) {
      Made made;
      Make(c, made);
      const VerifyResult result = VerifyRaster(Draw(made.settings, dpi), made.settings);
      EXPECT_EQ(result.status, VerifyStatus::kPassed)
          << c.type << " " << c.data << " at " << dpi << " dpi: " << result.message;
    }
  }
}

// A symbology no reader here takes is reported as not verified, never
// as passed.
TEST(Verify, UnreadSymbologiesAreNotVerified) {
  for (const char* type : {"postnet", "2of5-industrial", "imb", "microqr"}) {
    CliRequest request;
    ASSERT_EQ(SetSymbolOption(request, "type", type), "");
    EXPECT_FALSE(IsVerifiedSymbology(request.codeType)) << type;
    SymbolRecords records;
    SymbolSettings settings = records.Settings();
    settings.codeType = static_cast<int16_t>(request.codeType);
    GrayRaster white{10, 10, std::vector<uint8_t>(100, 255), {}, {}};
    EXPECT_EQ(VerifyRaster(white, settings).status, VerifyStatus::kNotVerified) << type;
  }
}

// An image of other data, or a damaged one, fails with what was read.
TEST(Verify, CatchesWrongAndDamagedImages) {
  Made right;
  Make({"code128", "ABC-123", {}}, right);
  Made other;
  Make({"code128", "ABC-124", {}}, other);
  const VerifyResult wrong = VerifyRaster(Draw(right.settings, 300), other.settings);
  EXPECT_EQ(wrong.status, VerifyStatus::kFailed);
  EXPECT_EQ(wrong.message, "the image reads back as \"ABC-123\" ]C0, not \"ABC-124\" ]C0");

  // EAN-13's check digit belongs to the data read.
  Made ean;
  Make({"ean13", "590123412345", {}}, ean);
  GrayRaster raster = Draw(ean.settings, 300);
  ASSERT_EQ(VerifyRaster(raster, ean.settings).status, VerifyStatus::kPassed);
  setenv("QUELLMARK_TEST_FLIP_MODULES", "1", 1);
  DamageRasterForTests(raster);
  unsetenv("QUELLMARK_TEST_FLIP_MODULES");
  const VerifyResult damaged = VerifyRaster(raster, ean.settings);
  EXPECT_EQ(damaged.status, VerifyStatus::kFailed);
  EXPECT_NE(damaged.message.find("\"5901234123457\""), std::string::npos) << damaged.message;
}

// The library refuses to make the file, with its own status; without the
// damage the same symbol is made.
TEST(Verify, LibraryOption) {
  quellmark::Symbol symbol;
  ASSERT_TRUE(symbol.SetSymbology("qrcode"));
  symbol.SetData("verified");
  ASSERT_TRUE(symbol.SetOption("verify", "yes"));
  std::string bytes;
  for (const char* format : {"png", "svg", "zpl"}) {
    EXPECT_TRUE(symbol.RenderFile(format, 300, bytes)) << format;
    setenv("QUELLMARK_TEST_FLIP_MODULES", "1", 1);
    bytes.clear();
    const quellmark::Result r = symbol.RenderFile(format, 300, bytes);
    unsetenv("QUELLMARK_TEST_FLIP_MODULES");
    EXPECT_EQ(r.status, quellmark::Status::kNotVerified) << format << ": " << r.message;
    EXPECT_TRUE(bytes.empty());
  }
  // Without the option a damaged image is not looked at.
  ASSERT_TRUE(symbol.SetOption("verify", "no"));
  setenv("QUELLMARK_TEST_FLIP_MODULES", "1", 1);
  EXPECT_TRUE(symbol.RenderFile("png", 300, bytes));
  unsetenv("QUELLMARK_TEST_FLIP_MODULES");
}

// The command line and the batch: exit status 4, the line named with what
// was read, no file.
TEST(Verify, CommandLineAndBatch) {
  QTemporaryDir dir;
  const QString out = dir.filePath("one.tif");
  const QStringList one = {"--type", "ean13", "--data", "590123412345", "--verify", "-o", out};
  EXPECT_EQ(test::RunRender(one).exitCode, 0);
  EXPECT_TRUE(QFile::exists(out));
  QFile::remove(out);
  // What no reader here reads is written, and said to be unverified.
  const test::RunResult postnet =
      test::RunRender({"--type", "postnet", "--data", "12345", "--verify", "-o", out});
  EXPECT_EQ(postnet.exitCode, 0);
  EXPECT_NE(postnet.err.find("Postnet; written unverified"), std::string::npos) << postnet.err;
  QFile::remove(out);
  qputenv("QUELLMARK_TEST_FLIP_MODULES", "1");
  const test::RunResult refused = test::RunRender(one);
  EXPECT_EQ(refused.exitCode, 4) << refused.err;
  EXPECT_NE(refused.err.find("5901234123457"), std::string::npos) << refused.err;
  EXPECT_FALSE(QFile::exists(out));

  QFile list(dir.filePath("list.txt"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("ABC\nDEF\n");
  list.close();
  const test::RunResult batch = test::RunRender({"--batch", list.fileName(), "--type", "code128",
                                                 "--verify", "-q", "-o", dir.filePath("b{n}.png")});
  qunsetenv("QUELLMARK_TEST_FLIP_MODULES");
  EXPECT_EQ(batch.exitCode, 4) << batch.err;
  EXPECT_NE(batch.err.find("line 1: not written"), std::string::npos) << batch.err;
  EXPECT_NE(batch.err.find("line 2: not written"), std::string::npos) << batch.err;
  EXPECT_FALSE(QFile::exists(dir.filePath("b1.png")));
  EXPECT_EQ(test::RunRender({"--batch", list.fileName(), "--type", "code128", "--verify", "-q",
                             "-o", dir.filePath("b{n}.png")})
                .exitCode,
            0);
  EXPECT_TRUE(QFile::exists(dir.filePath("b2.png")));
}

}  // namespace
}  // namespace qm
