// SPDX-License-Identifier: Apache-2.0
// Printing through QPrinter into PDF files, read back with poppler's tools:
// one page named Quellmark, the symbol at its nominal size in the corner of
// the printable area, text as large as in the exports.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <cmath>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text_codec.h"
#include "output/print_symbol.h"
#include "output/symbol_bitmap.h"
#include "tests/support/images.h"
#include "tests/support/qt_bitmap.h"

namespace qm {
namespace {

constexpr double kMmPerInch = 25.4;

// Output of a poppler tool, or an empty string when it did not run.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's only page rasterised at `dpi` without smoothing, in grey.
QImage RasterizePdf(const std::string& pdf, int dpi) {
  const QString base = QString::fromStdString(pdf) + QStringLiteral("-page");
  Run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
       QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
       QStringLiteral("no"), QStringLiteral("-singlefile"), QString::fromStdString(pdf), base});
  return QImage(base + QStringLiteral(".png"));
}

// One "Key: value" line of pdfinfo.
QString PdfInfo(const std::string& pdf, const QString& key) {
  const QString info = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  QRegularExpression line(QStringLiteral("^") + key + QStringLiteral(":\\s*(.*)$"),
                          QRegularExpression::MultilineOption);
  auto match = line.match(info);
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The smallest rectangle holding every dark pixel.
QRect DarkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (test::IsDark(image, x, y)) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    linearSettings.codeType = kDataMatrix;
    StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, u"123456");
  }
  void TearDown() override {
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    SetDefaultSettings();
  }

  // A PDF printer at `dpi` on a square page of `side` mm with 6 mm margins.
  static void SetUpPdf(QPrinter& printer, const std::string& path, int dpi, double side = 40) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QSizeF(side, side), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
  }
};

TEST_F(Printing, OnePageNamedQuellmarkWithNominalModulesWhateverTheLastExport) {
  struct Case {
    int lastExportDpi;
    int printerDpi;
  };
  const Case cases[] = {{300, 1200}, {96, 600}, {1200, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "export " << c.lastExportDpi << ", printer " << c.printerDpi);
    ASSERT_FALSE(test::RenderBitmap(c.lastExportDpi).image.isNull());
    ASSERT_EQ(renderDpi, c.lastExportDpi);

    const std::string pdf = test::TempPath("print-" + std::to_string(c.printerDpi) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf, c.printerDpi);
    ASSERT_EQ(PrintSymbolOn(printer), "");
    EXPECT_EQ(printer.docName(), QStringLiteral("Quellmark"));
    EXPECT_EQ(renderDpi, c.lastExportDpi);  // put back for the next output

    ASSERT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"))
        << "pdfinfo (poppler-utils, tools/install-deps) must be installed";
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Quellmark"));

    // At the printer's own resolution a printer dot is a pixel.
    const QImage page = RasterizePdf(pdf, c.printerDpi);
    ASSERT_FALSE(page.isNull());
    const double dotsPerMm = c.printerDpi / kMmPerInch;
    const QRect bounds = DarkBounds(page);
    // Top left corner of the printable area: 6 mm in from both edges.
    EXPECT_NEAR(bounds.left(), 6 * dotsPerMm, 1.0);
    EXPECT_NEAR(bounds.top(), 6 * dotsPerMm, 1.0);
    // 10 x 10 modules of 0.50 mm.
    EXPECT_NEAR(bounds.width(), 5 * dotsPerMm, 1.0);
    EXPECT_NEAR(bounds.height(), 5 * dotsPerMm, 1.0);

    // The top row of the finder alternates dark and light modules: every
    // edge lies a whole number of 0.50 mm modules from the first.
    const int y = bounds.top() + 1;
    std::vector<int> edges;
    for (int x = bounds.left() + 1; x <= bounds.right(); ++x) {
      if (test::IsDark(page, x, y) != test::IsDark(page, x - 1, y)) edges.push_back(x);
    }
    ASSERT_EQ(edges.size(), 9u);
    for (size_t k = 0; k < edges.size(); ++k) {
      EXPECT_NEAR(edges[k] - bounds.left(), (k + 1) * 0.5 * dotsPerMm, 1.0) << "edge " << k;
    }
  }
}

TEST_F(Printing, TextHasTheSizeItHasInTheExports) {
  // Large modules, so that the text stays on one line in either output.
  dataMatrixSettings.moduleSize = 200;
  dataMatrixSettings.showText = 1;
  dataMatrixSettings.fontSize = 12;
  const QImage exported = test::RenderBitmap(300).image;
  ASSERT_FALSE(exported.isNull());
  const QRect wanted = DarkBounds(exported);

  const std::string pdf = test::TempPath("print-text.pdf");
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(printer, pdf, 1200, 100);
  ASSERT_EQ(PrintSymbolOn(printer), "");
  // Both at 300 dpi: the printed symbol with its text covers the same area.
  const QRect printed = DarkBounds(RasterizePdf(pdf, 300));
  ASSERT_GT(wanted.height(), wanted.width() + 40);  // the text adds real height
  EXPECT_NEAR(printed.width(), wanted.width(), 3);
  EXPECT_NEAR(printed.height(), wanted.height(), 3);
}

TEST_F(Printing, NothingToDrawStartsNoJob) {
  ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
  StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, u"");
  renderDpi = 96;
  const std::string pdf = test::TempPath("print-nothing.pdf");
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(printer, pdf, 600);
  EXPECT_EQ(PrintSymbolOn(printer),
            "There is no Data Matrix symbol to print: there is no data to encode.");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
  EXPECT_EQ(renderDpi, 96);
}

}  // namespace
}  // namespace qm
