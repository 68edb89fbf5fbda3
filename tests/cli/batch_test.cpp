// SPDX-License-Identifier: Apache-2.0
// quellmark-render --batch, run as a person runs it.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/decoders.h"
#include "tests/support/render_cli.h"

namespace qm {
namespace {

using Outcome = test::RunResult;
using test::ReadBytes;
using test::WriteFile;

// Runs the program over whole lists and checks the files, the messages and the exit code. Most
// tests write a list into the fixture's folder, call Render and then look at what Files returns.
// The images are checked in two ways: against another run of the same program, such as a single
// render or a different number of workers, and through a barcode decoder against a known text.
// ReadTiff and ReadTiffRgba turn the output into images for both.
Outcome Render(const QStringList& args, const QString& folder, const std::string& input = {}) {
  return test::RunRenderIn(args, folder, input);
}

// Copies the scanlines as they are into an RGB888 image, so it suits the 24-bit files only. A file
// that can't be opened or read gives a null image, which callers must test for, because two null
// images compare equal.
QImage ReadTiff(const QString& path) {
  TIFF* t = TIFFOpen(path.toStdString().c_str(), "r");
  if (t == nullptr) return {};
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
  for (uint32_t row = 0; row < h; ++row) {
    // Each row goes to its own scanLine address because QImage pads rows to four bytes: five
    // pixels take 15 bytes of data but 16 in memory, so one continuous read would drift.
    if (TIFFReadScanline(t, image.scanLine(static_cast<int>(row)), row, 0) < 0) {
      TIFFClose(t);
      return {};
    }
  }
  TIFFClose(t);
  return image;
}

// Any TIFF, read through libtiff's RGBA interface (1-bit ones included).
QImage ReadTiffRgba(const QString& path) {
  TIFF* t = TIFFOpen(path.toStdString().c_str(), "r");
  if (t == nullptr) return {};
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32);
  // Widening the width first makes the product a size_t, so it can't wrap at 32 bits.
  std::vector<uint32_t> rgba(size_t{w} * h);
  // The top-left orientation is asked for because libtiff's simpler call puts the origin at the
  // bottom left, which would turn the image upside down against ReadTiff.
  const bool ok = TIFFReadRGBAImageOriented(t, w, h, rgba.data(), ORIENTATION_TOPLEFT, 0) != 0;
  TIFFClose(t);
  if (!ok) return {};
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t p = rgba[y * w + x];
      // libtiff packs the channels in a different order from QRgb, so they are taken apart and put
      // together again. The alpha is dropped and the pixel becomes opaque.
      image.setPixel(static_cast<int>(x), static_cast<int>(y),
                     qRgb(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
    }
  }
  return image;
}

// Lists TIFF files only, so the input lists in the same folder don't count, and neither would a
// PNG or SVG. The names come sorted, which lets tests compare the list as a whole.
QStringList Files(const QString& folder) {
  return QDir(folder).entryList({"*.tiff", "*.tif"}, QDir::Files, QDir::Name);
}

// The test framework builds a new fixture for each test, so each starts with an empty folder that
// is removed when the fixture goes.
class Batch : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(Batch, MixedSymbologiesFromCsvMatchSingleRendersAndDecode) {
  // An empty cell counts as an option not given: the pdf417 row leaves no-text empty, and its
  // single command below has no --no-text. The datamatrix value holds a line break inside its
  // quotes, so that record covers two lines of the file.
  WriteFile(Path("labels.csv"),
            "type,data,addon,module-width,module-size,no-text,output\n"
            "ean13,590123412345,,0.33,,1,ean.tiff\n"
            "ean13-addon2,978020137962,05,,,0,addon.tiff\n"
            "code128,\"Quellmark, \"\"quoted\"\"\",,0.25,,1,code128.tiff\n"
            "datamatrix,\"two\nlines\",,,0.5,,dm.tiff\n"
            "pdf417,PDF417 in a batch,,0.25,,,pdf.tiff\n");
  Outcome run = Render({"--batch", "labels.csv", "--module-height", "12", "-j", "4"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The count is taken before the loop below adds single.tiff to the same folder.
  ASSERT_EQ(Files(dir.path()).size(), 5) << Files(dir.path()).join(' ').toStdString();

  // Each file is the image the single-symbol command makes of that line.
  struct Single {
    const char* file;
    QStringList args;
    ZXing::BarcodeFormat format;
    const char* text;
  };
  // The expected text is what a scanner reads and can be longer than the data: the 12 digits
  // 590123412345 gain the check digit 7, and an add-on follows its main symbol after a space.
  const Single singles[] = {
      {"ean.tiff",
       {"--type", "ean13", "--data", "590123412345", "--module-width", "0.33", "--no-text"},
       ZXing::BarcodeFormat::EAN13,
       "5901234123457"},
      {"addon.tiff",
       {"--type", "ean13-addon2", "--data", "978020137962", "--addon", "05"},
       ZXing::BarcodeFormat::EAN13,
       "9780201379624 05"},
      {"code128.tiff",
       {"--type", "code128", "--data", "Quellmark, \"quoted\"", "--module-width", "0.25",
        "--no-text"},
       ZXing::BarcodeFormat::Code128,
       "Quellmark, \"quoted\""},
      {"dm.tiff",
       {"--type", "datamatrix", "--data", "two\nlines", "--module-size", "0.5"},
       ZXing::BarcodeFormat::DataMatrix,
       "two\nlines"},
      {"pdf.tiff",
       {"--type", "pdf417", "--data", "PDF417 in a batch", "--module-width", "0.25"},
       ZXing::BarcodeFormat::PDF417,
       "PDF417 in a batch"},
  };
  for (const Single& s : singles) {
    QStringList args = s.args;
    // The batch's --module-height is a default for the linear lines only.
    if (!args.contains("datamatrix") && !args.contains("pdf417"))
      args << "--module-height"
           << "12";
    // The same name is written again on each round, so it has to be read before the next one.
    args << "-o"
         << "single.tiff";
    Outcome one = Render(args, dir.path());
    ASSERT_EQ(one.exitCode, 0) << one.err;
    QImage batch = ReadTiff(Path(s.file));
    // This must come before the comparison, or two files that both failed to load would pass as
    // equal.
    ASSERT_FALSE(batch.isNull()) << s.file;
    EXPECT_EQ(batch, ReadTiff(Path("single.tiff"))) << s.file;
    auto got = test::DecodeZxing(batch, s.format, {.readAddOn = true});
    ASSERT_TRUE(got.has_value()) << s.file;
    EXPECT_EQ(got->text, s.text);
  }
}

TEST_F(Batch, PatternsNameTheFiles) {
  WriteFile(Path("gtins.txt"), "590123412345\n\n400638133393\n");
  Outcome run = Render(
      {"--batch", "gtins.txt", "--type", "ean13", "--no-text", "-o", "n{n:03}-l{line}-{data}.tiff"},
      dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Files(dir.path()),
            (QStringList{"n001-l1-590123412345.tiff", "n002-l3-400638133393.tiff"}));
  // The summary line says what happened.
  EXPECT_NE(run.err.find("2 written, 0 failed"), std::string::npos) << run.err;
  Outcome quiet =
      Render({"--batch", "gtins.txt", "--type", "ean13", "--no-text", "--quiet", "-o", "q{n}.tiff"},
             dir.path());
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
}

TEST_F(Batch, CollisionsAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    const char* input;
    QStringList args;
    const char* lines;
  };
  const Case cases[] = {
      // Data made safe meets data that already was: a/b and a_b.
      {"pattern", "a/b\nc\na_b\n", {"--type", "code128", "-o", "{data}.tiff"}, "lines 1 and 3"},
      {"fixed name", "x\ny\n", {"--type", "code128", "-o", "one.tiff"}, "lines 1 and 2"},
      {"column",
       "data,output\nA,sub/../a.tiff\nB,./a.tiff\nC,a.tiff\n",
       {"--type", "code39"},
       "lines 3 and 4"},
  };
  for (const Case& c : cases) {
    // Each case has a folder of its own, so a file left by one can't be blamed on another.
    QTemporaryDir folder;
    // The column case is CSV under a .txt name, so it also depends on the header being recognised
    // by its content.
    WriteFile(folder.filePath("in.txt"), c.input);
    QStringList args{"--batch", "in.txt", "--no-text"};
    args << c.args;
    Outcome run = Render(args, folder.path());
    EXPECT_NE(run.exitCode, 0) << c.name;
    EXPECT_NE(run.err.find(c.lines), std::string::npos) << c.name << ": " << run.err;
    EXPECT_TRUE(Files(folder.path()).isEmpty()) << c.name;
    // The same through standard input, which is kept aside to be checked.
    QStringList piped = args;
    // The input name is the second argument, so --batch and its value must stay first in the list
    // above.
    piped[1] = "-";
    Outcome stdinRun = Render(piped, folder.path(), c.input);
    EXPECT_NE(stdinRun.exitCode, 0) << c.name;
    EXPECT_NE(stdinRun.err.find(c.lines), std::string::npos) << c.name << ": " << stdinRun.err;
    EXPECT_TRUE(Files(folder.path()).isEmpty()) << c.name;
  }
}

TEST_F(Batch, AFailingLineIsReportedAndTheOthersAreWritten) {
  QDir(dir.path()).mkdir("out");
  // A missing folder is made; one whose name a file holds cannot be.
  WriteFile(Path("blocker"), "a file, not a folder");
  WriteFile(Path("mixed.csv"),
            "type,data,output\n"
            "ean8,1234567,out/good1.tiff\n"
            "ean8,12345A7,out/bad-data.tiff\n"
            "ean8,\"open,out/x.tiff\n");
  WriteFile(Path("mixed2.csv"),
            "type,data,output,module-width\n"
            "ean8,7654321,out/good2.tiff,\n"
            "ean8,1234567,blocker/x.tiff,\n"
            "ean8,1234567,out/bad-width.tiff,wide\n"
            "ean8,1234567,out/good3.tiff,0.4\n");
  // Both runs write the same files, the second over the first. With three workers the lines can
  // finish in any order, so the messages have to be put back in line order before they are
  // printed.
  for (const char* jobs : {"1", "3"}) {
    Outcome run = Render({"--batch", "mixed2.csv", "-j", jobs}, dir.path());
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("line 3: the folder blocker cannot be made"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("line 4: --module-width takes a number, not wide"), std::string::npos)
        << run.err;
    EXPECT_LT(run.err.find("line 3:"), run.err.find("line 4:"));  // in line order
    EXPECT_NE(run.err.find("2 written, 2 failed"), std::string::npos) << run.err;
  }
  Outcome run = Render({"--batch", "mixed.csv"}, dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("line 3: EAN-8 takes digits only"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 4: a quoted field is not closed"), std::string::npos) << run.err;
  // The list holds the output of both inputs: good1 comes from this run, good2 and good3 from the
  // loop before it. Neither bad-data nor bad-width left a file behind.
  EXPECT_EQ(Files(Path("out")), (QStringList{"good1.tiff", "good2.tiff", "good3.tiff"}));

  // --stop-on-error: nothing after the first failure.
  QDir(Path("out")).removeRecursively();
  QDir(dir.path()).mkdir("out");
  run = Render({"--batch", "mixed2.csv", "-j", "1", "--stop-on-error"}, dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.find("line 4:"), std::string::npos) << run.err;
  EXPECT_EQ(Files(Path("out")), QStringList{"good2.tiff"});
}

TEST_F(Batch, FilesAreTheSameWhateverTheNumberOfWorkers) {
  std::string csv = "type,data,module-width,no-text\n";
  // The two-digit field keeps the lengths right: ten fixed digits and two more make the 12 that
  // ean13 is given here, and the interleaved code gets an even count of ten.
  const char* rows[] = {"ean13,5901234123%02d,0.33,1", "code39,CODE %d,0.3,0",
                        "datamatrix,Data Matrix %d,,", "pdf417,PDF417 number %d,0.3,",
                        "2of5-interleaved,12345678%02d,0.4,1"};
  // The remainder walks through the five rows in turn, so 60 lines give 12 of each symbology and
  // neighbouring lines differ in kind and cost.
  for (int i = 0; i < 60; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, rows[i % 5], i);
    csv += std::string(line) + "\n";
  }
  WriteFile(Path("many.csv"), csv);
  for (const char* jobs : {"1", "8"}) {
    QDir(dir.path()).mkdir(QString("j") + jobs);
    // The output folder is part of the pattern, so the two runs stay apart while the file names
    // inside are the same.
    Outcome run =
        Render({"--batch", "many.csv", "-j", jobs, "-o", QString("j") + jobs + "/{n:03}.tiff"},
               dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  const QStringList one = Files(Path("j1"));
  ASSERT_EQ(one.size(), 60);
  EXPECT_EQ(Files(Path("j8")), one);
  for (const QString& name : one) {
    // Whole files are compared and not just pixels, so anything that changes from run to run, such
    // as a time of writing in the metadata, would fail here.
    EXPECT_EQ(ReadBytes(Path("j1/" + name)), ReadBytes(Path("j8/" + name))) << name.toStdString();
  }
}

TEST_F(Batch, StandardInputIsReadAsItComes) {
  // The input has no final line break, so the third file shows that the last line is not lost.
  Outcome run = Render({"--batch", "-", "--type", "code128", "--no-text", "-o", "s{n}.tiff"},
                       dir.path(), "first\nsecond\nthird");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Files(dir.path()), (QStringList{"s1.tiff", "s2.tiff", "s3.tiff"}));
  auto got = test::DecodeZxing(ReadTiff(Path("s3.tiff")), ZXing::BarcodeFormat::Code128);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->text, "third");

  // CSV on standard input, found by its header.
  run = Render({"--batch", "-", "-o", "{data}.tiff"}, dir.path(),
               "type,data\ndatamatrix,dm-a\ncode39,C39B\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(QFile::exists(Path("dm-a.tiff")));
  EXPECT_TRUE(QFile::exists(Path("C39B.tiff")));
}

TEST_F(Batch, EachFileHasTheFormatItsNameAsksFor) {
  WriteFile(Path("formats.csv"),
            "type,data,output\n"
            "code128,PNG,a.png\n"
            "datamatrix,SVG,b.svg\n"
            "code39,PDF,c.pdf\n"
            "ean8,1234567,d.tif\n"
            "ean8,1234567,e.unknown\n");
  Outcome run = Render({"--batch", "formats.csv", "--no-text"}, dir.path());
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("line 6: the name e.unknown has no extension"), std::string::npos)
      << run.err;
  // The first bytes show the real format, whatever the name says.
  EXPECT_EQ(ReadBytes(Path("a.png")).substr(0, 4), "\x89PNG");
  EXPECT_NE(ReadBytes(Path("b.svg")).find("<svg"), std::string::npos);
  EXPECT_EQ(ReadBytes(Path("c.pdf")).substr(0, 5), "%PDF-");
  // The length is given because the signature of a little-endian TIFF ends in a NUL, which a plain
  // literal would drop.
  EXPECT_EQ(ReadBytes(Path("d.tif")).substr(0, 4), std::string("II*\0", 4));

  // --bits 1 gives 1-bit TIFFs with the pixels of the 24-bit ones, text or not.
  WriteFile(Path("mono.txt"), "1234567\n7654321\n");
  for (const char* text : {"--no-text", "--text"}) {
    // The same lines are rendered twice, as 1-bit files named m and as 24-bit files named c, so
    // that their second labels can be compared below.
    ASSERT_EQ(
        Render({"--batch", "mono.txt", "--type", "ean8", text, "-o", "m{n}.tif", "--bits", "1"},
               dir.path())
            .exitCode,
        0);
    ASSERT_EQ(Render({"--batch", "mono.txt", "--type", "ean8", text, "-o", "c{n}.tif"}, dir.path())
                  .exitCode,
              0);
    TIFF* t = TIFFOpen(Path("m2.tif").toStdString().c_str(), "r");
    ASSERT_NE(t, nullptr);
    // libtiff writes this tag through a pointer to a 16-bit value, so the variable must have that
    // width.
    uint16_t bits = 0;
    TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFClose(t);
    EXPECT_EQ(bits, 1);
    // The plain scanline reader would misread packed 1-bit rows, so this file goes through
    // libtiff's own conversion to RGBA.
    QImage mono = ReadTiffRgba(Path("m2.tif"));
    // A threshold turns each pixel black or white by its own value. Dithering would spread errors
    // to the neighbours and could make equal labels differ. Both images go through the same
    // conversion so that their formats match.
    QImage colour =
        ReadTiff(Path("c2.tif")).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    ASSERT_FALSE(mono.isNull());
    EXPECT_EQ(mono.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), colour) << text;
  }
}

TEST_F(Batch, SetUpErrorsWriteNothing) {
  WriteFile(Path("in.csv"), "type,data,colour\nean8,1234567,red\n");
  WriteFile(Path("in.txt"), "1234567\n");
  // These faults concern the whole run and not one line, so no label may appear even where the
  // data is good. The last case asks for a negative number of workers.
  const QStringList cases[] = {
      {"--batch", "in.csv", "-o", "{n}.tiff"},      // unknown column
      {"--batch", "in.txt", "-o", "{count}.tiff"},  // unknown field
      {"--batch", "in.txt"},                        // no names at all
      {"--batch", "absent.txt", "-o", "{n}.tiff"},  // no input
      {"--batch", "in.txt", "-j", "-2", "-o", "{n}.tiff"},
  };
  for (const QStringList& args : cases) {
    Outcome run = Render(args, dir.path());
    EXPECT_NE(run.exitCode, 0) << args.join(' ').toStdString();
    EXPECT_NE(run.err, "") << args.join(' ').toStdString();
    // The folder is shared by all cases, so a file written by an earlier one would still show
    // here.
    EXPECT_TRUE(Files(dir.path()).isEmpty()) << args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace qm
