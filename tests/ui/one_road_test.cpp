// SPDX-License-Identifier: Apache-2.0
// One road for every output: for every symbology, file format, depth and
// text setting, quellmark-render, one line of a batch and the library give
// the same bytes, and the window's clipboard image has the pixels of the
// library's image.
#include <gtest/gtest.h>
#include <quellmark/quellmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/symbology.h"
#include "core/text_codec.h"
#include "output/clipboard.h"
#include "tests/support/good_data.h"
#include "tests/support/select.h"

namespace qm {
namespace {

// Draws every symbology in each listed format and depth, with text on and off where it has any,
// and demands the same bytes from three routes. Two batch runs, one for each depth, first fill a
// temporary folder with files whose names start with "batch-". The main loop then renders the same
// symbol through the library and through a single quellmark-render run, and compares both files
// with the library's string. For families that have a page in the window, it also fills the
// process-wide settings records and compares the clipboard image as pixels.
struct Output {
  const char* format;
  int bits;
};
// TIFF and PNG come at both depths and the vector formats at 24 alone, which makes seven outputs
// for each text setting of a symbology.
constexpr Output kOutputs[] = {{"tiff", 24}, {"tiff", 1}, {"png", 24}, {"png", 1},
                               {"svg", 24},  {"pdf", 24}, {"eps", 24}};
// Only the library and clipboard calls are given this value. The command lines name no resolution,
// so equal bytes rely on quellmark-render settling on 300 by itself.
constexpr int kDpi = 300;

std::string ReadBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder becomes the child's working directory, so arguments and CSV cells can name files
// without a path. A crash gives -1, which a check for exit code 0 cannot take for success.
int RunRender(const QStringList& args, const QString& folder, std::string* err = nullptr) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(QM_RENDER_PATH), args);
  process.waitForFinished(120000);
  if (err != nullptr) *err = process.readAllStandardError().toStdString();
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Depth and text setting are part of the name because the same format is written several times
// into one folder. The extension matters too: the single runs pass no format option, only this
// name.
QString Name(const Symbology& s, const Output& o, bool text) {
  return QStringLiteral("%1-%2-%3.%4")
      .arg(QString::fromUtf8(s.name.data(), static_cast<int>(s.name.size())))
      .arg(o.bits)
      .arg(text ? "text" : "bare")
      .arg(o.format);
}

// A CSV cell, quoted when it must be.
std::string Cell(const std::string& value) {
  // A value such as a"b,c becomes "a""b,c", while one without comma, quote or line feed goes out
  // unchanged.
  if (value.find_first_of(",\"\n") == std::string::npos) return value;
  std::string out = "\"";
  for (char c : value) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// MaxiCode draws no text, and takes no text option.
bool HasText(const Symbology& s) { return s.family != SymbolFamily::kMaxiCode; }

TEST(OneRoad, EveryOutputGivesTheSameBytesForTheSameSettings) {
  QTemporaryDir dir;
  // The batch: one line a symbol, format and text setting; the depth is the
  // run's, so one batch for each.
  std::map<int, std::string> batches;
  for (int bits : {24, 1}) batches[bits] = "type,data,addon,text,output\n";
  for (const Symbology& s : kSymbologies) {
    for (const Output& o : kOutputs) {
      // --bits 1 is the run's: the 24-bit batch holds only 24-bit lines.
      for (bool text : {false, true}) {
        if (text && !HasText(s)) continue;
        batches[o.bits] += std::string(s.name) + "," + Cell(test::GoodData(s.code)) + "," +
                           test::GoodAddOn(s.code) + "," +
                           (!HasText(s) ? ""
                            : text      ? "yes"
                                        : "no") +
                           ",batch-" + Name(s, o, text).toStdString() + "\n";
      }
    }
  }
  for (auto& [bits, csv] : batches) {
    const QString list = QStringLiteral("batch-%1.csv").arg(bits);
    // The stream is a temporary, so the list is flushed and closed at the end of this statement,
    // before the child process opens it.
    std::ofstream(dir.filePath(list).toStdString()) << csv;
    std::string err;
    QStringList args{"--batch", list, "-q"};
    if (bits == 1)
      args << "--bits"
           << "1";
    EXPECT_EQ(RunRender(args, dir.path(), &err), 0) << err;
  }

  int compared = 0;
  for (const Symbology& s : kSymbologies) {
    SCOPED_TRACE(std::string(s.name));
    for (bool text : {false, true}) {
      if (text && !HasText(s)) continue;
      quellmark::Symbol symbol;
      ASSERT_TRUE(symbol.SetSymbology(s.code));
      symbol.SetData(test::GoodData(s.code));
      if (*test::GoodAddOn(s.code) != '\0') {
        ASSERT_TRUE(symbol.SetAddOn(test::GoodAddOn(s.code)));
      }
      if (HasText(s)) {
        ASSERT_TRUE(symbol.SetOption("text", text ? "yes" : "no"));
      }
      for (const Output& o : kOutputs) {
        SCOPED_TRACE(std::string(o.format) + " " + std::to_string(o.bits) + (text ? " text" : ""));
        std::string library;
        const quellmark::Result made = symbol.RenderFile(o.format, kDpi, library, o.bits);
        ASSERT_TRUE(made) << made.message;
        const QString file = Name(s, o, text);
        QStringList args{
            "--type", QString::fromUtf8(s.name.data(), static_cast<int>(s.name.size())),
            "--data", QString::fromUtf8(test::GoodData(s.code)),
            "--bits", QString::number(o.bits),
            "-o",     file};
        if (*test::GoodAddOn(s.code) != '\0') args << "--addon" << test::GoodAddOn(s.code);
        if (HasText(s)) args << (text ? "--text" : "--no-text");
        std::string err;
        ASSERT_EQ(RunRender(args, dir.path(), &err), 0) << err;
        // Comparing to a bool keeps a mismatch from printing whole binary files into the test log.
        EXPECT_TRUE(ReadBytes(dir.filePath(file)) == library) << "quellmark-render";
        EXPECT_TRUE(ReadBytes(dir.filePath("batch-" + file)) == library) << "the batch line";
        ++compared;
      }

      // The window's clipboard image: the library's image, pixel for pixel.
      test::SelectSymbol(s.code, FromAnsi(test::GoodData(s.code)),
                         FromAnsi(test::GoodAddOn(s.code)));
      linearSettings.showText = text ? 1 : 0;
      // All the records get the same value, so whichever one the selected family draws from has
      // the right text setting.
      pdf417Settings.showText = dataMatrixSettings.showText = qrCodeSettings.showText =
          linearSettings.showText;
      if (s.family != SymbolFamily::kLinear && s.family != SymbolFamily::kPdf417 &&
          s.family != SymbolFamily::kDataMatrix && s.family != SymbolFamily::kQrCode) {
        continue;  // the window has no page for these yet; the records are process-wide
      }
      ASSERT_EQ(CopySymbolToClipboard(kDpi), "");
      const QImage board =
          QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888);
      quellmark::Image image;
      ASSERT_TRUE(symbol.RenderImage(kDpi, image));
      ASSERT_EQ(board.width(), image.width);
      ASSERT_EQ(board.height(), image.height);
      bool same = true;
      for (int y = 0; y < board.height() && same; ++y) {
        // Rows are compared one at a time because QImage pads each to a multiple of four bytes,
        // while image.rgb is packed. At a width of 94, a row holds 282 bytes but takes 284 in the
        // QImage.
        same = std::equal(board.constScanLine(y), board.constScanLine(y) + 3 * board.width(),
                          image.rgb.begin() + static_cast<std::ptrdiff_t>(3 * y * image.width));
      }
      EXPECT_TRUE(same) << "the clipboard image";
    }
  }
  // Guards against passing with outputs skipped. Each symbology counts twice, bare and with text,
  // except the one without text: 10 symbologies would give 19 * 7 = 133.
  EXPECT_EQ(compared, (2 * kSymbologyCount - 1) * static_cast<int>(std::size(kOutputs)));
}

}  // namespace
}  // namespace qm
