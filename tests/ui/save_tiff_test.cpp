// SPDX-License-Identifier: Apache-2.0
#include "ui/save_tiff.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "output/symbol_bitmap.h"
#include "tests/support/images.h"
#include "tests/ui/ui_fixture.h"

namespace qm::test {
namespace {

// Answers the save dialog through a hook, clicks the save button and then checks the file on disk,
// the dialog's state and the warnings shown. The hook notes how the dialog was set up, can pick a
// file type first, and returns chosenPath, where an empty path counts as a cancel. ReadTiff loads
// a saved image into TiffPixels, so that it can be compared with the command-line program's output
// or with a PNG. The folder of the last save is remembered beyond one dialog, so the tests that
// save into a QTemporaryDir end with ui::ForgetSaveFolder.
struct TiffPixels {
  uint32_t width = 0, height = 0;
  float xResolution = 0, yResolution = 0;
  std::vector<uint32_t> rgba;
};

// Returns false when the file cannot be opened or its pixels cannot be decoded. A tag that is
// absent leaves its field at 0.
bool ReadTiff(const std::string& path, TiffPixels& out) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return false;
  // TIFFGetField takes untyped arguments, so each field's type must match its tag: 32-bit integers
  // for the size, floats for the resolution.
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &out.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &out.height);
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &out.xResolution);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &out.yResolution);
  // The buffer must have its full size before the read; size_t keeps the product from wrapping at
  // 32 bits.
  out.rgba.resize(size_t{out.width} * out.height);
  // libtiff puts the bottom row first by default; this call puts the top row first, the order
  // QImage uses.
  const bool ok = TIFFReadRGBAImageOriented(tiff, out.width, out.height, out.rgba.data(),
                                            ORIENTATION_TOPLEFT, 0);
  TIFFClose(tiff);
  return ok;
}

class SaveTiffTest : public MainDialogTest {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    // The settings are noted before a type is picked, so selectedFilter and defaultSuffix are what
    // the dialog opened with, and suffixAfterChoice shows the effect of the choice.
    previousDialogHook_ = ui::SetFileDialogHook([this](QFileDialog& d) {
      ++dialogsShown;
      nameFilters = d.nameFilters();
      defaultSuffix = d.defaultSuffix();
      saving = d.acceptMode() == QFileDialog::AcceptSave;
      confirmsOverwrite = !d.testOption(QFileDialog::DontConfirmOverwrite);
      startFolder = d.directory().absolutePath();
      selectedFilter = d.selectedNameFilter();
      if (!filterToChoose.isEmpty()) {
        // As the person picks it in the dialog's type list.
        auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        const int index = d.nameFilters().indexOf(filterToChoose);
        if (types != nullptr && index >= 0) {
          // Setting the index from code emits neither activated nor textActivated, so both are
          // emitted by hand; a slot connected to them would otherwise miss the choice.
          types->setCurrentIndex(index);
          emit types->activated(index);
          emit types->textActivated(filterToChoose);
        }
        suffixAfterChoice = d.defaultSuffix();
      }
      return chosenPath;
    });
  }
  void TearDown() override {
    ui::SetFileDialogHook(std::move(previousDialogHook_));
    MainDialogTest::TearDown();
  }

  // Selects everything first, so the typed text replaces the old data.
  void TypeData(const QString& text) {
    auto* data = Page<QPlainTextEdit>(ui::kLinearData);
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, text);
  }

  QString chosenPath;
  int dialogsShown = 0;
  QStringList nameFilters;
  QString defaultSuffix;
  bool saving = false;
  bool confirmsOverwrite = false;
  QString startFolder;
  QString selectedFilter;
  QString filterToChoose;  // picked in the type list before answering
  QString suffixAfterChoice;

 private:
  ui::FileDialogHook previousDialogHook_;
};

TEST_F(SaveTiffTest, WritesWhatQuellmarkRenderWritesPixelForPixel) {
  // QM_RENDER names the program; beside this test program's folder it is
  // found in the build tree as well.
  QString render = QString::fromLocal8Bit(qgetenv("QM_RENDER"));
  if (render.isEmpty())
    render = QCoreApplication::applicationDirPath() + "/../cli/quellmark-render";
  ASSERT_TRUE(QFileInfo(render).isExecutable()) << render.toStdString();

  ChooseCodeType(kEanAddOn5);
  TypeData(QStringLiteral("590123412345"));
  Retype(Page<QLineEdit>(ui::kLinearAddOn), QStringLiteral("52495"));
  // At 200 dpi, 0.4 mm is 0.4 * 200 / 25.4 = 3.15 dots, not a whole number, so both programs must
  // also round alike.
  Retype(Page<QLineEdit>(ui::kLinearModuleWidth), QStringLiteral("0.4"));
  Retype(Main<QLineEdit>(ui::kMainResolution), QStringLiteral("200"));
  ASSERT_TRUE(messages.empty());

  chosenPath = QString::fromStdString(TempPath("from-dialog.tiff"));
  Click(Main(ui::kMainSaveTiff));
  EXPECT_EQ(dialogsShown, 1);
  // TIFF first and chosen; then PNG and the vector formats, which say
  // that the resolution does not apply to them.
  ASSERT_EQ(nameFilters.size(), 5);
  EXPECT_EQ(nameFilters[0], "TIFF images (*.tif *.tiff)");
  EXPECT_EQ(selectedFilter, nameFilters[0]);
  EXPECT_TRUE(nameFilters[1].endsWith("(*.png)"));
  for (int i : {2, 3, 4}) {
    EXPECT_TRUE(nameFilters[i].contains("resolution is not used")) << nameFilters[i].toStdString();
  }
  EXPECT_TRUE(nameFilters[2].endsWith("(*.svg)"));
  EXPECT_TRUE(nameFilters[3].endsWith("(*.pdf)"));
  EXPECT_TRUE(nameFilters[4].endsWith("(*.eps)"));
  EXPECT_EQ(defaultSuffix, "tiff");
  EXPECT_TRUE(saving);
  EXPECT_TRUE(confirmsOverwrite);
  EXPECT_TRUE(messages.empty());

  const std::string fromRender = TempPath("from-render.tiff");
  // The options repeat the values typed above; change one side and the other must follow.
  const int exitCode =
      QProcess::execute(render, {"--type", "ean13-addon5", "--data", "590123412345", "--addon",
                                 "52495", "--module-width", "0.4", "--resolution", "200", "-o",
                                 QString::fromStdString(fromRender)});
  ASSERT_EQ(exitCode, 0);

  TiffPixels saved, rendered;
  ASSERT_TRUE(ReadTiff(chosenPath.toStdString(), saved));
  ASSERT_TRUE(ReadTiff(fromRender, rendered));
  EXPECT_EQ(saved.width, rendered.width);
  EXPECT_EQ(saved.height, rendered.height);
  EXPECT_EQ(saved.xResolution, 200.0f);
  EXPECT_EQ(saved.yResolution, 200.0f);
  // Compared inside EXPECT_TRUE, so a failure does not print the pixel vectors.
  EXPECT_TRUE(saved.rgba == rendered.rgba);
  // And it is a symbol, not an empty page: the margin of 8 pixels at 200
  // dpi is white, the bars start after it.
  size_t dark = 0;
  // Each comparison adds 0 or 1. Two blank images would be equal too, and this count rules that
  // out.
  for (uint32_t p : saved.rgba) dark += TIFFGetR(p) < 128;
  EXPECT_GT(dark, saved.rgba.size() / 10);
}

TEST_F(SaveTiffTest, NothingToSaveIsToldAndWritesNoFile) {
  struct Case {
    const char* resolution;
    const char* sign;
    const char* data;
    bool asksForAName;  // data that cannot be drawn is refused before
  };
  // A resolution of 0 or below, or data the symbology refuses.
  for (const Case& c : {Case{"0", "", "1234567", true}, Case{"300", "-", "1234567", true},
                        Case{"300", "", "12x", false}}) {
    // Emptied for each case, so the counts below belong to one click.
    messages.clear();
    dialogsShown = 0;
    auto* resolution = Main<QLineEdit>(ui::kMainResolution);
    Retype(resolution, QString::fromUtf8(c.resolution));
    // The sign goes in front of the digits already typed: "300" becomes "-300", and an empty sign
    // leaves the number alone.
    QTest::keyClick(resolution, Qt::Key_Home);
    QTest::keyClicks(resolution, QString::fromUtf8(c.sign));
    TypeData(QString::fromUtf8(c.data));
    chosenPath = QString::fromStdString(
        TempPath(std::string("nothing-") + c.sign + c.resolution + c.data + ".tiff"));
    Click(Main(ui::kMainSaveTiff));
    // Bad data is refused before the dialog opens, a bad resolution only after a name was given.
    EXPECT_EQ(dialogsShown, c.asksForAName ? 1 : 0) << c.resolution << " " << c.data;
    EXPECT_FALSE(QFileInfo::exists(chosenPath)) << c.resolution << " " << c.data;
    ASSERT_EQ(messages.size(), 1u) << c.resolution << " " << c.data;
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_FALSE(messages[0].text.isEmpty());
  }
  // The messages are those of the last case, 12x, whose refusal names the symbology.
  EXPECT_TRUE(messages[0].text.contains("EAN-8")) << messages[0].text.toStdString();
  // Still stored as typed.
  EXPECT_EQ(dialogsShown, 0);
  EXPECT_EQ(dialog->OutputResolution(), 300);
}

TEST_F(SaveTiffTest, TheDialogStartsAtHomeThenWhereTheLastSaveWent) {
  // An earlier save in this process would otherwise set the start folder.
  ui::ForgetSaveFolder();
  // An empty path cancels, yet the hook has noted the start folder by then.
  chosenPath.clear();
  Click(Main(ui::kMainSaveTiff));
  EXPECT_EQ(startFolder, QDir::home().absolutePath());

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  chosenPath = folder.filePath("first.tif");
  Click(Main(ui::kMainSaveTiff));
  EXPECT_TRUE(QFileInfo::exists(chosenPath));
  chosenPath.clear();
  Click(Main(ui::kMainSaveTiff));
  EXPECT_EQ(startFolder, QDir(folder.path()).absolutePath());
  EXPECT_TRUE(messages.empty());
  // The temporary folder goes away with this test, so it must not stay remembered.
  ui::ForgetSaveFolder();
}

TEST_F(SaveTiffTest, TheTypedExtensionDecidesTheFormatAndAnyOtherIsRefused) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Case {
    const char* name;
    const char* resolution;
    const char* starts;  // the file's first bytes; nullptr: refused, no file
  };
  const Case cases[] = {
      {"a.tif", "300", "II*"},     {"b.TIFF", "300", "II*"}, {"c.png", "300", "\x89PNG"},
      {"d.svg", "300", "<?xml"},   {"e.pdf", "300", "%PDF"}, {"f.eps", "300", "%!PS-Adobe"},
      {"g.label", "300", nullptr}, {"h.png", "0", nullptr},  // an image needs a resolution
      {"i.svg", "0", "<?xml"},                               // a drawing does not
  };
  for (const Case& c : cases) {
    messages.clear();
    Retype(Main<QLineEdit>(ui::kMainResolution), QString::fromUtf8(c.resolution));
    // No type is picked here, so the list stays on TIFF and the name alone decides the format.
    chosenPath = folder.filePath(QString::fromUtf8(c.name));
    Click(Main(ui::kMainSaveTiff));
    ASSERT_EQ(QFileInfo::exists(chosenPath), c.starts != nullptr) << c.name;
    EXPECT_EQ(messages.size(), c.starts ? 0u : 1u) << c.name;
    if (!c.starts) continue;
    QFile file(chosenPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(c.starts)) << c.name;
  }
  // The PNG holds the very pixels of the TIFF saved at the same resolution.
  QImage png = QImage(folder.filePath("c.png")).convertToFormat(QImage::Format_RGB32);
  TiffPixels tiff;
  ASSERT_TRUE(ReadTiff(folder.filePath("a.tif").toStdString(), tiff));
  // Must hold before the loop, which uses the PNG's size to index the TIFF's pixels.
  ASSERT_EQ(png.size(), QSize(static_cast<int>(tiff.width), static_cast<int>(tiff.height)));
  int differing = 0;
  for (int y = 0; y < png.height(); ++y) {
    for (int x = 0; x < png.width(); ++x) {
      // Rows lie one after the other, so pixel (x, y) is at y * width + x: in an image 400 wide,
      // (5, 2) is at 805.
      const uint32_t t = tiff.rgba[static_cast<size_t>(y) * tiff.width + static_cast<size_t>(x)];
      differing += qRed(png.pixel(x, y)) != static_cast<int>(TIFFGetR(t));
    }
  }
  EXPECT_EQ(differing, 0);
  ui::ForgetSaveFolder();
}

TEST_F(SaveTiffTest, ANameWithoutExtensionTakesTheTypeChosenInTheList) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  filterToChoose = ui::kSaveFilters[1];
  // The hook returns this bare name, so the extension on disk comes from the type picked.
  chosenPath = folder.filePath("label");
  Click(Main(ui::kMainSaveTiff));
  EXPECT_EQ(suffixAfterChoice, "png");
  EXPECT_TRUE(messages.empty());
  QFile file(folder.filePath("label.png"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("\x89PNG"));
  ui::ForgetSaveFolder();
}

TEST_F(SaveTiffTest, CancelWritesNothingAndSaysNothing) {
  chosenPath.clear();
  Click(Main(ui::kMainSaveTiff));
  EXPECT_EQ(dialogsShown, 1);
  EXPECT_TRUE(messages.empty());
}

// The result is 0 or more when an encoder is found and -1 otherwise. Case counts, and a shortened
// name is no match.
TEST(FindImageEncoderTest, MatchesTheMimeTypeExactly) {
  EXPECT_GE(ui::FindImageEncoder("image/tiff"), 0);
  EXPECT_EQ(ui::FindImageEncoder("image/TIFF"), -1);
  EXPECT_EQ(ui::FindImageEncoder("image/tif"), -1);
  EXPECT_EQ(ui::FindImageEncoder(""), -1);
}

}  // namespace
}  // namespace qm::test
