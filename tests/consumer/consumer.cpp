// SPDX-License-Identifier: Apache-2.0
// A program outside Quellmark's tree that links the installed libquellmark
// and nothing of Qt: two threads at once draw an EAN-13 with its digits
// into memory and zxing-cpp reads them; a Data Matrix is saved as a PNG
// file; refused data is reported and writes nothing. Exit status 0 when
// everything holds.
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>
#include <quellmark/quellmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

int failures = 0;

void Expect(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "consumer: %s\n", what.c_str());
    ++failures;
  }
}

// The image as zxing-cpp reads it (the library's images have a white
// margin already).
std::string Decode(const quellmark::Image& image, ZXing::BarcodeFormat format) {
  ZXing::ImageView view(image.rgb.data(), image.width, image.height, ZXing::ImageFormat::RGB);
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  hints.setTryHarder(true);
  ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return "(not read)";
  const ZXing::ByteArray& bytes = result.bytes();
  return std::string(bytes.begin(), bytes.end());
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  Expect(std::string(quellmark::Version()) == QUELLMARK_VERSION,
         "library and header versions differ");

  quellmark::Symbol ean;
  Expect(static_cast<bool>(ean.SetSymbology(quellmark::Symbology::kEan13)),
         "ean13 is not a symbology");
  ean.SetData("590123412345");
  Expect(static_cast<bool>(ean.SetOption("module-width", "0.33")), "module-width refused");

  // The digits under the bars need fonts; two threads draw at once.
  std::vector<quellmark::Image> images(2);
  std::vector<quellmark::Result> results(2);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < images.size(); ++i) {
    threads.emplace_back([&, i] { results[i] = ean.RenderImage(600, images[i]); });
  }
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < images.size(); ++i) {
    Expect(static_cast<bool>(results[i]), "EAN-13 not drawn: " + results[i].message);
    const std::string text = Decode(images[i], ZXing::BarcodeFormat::EAN13);
    Expect(text == "5901234123457", "EAN-13 read as " + text);
  }
  Expect(images[0].rgb == images[1].rgb, "two threads drew different images");

  quellmark::Symbol matrix;
  Expect(static_cast<bool>(matrix.SetSymbology(14)), "14 is not a symbology");
  matrix.SetData("Quellmark library, Data Matrix 0123456789");
  matrix.SetModuleSize(0.5);
  const std::string matrixPath = folder + "/datamatrix.png";
  quellmark::Result saved = matrix.Save(matrixPath, 300);
  Expect(static_cast<bool>(saved), "Data Matrix not saved: " + saved.message);
  Expect(FileExists(matrixPath), "no Data Matrix file");
  quellmark::Image matrixImage;
  Expect(static_cast<bool>(matrix.RenderImage(300, matrixImage)), "Data Matrix not drawn");
  const std::string matrixText = Decode(matrixImage, ZXing::BarcodeFormat::DataMatrix);
  Expect(matrixText == "Quellmark library, Data Matrix 0123456789",
         "Data Matrix read as " + matrixText);

  // Refused data says why and writes nothing; a bad option is told apart.
  ean.SetData("59012341234x");
  const std::string refusedPath = folder + "/refused.png";
  quellmark::Result refused = ean.Save(refusedPath, 600);
  Expect(refused.status == quellmark::Status::kRefused, "a letter in an EAN-13 was not refused");
  Expect(refused.message.find("EAN-13") != std::string::npos, "refusal says: " + refused.message);
  Expect(!FileExists(refusedPath), "a refused symbol left a file");
  Expect(ean.SetOption("module-width", "wide").status == quellmark::Status::kBadOption,
         "a module width that is not a number was taken");
  Expect(ean.Save(folder + "/x.tiff", 300).status == quellmark::Status::kRefused,
         "refused data saved as TIFF");
  return failures == 0 ? 0 : 1;
}
