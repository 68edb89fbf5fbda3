// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/settings.h"
#include "quellmark/version.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm {
namespace {

struct RunResult {
  int exitCode;
  std::string err;
  std::string out;
};

RunResult Render(const QStringList& args,
                 const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(QM_RENDER_PATH), args);
  process.waitForFinished(60000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardError().toStdString(),
          process.readAllStandardOutput().toStdString()};
}

QImage ReadTiffImage(const std::string& path) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (t == nullptr) return {};
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
  for (uint32_t row = 0; row < h; ++row)
    TIFFReadScanline(t, image.scanLine(static_cast<int>(row)), row, 0);
  TIFFClose(t);
  return image;
}

TEST(QuellmarkRender, EanTiffsDecodeAtEverySizeAndResolution) {
  struct Case {
    const char* type;
    const char* data;
    const char* addOn;
    const char* expected;
    ZXing::BarcodeFormat format;
  };
  const Case cases[] = {
      {"ean8", "1234567", "", "12345670", ZXing::BarcodeFormat::EAN8},
      {"ean13", "590123412345", "", "5901234123457", ZXing::BarcodeFormat::EAN13},
      {"ean13-addon2", "978020137962", "05", "9780201379624 05", ZXing::BarcodeFormat::EAN13},
      {"ean13-addon5", "978020137962", "90000", "9780201379624 90000", ZXing::BarcodeFormat::EAN13},
  };
  const char* widths[] = {"0.26", "0.33", "0.5", "0.66"};
  const int dpis[] = {96, 300, 600};
  int decoded = 0;
  for (const Case& c : cases) {
    for (const char* w : widths) {
      for (int dpi : dpis) {
        if (std::stod(w) * dpi / 25.4 < 2.0) continue;
        for (bool text : {true, false}) {
          const std::string path =
              test::TempPath(std::string(c.type) + w + std::to_string(dpi) + ".tiff");
          QStringList args{"--type",
                           c.type,
                           "--data",
                           c.data,
                           "--addon",
                           c.addOn,
                           "--module-width",
                           w,
                           "--module-height",
                           "15",
                           "--resolution",
                           QString::number(dpi),
                           "-o",
                           QString::fromStdString(path)};
          if (!text) args << "--no-text";
          RunResult run = Render(args);
          ASSERT_EQ(run.exitCode, 0) << run.err;
          QImage image = ReadTiffImage(path);
          ASSERT_FALSE(image.isNull());
          auto got = test::DecodeZxing(image, c.format, {.readAddOn = true});
          ASSERT_TRUE(got.has_value()) << c.type << " " << w << " " << dpi << " text " << text;
          EXPECT_EQ(got->text, c.expected);
          ++decoded;
        }
      }
    }
  }
  EXPECT_GT(decoded, 60);
}

TEST(QuellmarkRender, RefusalsWriteNoFileAndSayWhyInOneLineWithTheirExitStatus) {
  const std::string path = test::TempPath("refused.tiff");
  const QString out = QString::fromStdString(path);
  struct Case {
    QStringList args;
    int exitCode;
    const char* named;  // what the line must name
  };
  const Case cases[] = {
      {{"--type", "ean13", "--data", "12345678901a", "-o", out}, 1, "EAN-13"},
      {{"--type", "ean8", "--data", "", "-o", out}, 1, "no data"},
      {{"--type", "datamatrix", "--data", QString(3000, QChar('x')), "-o", out}, 1, "Data Matrix"},
      {{"--type", "ean8", "--module-width", "300", "--resolution", "2400", "-o", out},
       1,
       "too large"},
      {{"--type", "ean8", "--resolution", "0", "-o", out}, 2, "--resolution"},
      {{"--type", "nonsense", "-o", out}, 2, "--type"},
      {{"--type", "ean8", "--module-width", "abc", "-o", out}, 2, "--module-width"},
      {{"--type", "ean8", "--rows", "1.5", "-o", out}, 2, "--rows"},
      {{"--type", "ean8", "--bogus", "-o", out}, 2, "--bogus"},
      {{"--type", "ean8", "-o", out, "--bogus"}, 2, "unknown option --bogus"},
      {{"--type", "ean8", "-o", out, "--data"}, 2, "--data needs a value"},
      {{"--type", "ean8"}, 2, "-o"},
      {{"--type", "ean8", "-o", "/nonexistent-folder/x.tiff"}, 3, "/nonexistent-folder/x.tiff"},
  };
  for (const Case& c : cases) {
    RunResult run = Render(c.args);
    const std::string shown = c.args.join(' ').left(120).toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << ": " << run.err;
    EXPECT_FALSE(QFile::exists(out)) << shown;
    EXPECT_TRUE(run.out.empty()) << shown;
    ASSERT_FALSE(run.err.empty()) << shown;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
}

TEST(QuellmarkRender, HelpAndVersionGoToStandardOutputAndSucceed) {
  for (const char* option : {"--help", "-h", "--version"}) {
    // Nothing after them is looked at, and no output file is needed.
    RunResult run = Render({option, "--bogus"});
    EXPECT_EQ(run.exitCode, 0) << option;
    EXPECT_TRUE(run.err.empty()) << option << ": " << run.err;
    if (std::string(option) == "--version") {
      EXPECT_EQ(run.out, "quellmark-render " QUELLMARK_VERSION "\n");
    } else {
      EXPECT_NE(run.out.find("usage: quellmark-render"), std::string::npos);
      EXPECT_NE(run.out.find("exit status"), std::string::npos);
    }
  }
}

// The window cuts and replaces what does not fit, and shows it in the
// preview; the command line has no preview, so it refuses instead.
TEST(QuellmarkRender, RefusesDataThatWouldBeCutOrReplaced) {
  const std::string path = test::TempPath("limits.tiff");
  const QString out = QString::fromStdString(path);
  struct Case {
    QStringList args;
    const char* says;
  };
  const Case cases[] = {
      {{"--type", "code128", "--data", QString(100, 'A')}, "at most 99"},
      {{"--type", "code39", "--data", QString(150, '1')}, "150 bytes"},
      {{"--type", "code128", "--data", QString::fromUtf8("price \u03c0")}, "Windows-1252"},
      {{"--type", "code128", "--data", QString::fromUtf8("\U0001F600")},
       "holds \"\U0001F600\", which is not a Windows-1252 character"},
      {{"--type", "pdf417", "--data", QString::fromUtf8("\u65e5\u672c")}, "Windows-1252"},
      {{"--type", "datamatrix", "--data", QString::fromUtf8("\u0141odz")}, "Windows-1252"},
      {{"--type", "qrcode", "--data", QString::fromUtf8("\u0141odz")}, "Windows-1252"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    RunResult run = Render(QStringList(c.args) << "-o" << out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(QFile::exists(out));
  }
  // What Windows-1252 has, and exactly 99 bytes, are taken.
  for (const QString& data : {QString(99, 'A'), QString::fromUtf8("\u20ac\u00e9 ok")}) {
    RunResult run = Render({"--type", "pdf417", "--data", data, "-o", out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
  EXPECT_EQ(Render({"--type", "code128", "--data", QString(99, 'A'), "-o", out}).exitCode, 0);
  // A QR Code with its data in UTF-8 holds any character.
  RunResult utf8 = Render(
      {"--type", "qrcode", "--eci", "utf8", "--data", QString::fromUtf8("\u0141odz"), "-o", out});
  EXPECT_EQ(utf8.exitCode, 0) << utf8.err;
}

// No display is needed, whatever platform the environment names.
TEST(QuellmarkRender, DrawsWithoutADisplayWhateverThePlatformVariableSays) {
  const QString out = QString::fromStdString(test::TempPath("no-display.tiff"));
  for (const char* platform : {"xcb", "wayland", "offscreen"}) {
    SCOPED_TRACE(platform);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platform);
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    QFile::remove(out);
    RunResult run = Render({"--type", "ean8", "--data", "1234567", "-o", out}, env);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(QFile::exists(out));
  }
}

TEST(QuellmarkRender, MillimetresAreStoredAsThePagesStoreThem) {
  struct Case {
    double mm;
    int16_t stored;
  };
  const Case cases[] = {{0.29, 28}, {0.33, 33}, {0.5, 50}, {24, 2400}};
  for (const Case& c : cases) {
    SetDefaultSettings();
    CliRequest request;
    request.output = "unused.tiff";
    request.moduleWidthMm = c.mm;
    CliResult result = ApplyRequest(request);
    EXPECT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(linearSettings.moduleWidth, c.stored) << c.mm;
  }
}

struct Captured {
  int exitCode;
  QByteArray out;
  std::string err;
};

Captured RenderCaptured(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(QM_RENDER_PATH), args);
  process.waitForFinished(60000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput(), process.readAllStandardError().toStdString()};
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(QuellmarkRender, TheFormatFollowsTheExtensionUnlessFormatSaysOtherwise) {
  struct Case {
    const char* name;
    QStringList extra;
    const char* magic;
  };
  const Case cases[] = {
      {"a.tiff", {}, "II*"},
      {"a.TIF", {}, "II*"},
      {"a.png", {}, "\x89PNG"},
      {"a.svg", {}, "<?xml"},
      {"a.Pdf", {}, "%PDF-"},
      {"a.eps", {}, "%!PS-Adobe-3.0 EPSF-3.0"},
      {"b.svg", {"--format", "pdf"}, "%PDF-"},
      {"b.jpg", {"--format", "png"}, "\x89PNG"},
      {"b", {"--format", "EPS"}, "%!PS"},
      {"c.tiff", {"--bits", "1"}, "II*"},
      {"c.png", {"--bits", "1", "--resolution", "203"}, "\x89PNG"},
  };
  for (const Case& c : cases) {
    const QString path = QString::fromStdString(test::TempPath(c.name));
    QStringList args{"--type", "code128", "--data", "Quellmark", "-o", path};
    args += c.extra;
    Captured run = RenderCaptured(args);
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    EXPECT_TRUE(FileBytes(path).startsWith(c.magic)) << c.name;
    EXPECT_TRUE(run.out.isEmpty());
  }
  // 1 bit asked for is 1 bit in the file.
  TIFF* t = TIFFOpen(test::TempPath("c.tiff").c_str(), "r");
  ASSERT_NE(t, nullptr);
  uint16_t bits = 0, compression = 0;
  TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
  TIFFClose(t);
  EXPECT_EQ(bits, 1);
  EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
}

TEST(QuellmarkRender, DashWritesTheFileToStandardOutput) {
  for (const char* format : {"svg", "pdf", "eps", "png", "tiff"}) {
    const QString path = QString::fromStdString(test::TempPath(std::string("same.") + format));
    const QStringList symbol{"--type", "datamatrix", "--data", "Quellmark", "--text"};
    ASSERT_EQ(RenderCaptured(symbol + QStringList{"-o", path}).exitCode, 0);
    Captured run = RenderCaptured(symbol + QStringList{"--format", format, "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_EQ(run.out, FileBytes(path)) << format;
    EXPECT_FALSE(QFile::exists("-"));
  }
  // A standard output that takes nothing is a failure, with the system's
  // reason, never a success.
  QProcess full;
  full.setStandardOutputFile(QStringLiteral("/dev/full"));
  full.start(QStringLiteral(QM_RENDER_PATH),
             {"--type", "ean8", "--data", "1234567", "--format", "png", "-o", "-"});
  ASSERT_TRUE(full.waitForFinished(60000));
  EXPECT_EQ(full.exitCode(), 3);
  EXPECT_NE(full.readAllStandardError().indexOf("No space left on device"), -1);
}

TEST(QuellmarkRender, FormatRefusalsWriteNothing) {
  const QString out = QString::fromStdString(test::TempPath("refused-format"));
  struct Case {
    QStringList extra;
    int exit;  // 2 for a usage error, 1 for refused data
  };
  const Case cases[] = {
      {{"-o", out + ".jpg"}, 2},
      {{"-o", out}, 2},
      {{"-o", "-"}, 2},
      {{"--format", "gif", "-o", out + ".png"}, 2},
      {{"--bits", "1", "-o", out + ".svg"}, 2},
      {{"--bits", "1", "--format", "pdf", "-o", "-"}, 2},
      {{"--bits", "8", "-o", out + ".png"}, 2},
      {{"--batch", out + ".csv", "--format", "gif"}, 2},
      {{"--batch", out + ".csv", "--bits", "8"}, 2},
      {{"--format", "svg", "--data", "12a", "-o", "-"}, 1},
      {{"--data", "12a", "-o", out + ".pdf"}, 1},
  };
  for (const Case& c : cases) {
    Captured run = RenderCaptured(QStringList{"--type", "ean8", "--data", "1234567"} + c.extra);
    EXPECT_EQ(run.exitCode, c.exit) << c.extra.join(' ').toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    for (const char* ext : {"", ".jpg", ".png", ".svg", ".pdf"})
      EXPECT_FALSE(QFile::exists(out + ext));
  }
  Captured help = RenderCaptured({"--help"});
  EXPECT_TRUE(
      help.out.contains("SVG, PDF and\n                         EPS are drawn resolution-free"));
}

}  // namespace
}  // namespace qm
