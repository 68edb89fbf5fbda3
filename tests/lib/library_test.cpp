// SPDX-License-Identifier: Apache-2.0
// The public API of libquellmark, through the shared library itself.
#include <gtest/gtest.h>
#include <quellmark/quellmark.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// A caller's canvas that paints the fills into an image, as a program with
// its own drawing library would; text is not expected.
class ImageCanvas : public quellmark::Canvas {
 public:
  // The painter stays open on the image as long as the canvas lives, so the image is read back
  // only after the canvas is gone.
  explicit ImageCanvas(QImage& image) : painter_(&image) {}
  // No antialiasing hint is set on the painter, so a fill covers whole pixels and the drawing can
  // equal the library's own image exactly.
  void FillRectangle(float x, float y, float width, float height) override {
    painter_.fillRect(QRectF(x, y, width, height), Qt::black);
  }
  void MeasureText(std::string_view, std::string_view, float, float, int, float& width,
                   float& height) override {
    // Asking for the size of a text counts as well as drawing one.
    ++texts;
    width = height = 0;
  }
  void DrawText(std::string_view, std::string_view, float, float, float, float, float,
                int) override {
    ++texts;
  }
  int texts = 0;

 private:
  QPainter painter_;
};

// Wraps the packed RGB bytes as a QImage. The stride is passed because QImage otherwise expects
// rows padded to 4 bytes: for a width of 101 pixels that would be 304 bytes, not 303. The wrapper
// does not own the bytes, so the deep copy is what may outlive the Image.
QImage AsQImage(const quellmark::Image& image) {
  QImage q(image.rgb.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888);
  return q.copy();
}

TEST(Library, DrawOnTheCallersCanvasMatchesTheImageOfEverySymbologyFamily) {
  struct Case {
    const char* type;
    const char* data;
  };
  const Case cases[] = {{"code128", "Quellmark 128"},
                        {"pdf417", "PDF417 from the library"},
                        {"datamatrix", "Data Matrix"}};
  for (const Case& c : cases) {
    quellmark::Symbol symbol;
    ASSERT_TRUE(symbol.SetSymbology(c.type));
    symbol.SetData(c.data);
    symbol.SetShowText(false);
    quellmark::Image image;
    quellmark::Result r = symbol.RenderImage(300, image);
    ASSERT_TRUE(r) << c.type << ": " << r.message;
    // Three bytes a pixel with no padding between rows, which is what AsQImage takes for its
    // stride.
    ASSERT_EQ(image.rgb.size(), size_t(image.width) * image.height * 3);

    // The image has a 1 mm margin: 12 pixels at 300 dpi.
    QImage drawn(image.width, image.height, QImage::Format_RGB888);
    // A new QImage has uninitialised pixels and the canvas paints only black, so the white ground
    // has to be there first.
    drawn.fill(Qt::white);
    int width = 0, height = 0;
    {
      // The block ends the canvas, and with it the painter, before the drawing is compared.
      ImageCanvas canvas(drawn);
      // Draw starts where the margin of the image ends: 1 mm is 300 / 25.4 = 11.8 dots, rounded to
      // 12.
      r = symbol.Draw(canvas, 12, 12, 300, &width, &height);
      ASSERT_TRUE(r) << r.message;
      EXPECT_EQ(canvas.texts, 0);
    }
    // The size Draw reports has no margins, so the image is larger by 12 pixels on either side.
    EXPECT_EQ(width + 24, image.width) << c.type;
    EXPECT_EQ(height + 24, image.height) << c.type;
    EXPECT_EQ(drawn, AsQImage(image)) << c.type;
  }
}

// One Symbol goes through all the failures in turn. An unknown name or value gives kBadOption,
// data the type cannot encode gives kRefused, and a file that cannot be written gives kFileError.
// A failed call has to leave the symbol usable for the steps after it.
TEST(Library, RefusalsAndBadOptionsAreToldApart) {
  quellmark::Symbol symbol;
  EXPECT_EQ(symbol.SetSymbology("nonsense").status, quellmark::Status::kBadOption);
  // Taken from the list itself, so it stays one past the end when types are added.
  const int pastTheLast = quellmark::Symbologies().back().number + 1;
  EXPECT_EQ(symbol.SetSymbology(pastTheLast).status, quellmark::Status::kBadOption);
  EXPECT_EQ(symbol.SetSymbology(-1).status, quellmark::Status::kBadOption);
  EXPECT_EQ(symbol.symbology(), 0) << "a refused choice keeps the symbology";
  EXPECT_EQ(symbol.SetOption("rows", "many").status, quellmark::Status::kBadOption);
  EXPECT_EQ(symbol.SetOption("output", "x.tiff").status, quellmark::Status::kBadOption);
  EXPECT_TRUE(symbol.SetOption("no-text", "yes"));
  EXPECT_TRUE(symbol.Check(300)) << "EAN-8 of the start data";
  EXPECT_EQ(symbol.Check(0).status, quellmark::Status::kBadOption);

  ASSERT_TRUE(symbol.SetSymbology("upca"));
  // UPC-A needs 11 digits, or 12 with the check digit, so five are refused.
  symbol.SetData("12345");
  quellmark::Result r = symbol.Check(300);
  EXPECT_EQ(r.status, quellmark::Status::kRefused);
  EXPECT_NE(r.message.find("UPC-A"), std::string::npos) << r.message;
  quellmark::Image image;
  EXPECT_EQ(symbol.RenderImage(300, image).status, quellmark::Status::kRefused);
  // The folder does not exist either, yet the data is what is reported: the symbol is checked
  // before the file is tried.
  EXPECT_EQ(symbol.Save("/nonexistent-folder/x.png", 300).status, quellmark::Status::kRefused);
  // Eleven digits are enough without the check digit, so Save now gets as far as the file.
  symbol.SetData("03600029145");
  EXPECT_EQ(symbol.Save("/nonexistent-folder/x.png", 300).status, quellmark::Status::kFileError);
  EXPECT_EQ(symbol.Save("label.gif", 300).status, quellmark::Status::kBadOption);

  // The list is numbered from 0 in order, and every name selects its number.
  for (const quellmark::SymbologyInfo& info : quellmark::Symbologies()) {
    ASSERT_TRUE(symbol.SetSymbology(info.name)) << info.name;
    EXPECT_EQ(symbol.symbology(), info.number) << info.name;
    EXPECT_FALSE(info.label.empty());
  }
  // Fixes one position in the list, since a type inserted before it would shift the numbers
  // callers pass.
  EXPECT_EQ(quellmark::Symbologies()[14].label, "Data Matrix");
}

TEST(Library, SaveWritesTheFormatTheExtensionNames) {
  quellmark::Symbol symbol;
  ASSERT_TRUE(symbol.SetSymbology("datamatrix"));
  symbol.SetData("every format");
  struct Case {
    const char* name;
    int bits;
    // A std::string with an explicit length, because the TIFF signature ends in a zero byte that a
    // plain C string would lose.
    std::string magic;
  };
  const Case cases[] = {
      {"a.tiff", 24, std::string("II*\0", 4)},
      {"b.TIF", 1, std::string("II*\0", 4)},
      {"c.png", 24, "\x89PNG"},
      {"d.png", 1, "\x89PNG"},
      {"e.svg", 24, "<?xml"},
      {"f.pdf", 24, "%PDF"},
      {"g.eps", 24, "%!PS-Adobe"},
  };
  const std::string folder = ::testing::TempDir();
  for (const Case& c : cases) {
    const std::string path = folder + "/" + c.name;
    quellmark::Result r = symbol.Save(path, 300, c.bits);
    ASSERT_TRUE(r) << c.name << ": " << r.message;
    // Reads just as many bytes as the signature has, 4 for PNG and 10 for EPS, so the two strings
    // compare whole.
    std::string head(c.magic.size(), '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
    std::fclose(f);
    EXPECT_EQ(head, c.magic) << c.name;
    std::remove(path.c_str());
  }
  // A format named wins over the extension.
  const std::string named = folder + "/named.svg";
  // The second argument is a string here, which selects the overload that takes a format; the file
  // called .svg must then start as a PNG.
  ASSERT_TRUE(symbol.Save(named, "png", 300));
  std::string head(4, '\0');
  std::FILE* f = std::fopen(named.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
  std::fclose(f);
  EXPECT_EQ(head, "\x89PNG");
  std::remove(named.c_str());
  EXPECT_EQ(symbol.Save(named, "gif", 300).status, quellmark::Status::kBadOption);

  std::string bytes;
  EXPECT_EQ(symbol.RenderFile("svg", 300, bytes, 1).status, quellmark::Status::kBadOption);
  EXPECT_EQ(symbol.RenderFile("png", 300, bytes, 8).status, quellmark::Status::kBadOption);
  EXPECT_EQ(symbol.RenderFile("gif", 300, bytes).status, quellmark::Status::kBadOption);
  // The same string went through three refused calls, so none of them may have left output in it.
  EXPECT_TRUE(bytes.empty());
}

// The options of the output (margins, dots, ink spread) change the symbol
// drawn, as on the command line.
TEST(Library, OutputOptionsChangeTheImage) {
  quellmark::Symbol plain;
  ASSERT_TRUE(plain.SetSymbology("ean13"));
  plain.SetData("590123412345");
  plain.SetShowText(false);
  // At 300 dpi this is 0.33 / 25.4 * 300 = 3.9 dots, not a whole number, which leaves snap-to-dots
  // something to change.
  ASSERT_TRUE(plain.SetOption("module-width", "0.33"));
  quellmark::Image before;
  ASSERT_TRUE(plain.RenderImage(300, before));
  struct Case {
    const char* option;
    const char* value;
    bool wider;  // the image grows, or else keeps its size with other pixels
  };
  const Case cases[] = {{"quiet-zones", "yes", true},
                        {"snap-to-dots", "yes", true},
                        {"bar-width-reduction", "40", false},
                        {"bar-width-reduction", "1dots", false}};
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so the options do not add up from one case to the next.
    quellmark::Symbol symbol = plain;
    ASSERT_TRUE(symbol.SetOption(c.option, c.value)) << c.option;
    quellmark::Image after;
    ASSERT_TRUE(symbol.RenderImage(300, after)) << c.option;
    if (c.wider) {
      EXPECT_GT(after.width, before.width) << c.option;
    } else {
      // Thinner bars keep their places, so only the pixels may differ and not the width.
      EXPECT_EQ(after.width, before.width) << c.option;
      EXPECT_NE(after.rgb, before.rgb) << c.option << " " << c.value;
    }
  }
}

TEST(Library, CheckTellsWhatTheFileWouldRefuse) {
  // Data that would be cut on its way in is refused, not a bad option.
  quellmark::Symbol text;
  ASSERT_TRUE(text.SetSymbology("code128"));
  // One character more than the 99 that the message names.
  text.SetData(std::string(100, 'A'));
  quellmark::Result r = text.Check(300);
  EXPECT_EQ(r.status, quellmark::Status::kRefused);
  EXPECT_NE(r.message.find("at most 99"), std::string::npos) << r.message;
  std::string bytes;
  EXPECT_EQ(text.RenderFile("svg", 300, bytes).status, quellmark::Status::kRefused);

  // An image too large at the resolution is refused for the image formats
  // only: vector files are drawn without one.
  quellmark::Symbol large;
  // With the start symbology, EAN-8 of 67 modules, 30 mm a module at 2400 dpi makes some 190 000
  // pixels across. At 72 dpi it is about 5 700, which is why the PNG check further down passes.
  ASSERT_TRUE(large.SetOption("module-width", "30"));
  // Without a format, Check does not apply the limit on image size.
  EXPECT_TRUE(large.Check(2400));
  for (const char* format : {"tiff", "png"}) {
    r = large.Check(format, 2400);
    EXPECT_EQ(r.status, quellmark::Status::kRefused) << format;
    EXPECT_NE(r.message.find("too large"), std::string::npos) << r.message;
  }
  for (const char* format : {"svg", "pdf", "eps"}) EXPECT_TRUE(large.Check(format, 2400)) << format;
  EXPECT_TRUE(large.Check("png", 72));
  EXPECT_EQ(large.Check("gif", 300).status, quellmark::Status::kBadOption);
}

TEST(Library, SymbolsAreIndependentAcrossCopiesAndThreads) {
  quellmark::Symbol a;
  ASSERT_TRUE(a.SetSymbology("datamatrix"));
  a.SetData("first");
  // Copied before the data changes: if the two shared their data, both would come out with the
  // same width below.
  quellmark::Symbol b = a;
  b.SetData("the second symbol, a larger one");
  quellmark::Image alone[2];
  ASSERT_TRUE(a.RenderImage(200, alone[0]));
  ASSERT_TRUE(b.RenderImage(200, alone[1]));
  EXPECT_LT(alone[0].width, alone[1].width) << "the copy shares the data of the original";

  // Drawn at once on several threads, each gives what it gives alone.
  std::vector<quellmark::Image> images(8);
  std::vector<quellmark::Result> results(images.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < images.size(); ++i) {
    // The index is captured by value because the loop goes on changing it. Symbols a and b are
    // captured by reference, so four threads render from the same object at once.
    threads.emplace_back([&, i] { results[i] = (i % 2 ? b : a).RenderImage(200, images[i]); });
  }
  // The results may be read only after every thread has been joined.
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < images.size(); ++i) {
    EXPECT_TRUE(results[i]) << results[i].message;
    EXPECT_EQ(images[i].rgb, alone[i % 2].rgb) << i;
  }
}

}  // namespace

namespace {

TEST(Library, AMovedFromSymbolIsAssignableAndUsable) {
  quellmark::Symbol a;
  ASSERT_TRUE(a.SetSymbology(quellmark::Symbology::kCode128));
  a.SetData("moved");
  quellmark::Symbol b = std::move(a);
  EXPECT_EQ(b.symbology(), 7);
  // The moved-from Symbol has the start values again, and can take a copy.
  EXPECT_EQ(a.symbology(), 0);  // NOLINT(bugprone-use-after-move): the point of the test
  std::string bytes;
  // The start values include data that can be encoded, so the moved-from symbol renders without
  // any setter being called.
  EXPECT_TRUE(a.RenderFile(quellmark::Format::kSvg, 300, bytes));
  a = b;
  std::string fromA;
  std::string fromB;
  ASSERT_TRUE(a.RenderFile("svg", 300, fromA));
  ASSERT_TRUE(b.RenderFile("svg", 300, fromB));
  EXPECT_EQ(fromA, fromB);
  quellmark::Symbol c;
  // Move assignment this time, where the first move was a construction; the source has to be reset
  // in the same way.
  c = std::move(b);
  // Seven digits suit EAN-8, the symbology of the start values, so the check passes only if the
  // move also reset the type.
  b.SetData("7654321");  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(b.Check(300));
}

TEST(Library, TypedFormsMatchTheNamedOnes) {
  struct Case {
    quellmark::Symbology symbology;
    const char* name;
    quellmark::Format format;
    const char* formatName;
  };
  // All four types accept the twelve digits used below; EAN-13 adds its check digit to them.
  const Case cases[] = {
      {quellmark::Symbology::kEan13, "ean13", quellmark::Format::kPng, "png"},
      {quellmark::Symbology::kQrCode, "qrcode", quellmark::Format::kSvg, "svg"},
      {quellmark::Symbology::kDataMatrix, "datamatrix", quellmark::Format::kTiff, "tiff"},
      {quellmark::Symbology::kPdf417, "pdf417", quellmark::Format::kEps, "eps"},
  };
  for (const Case& c : cases) {
    quellmark::Symbol typed;
    quellmark::Symbol named;
    ASSERT_TRUE(typed.SetSymbology(c.symbology));
    ASSERT_TRUE(named.SetSymbology(c.name));
    EXPECT_EQ(typed.symbology(), named.symbology()) << c.name;
    typed.SetData("590123412345");
    named.SetData("590123412345");
    std::string a;
    std::string b;
    ASSERT_TRUE(typed.RenderFile(c.format, 300, a)) << c.name;
    ASSERT_TRUE(named.RenderFile(c.formatName, 300, b)) << c.name;
    EXPECT_EQ(a, b) << c.name;
    EXPECT_STREQ(quellmark::FormatName(c.format), c.formatName);
  }
}

}  // namespace

namespace {

// The library's RGB image has the colours of the artwork, as its files do.
TEST(Library, TheImageHasTheColoursOfTheArtwork) {
  quellmark::Symbol symbol;
  ASSERT_TRUE(symbol.SetSymbology(quellmark::Symbology::kDataMatrix));
  symbol.SetData("colour");
  ASSERT_TRUE(symbol.SetOption("fg", "1A2B3C"));
  ASSERT_TRUE(symbol.SetOption("bg", "F0F0E0"));
  quellmark::Image image;
  ASSERT_TRUE(symbol.RenderImage(300, image));
  ASSERT_TRUE(symbol.SetOption("no-text", "yes"));
  // Rendered again into the same Image, whose earlier pixels, text included, must be replaced.
  ASSERT_TRUE(symbol.RenderImage(300, image));
  // Without text every pixel is one of the two colours, and both are there.
  std::set<int> colours;
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    // Packs a pixel as 0xRRGGBB, so the bytes 1A, 2B, 3C become 0x1A2B3C, the form of the fg
    // option.
    colours.insert((image.rgb[i] << 16) | (image.rgb[i + 1] << 8) | image.rgb[i + 2]);
  }
  EXPECT_EQ(colours, (std::set<int>{0x1A2B3C, 0xF0F0E0}));
  // The first pixel lies in the margin, so it has the background colour.
  EXPECT_EQ((image.rgb[0] << 16) | (image.rgb[1] << 8) | image.rgb[2], 0xF0F0E0);
}

}  // namespace

namespace {

// The narrowest element a canvas receives, in its device units.
class NarrowestFill : public quellmark::Canvas {
 public:
  // Empty fills are skipped. Widths of 528, 264 and 792 in turn leave 264.
  void FillRectangle(float, float, float width, float) override {
    if (width > 0 && (narrowest == 0 || width < narrowest)) narrowest = width;
  }
  void MeasureText(std::string_view, std::string_view, float, float, int, float& width,
                   float& height) override {
    width = height = 0;
  }
  void DrawText(std::string_view, std::string_view, float, float, float, float, float,
                int) override {}
  // Zero means that no fill has been seen yet.
  float narrowest = 0;
};

// A module typed to the micrometre is drawn as typed (at 25 400 dpi a
// device unit is a micrometre), not cut to hundredths of a millimetre:
// 0.264 mm (the least X of EAN-13 for retail) is no 0.26 mm, and 0.26 mm,
// whose float lies just below 26 hundredths, is no 0.25 mm.
TEST(Library, ModulesKeepWhatWasTypedToTheMicrometre) {
  struct Case {
    const char* type;
    const char* data;
    const char* option;
    const char* mm;
    float micrometres;
  };
  const Case cases[] = {
      {"ean13", "590123412345", "module-width", "0.264", 264},
      {"ean13", "590123412345", "module-width", "0.26", 260},
      {"ean13", "590123412345", "module-width", "0.255", 255},
      {"ean13", "590123412345", "module-width", "0.33", 330},
      {"code128", "Micrometre", "module-width", "0.191", 191},
      {"datamatrix", "Micrometre", "module-size", "0.254", 254},
      {"qrcode", "Micrometre", "module-size", "0.333", 333},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.mm);
    quellmark::Symbol symbol;
    ASSERT_TRUE(symbol.SetSymbology(c.type));
    symbol.SetData(c.data);
    ASSERT_TRUE(symbol.SetOption(c.option, c.mm));
    ASSERT_TRUE(symbol.SetOption("no-text", "yes"));
    NarrowestFill canvas;
    ASSERT_TRUE(symbol.Draw(canvas, 0, 0, 25400));
    // The tolerance is far below a micrometre: 0.264 mm cut to 0.26 mm would give 260 and miss by
    // 4.
    EXPECT_NEAR(canvas.narrowest, c.micrometres, 0.01f);
  }
}

}  // namespace
