// A program outside Quellmark's tree that links the installed libquellmark:
// it saves an EAN-13 and a Data Matrix as PNG files, reads them back and
// has zxing-cpp decode them, and checks that refused data is reported and
// writes nothing. Exit status 0 when everything holds.
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>
#include <quellmark/quellmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Expect(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "consumer: %s\n", what.c_str());
    ++failures;
  }
}

// The PNG as zxing-cpp reads it, with white space around it for the reader.
std::string Decode(const std::string& path, ZXing::BarcodeFormat format) {
  QImage image(QString::fromStdString(path));
  if (image.isNull()) return "(no image)";
  QImage padded(image.width() + 40, image.height() + 40, QImage::Format_Grayscale8);
  padded.fill(255);
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < grey.height(); ++y) {
    std::copy_n(grey.constScanLine(y), grey.width(), padded.scanLine(y + 20) + 20);
  }
  ZXing::ImageView view(padded.constBits(), padded.width(), padded.height(),
                        ZXing::ImageFormat::Lum, static_cast<int>(padded.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  hints.setTryHarder(true);
  ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return "(not read)";
  const ZXing::ByteArray& bytes = result.bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer FOLDER\n");
    return 2;
  }
  QGuiApplication app(argc, argv);  // the EAN's digits need fonts
  const std::string folder = argv[1];
  Expect(std::string(quellmark::Version()) == QUELLMARK_VERSION,
         "library and header versions differ");

  quellmark::Symbol ean;
  Expect(static_cast<bool>(ean.SetSymbology("ean13")), "ean13 is not a symbology");
  ean.SetData("590123412345");
  Expect(static_cast<bool>(ean.SetOption("module-width", "0.33")), "module-width refused");
  const std::string eanPath = folder + "/ean13.png";
  quellmark::Result saved = ean.Save(eanPath, 600);
  Expect(static_cast<bool>(saved), "EAN-13 not saved: " + saved.message);
  const std::string eanText = Decode(eanPath, ZXing::BarcodeFormat::EAN13);
  Expect(eanText == "5901234123457", "EAN-13 read as " + eanText);

  quellmark::Symbol matrix;
  Expect(static_cast<bool>(matrix.SetSymbology(14)), "14 is not a symbology");
  matrix.SetData("Quellmark library, Data Matrix 0123456789");
  matrix.SetModuleSize(0.5);
  const std::string matrixPath = folder + "/datamatrix.png";
  saved = matrix.Save(matrixPath, 300);
  Expect(static_cast<bool>(saved), "Data Matrix not saved: " + saved.message);
  const std::string matrixText = Decode(matrixPath, ZXing::BarcodeFormat::DataMatrix);
  Expect(matrixText == "Quellmark library, Data Matrix 0123456789",
         "Data Matrix read as " + matrixText);

  // Refused data says why and writes nothing; a bad option is told apart.
  ean.SetData("59012341234x");
  const std::string refusedPath = folder + "/refused.png";
  quellmark::Result refused = ean.Save(refusedPath, 600);
  Expect(refused.status == quellmark::Status::kRefused, "a letter in an EAN-13 was not refused");
  Expect(refused.message.find("EAN-13") != std::string::npos, "refusal says: " + refused.message);
  Expect(!QImage(QString::fromStdString(refusedPath)).width(), "a refused symbol left a file");
  Expect(ean.SetOption("module-width", "wide").status == quellmark::Status::kBadOption,
         "a module width that is not a number was taken");
  Expect(ean.Save(folder + "/x.tiff", 300).status == quellmark::Status::kRefused,
         "refused data saved as TIFF");
  return failures == 0 ? 0 : 1;
}
