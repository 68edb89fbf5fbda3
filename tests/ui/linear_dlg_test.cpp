// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "core/settings.h"
#include "tests/ui/ui_fixture.h"
#include "ui/font_lists.h"

namespace qm::test {
namespace {

using LinearPageTest = MainDialogTest;

// The page as it opens, before any input: texts converted from the record, and the control states
// that belong to EAN 8.
TEST_F(LinearPageTest, StartsWithEan8AndItsControlStates) {
  EXPECT_EQ(Page<QComboBox>(ui::kLinearCodeType)->currentText(), "Code EAN 8");
  // As many entries as kRows has rows: 13 for the types 0 to 12 and 8 for 16 to 23.
  EXPECT_EQ(Page<QComboBox>(ui::kLinearCodeType)->count(), 21);
  EXPECT_EQ(Page<QPlainTextEdit>(ui::kLinearData)->toPlainText(), "1234567");
  EXPECT_EQ(Page<QLineEdit>(ui::kLinearAddOn)->text(), "");
  // Module width and height are held in hundredths, so 50 shows as "0.5" and 2400 as "24", while
  // the ratio is a plain number.
  EXPECT_EQ(Page<QLineEdit>(ui::kLinearModuleWidth)->text(), "0.5");
  EXPECT_EQ(Page<QLineEdit>(ui::kLinearModuleHeight)->text(), "24");
  EXPECT_EQ(Page<QLineEdit>(ui::kLinearRatio)->text(), "3");
  EXPECT_EQ(Page<QComboBox>(ui::kLinearFontSize)->currentText(), "10");
  EXPECT_EQ(linearSettings.dataLength, 7);

  struct State {
    int id;
    bool checked, enabled;
  };
  const State states[] = {
      {ui::kLinearChecksum, true, false},
      {ui::kLinearShowText, true, true},
      {ui::kLinearShowChecksum, true, false},
      {ui::kLinearShowStartStop, false, false},
  };
  // Checked and enabled are separate: the checksum is ticked but cannot be changed, because EAN 8
  // forces it.
  for (const State& s : states) {
    EXPECT_EQ(Page<QCheckBox>(s.id)->isChecked(), s.checked) << s.id;
    EXPECT_EQ(Page<QCheckBox>(s.id)->isEnabled(), s.enabled) << s.id;
  }
  for (int id : {ui::kLinearRatio, ui::kLinearAddOn, ui::kLinearFont, ui::kLinearFontSize}) {
    EXPECT_FALSE(Page(id)->isEnabled()) << id;
  }
  for (int id :
       {ui::kLinearData, ui::kLinearModuleWidth, ui::kLinearModuleHeight, ui::kLinearCodeType}) {
    EXPECT_TRUE(Page(id)->isEnabled()) << id;
  }
  // Filling the controls must not set off a message.
  EXPECT_TRUE(messages.empty());
}

// One row of the enabling table: the values a code type forces (-1: left
// as they were) and the controls it enables.
struct TypeRow {
  // The number stored in the record. The numbers jump from 12 to 16, so a type is not its position
  // in the list.
  int type;
  // 1 sets the value and 0 clears it.
  int checksum, startStop, showChecksum;
  // Whether each control can be used after the choice. "Display Human Readable Text" has no
  // column, as it is enabled for every type.
  bool checksumBox, showChecksumBox, startStopBox, ratio, addOn, fonts;
  // Only the beginning of the facts text, and not unique: types 1, 2 and 3 all start with "Code
  // EAN 13:".
  const char* factsStart;
};

// In every row a value of -1 goes with an enabled check box, and a forced value with a disabled
// one. Type 7, for example, forces the checksum to 1 and start / stop to 0 with both boxes off,
// and leaves the display of the checksum to the person. A new row should keep to this.
constexpr TypeRow kRows[] = {
    {0, 1, 0, 1, false, false, false, false, false, false, "Code EAN 8:"},
    {1, 1, 0, 1, false, false, false, false, false, false, "Code EAN 13:"},
    {2, 1, 0, 1, false, false, false, false, true, false, "Code EAN 13:"},
    {3, 1, 0, 1, false, false, false, false, true, false, "Code EAN 13:"},
    {4, 1, 0, 1, false, false, false, false, false, false, "Code UPC-E:"},
    {5, 1, 0, 1, false, false, false, false, false, false, "Code UPC-A:"},
    {6, -1, -1, -1, true, true, true, true, false, true, "Code 39:"},
    {7, 1, 0, -1, false, true, false, false, false, true, "Code 128:"},
    {8, 1, 0, -1, false, true, false, false, false, true, "Code 128 EAN/UCC:"},
    {9, -1, 0, -1, true, true, false, true, false, true, "Code 2/5 Interleaved:"},
    {10, -1, 0, -1, true, true, false, true, false, true, "Code 2/5 Industrial:"},
    {11, 0, 0, 0, false, false, false, true, false, true, "Codabar:"},
    {12, 1, 0, 0, false, false, false, false, false, true, "Postnet (US only):"},
    {16, 1, 0, 0, false, false, false, false, false, true, "Code 93:"},
    {17, 1, 0, 0, false, false, false, false, false, true, "Code 93 Full ASCII:"},
    {18, 1, 0, 1, false, false, false, true, false, true, "ITF-14:"},
    {19, 1, 0, 1, false, false, false, false, true, false, "Code UPC-A with add-on:"},
    {20, 1, 0, 1, false, false, false, false, true, false, "Code UPC-A with add-on:"},
    {21, 1, 0, 1, false, false, false, false, true, false, "Code UPC-E with add-on:"},
    {22, 1, 0, 1, false, false, false, false, true, false, "Code UPC-E with add-on:"},
    {23, 1, 0, 0, false, false, false, false, false, true, "Intelligent Mail (US only):"},
};

// The check states the person set before choosing the code type, with
// "Display Human Readable Text" cleared in both.
struct Prior {
  // 1 for ticked, 0 for cleared, in the order in which the names of the tests print them.
  int checksum, startStop, showChecksum;
};

// Each test gets one row and one prior state, so a forced value is told apart from one that merely
// happened to be there.
class CodeTypeRowTest : public MainDialogTest,
                        public ::testing::WithParamInterface<std::tuple<TypeRow, Prior>> {};

TEST_P(CodeTypeRowTest, ForcesValuesAndEnablesControls) {
  const auto [row, prior] = GetParam();
  // Code 39 forces nothing and enables every check box, so the person can
  // reach any state there.
  ChooseCodeType(kCode39);
  // The dialog starts with checksum 1, start / stop 0 and display checksum 1, so a click is needed
  // only where the prior state differs: {0, 1, 0} takes all three, {1, 1, 1} only start / stop.
  // The order matters: clearing the checksum disables "display checksum", and clearing the text
  // disables both display boxes, so those two clicks come last.
  if (prior.showChecksum == 0) Click(Page(ui::kLinearShowChecksum));
  if (prior.startStop == 1) Click(Page(ui::kLinearShowStartStop));
  if (prior.checksum == 0) Click(Page(ui::kLinearChecksum));
  Click(Page(ui::kLinearShowText));
  // Asserts, because the expectations below are worked out from this state.
  ASSERT_EQ(linearSettings.checksum, prior.checksum);
  ASSERT_EQ(linearSettings.showStartStop, prior.startStop);
  ASSERT_EQ(linearSettings.showChecksum, prior.showChecksum);
  ASSERT_EQ(linearSettings.showText, 0);

  ChooseCodeType(row.type);
  EXPECT_EQ(linearSettings.codeType, row.type);
  // Choosing a type ticks the text again, whatever the type; it was cleared just above.
  EXPECT_EQ(linearSettings.showText, 1);
  // Type 9 after {0, 1, 0}, for example: the checksum stays 0, start / stop is forced from 1 to 0,
  // and display checksum stays 0.
  EXPECT_EQ(linearSettings.checksum, row.checksum >= 0 ? row.checksum : prior.checksum);
  EXPECT_EQ(linearSettings.showStartStop, row.startStop >= 0 ? row.startStop : prior.startStop);
  EXPECT_EQ(linearSettings.showChecksum,
            row.showChecksum >= 0 ? row.showChecksum : prior.showChecksum);
  // The boxes show the record.
  EXPECT_EQ(Page<QCheckBox>(ui::kLinearShowText)->isChecked(), true);
  EXPECT_EQ(Page<QCheckBox>(ui::kLinearChecksum)->isChecked(), linearSettings.checksum == 1);
  EXPECT_EQ(Page<QCheckBox>(ui::kLinearShowChecksum)->isChecked(),
            linearSettings.showChecksum == 1);
  EXPECT_EQ(Page<QCheckBox>(ui::kLinearShowStartStop)->isChecked(),
            linearSettings.showStartStop == 1);

  // The enabling comes from the row alone, not from the values. Code 39 with the checksum cleared
  // still gets "display checksum" enabled here, although clearing the checksum by a click disables
  // it.
  EXPECT_EQ(Page(ui::kLinearChecksum)->isEnabled(), row.checksumBox);
  EXPECT_TRUE(Page(ui::kLinearShowText)->isEnabled());
  EXPECT_EQ(Page(ui::kLinearShowChecksum)->isEnabled(), row.showChecksumBox);
  EXPECT_EQ(Page(ui::kLinearShowStartStop)->isEnabled(), row.startStopBox);
  EXPECT_EQ(Page(ui::kLinearRatio)->isEnabled(), row.ratio);
  EXPECT_EQ(Page(ui::kLinearAddOn)->isEnabled(), row.addOn);
  EXPECT_EQ(Page(ui::kLinearFont)->isEnabled(), row.fonts);
  EXPECT_EQ(Page(ui::kLinearFontSize)->isEnabled(), row.fonts);
  for (int id : {ui::kLinearData, ui::kLinearModuleWidth, ui::kLinearModuleHeight}) {
    EXPECT_TRUE(Page(id)->isEnabled()) << id;
  }
  // The facts stand in the main dialog, so this also shows that the choice made in the page got
  // through to it.
  EXPECT_TRUE(Main<QLabel>(ui::kMainFacts)->text().startsWith(row.factsStart));
  EXPECT_TRUE(messages.empty());
}

// Builds names such as "Type6AfterChecks010". GoogleTest wants the names within a suite to be
// unique and made of letters and digits, which the type number and the three prior digits provide.
std::string RowName(const ::testing::TestParamInfo<std::tuple<TypeRow, Prior>>& info) {
  const TypeRow& row = std::get<0>(info.param);
  const Prior& prior = std::get<1>(info.param);
  return "Type" + std::to_string(row.type) + "AfterChecks" + std::to_string(prior.checksum) +
         std::to_string(prior.startStop) + std::to_string(prior.showChecksum);
}

// 21 rows with 2 prior states make 42 tests. Start / stop is 1 in both, as 0 is the only value a
// row forces on it; the other two differ, since rows force them either way.
INSTANTIATE_TEST_SUITE_P(EveryCodeType, CodeTypeRowTest,
                         ::testing::Combine(::testing::ValuesIn(kRows),
                                            ::testing::Values(Prior{0, 1, 0}, Prior{1, 1, 1})),
                         RowName);

TEST_F(LinearPageTest, DisplayTextSwitchFollowsItsOwnRule) {
  struct Case {
    int type;
    bool enabledAfterRetick;
  };
  // Code 128: the table disables Start / Stop, re-ticking enables it;
  // Postnet: the table enables the fonts, re-ticking disables them.
  for (const Case& c : {Case{kCode128, true}, Case{kPostnet, false}, Case{kEan8, false}}) {
    // The choice ticks the text, so the first click below clears it and the second ticks it again.
    ChooseCodeType(c.type);
    Click(Page(ui::kLinearShowText));
    EXPECT_EQ(linearSettings.showText, 0);
    // With no text shown, nothing that shapes the text can be used, whatever the row says.
    for (int id : {ui::kLinearShowChecksum, ui::kLinearShowStartStop, ui::kLinearFont,
                   ui::kLinearFontSize}) {
      EXPECT_FALSE(Page(id)->isEnabled()) << c.type << " " << id;
    }
    Click(Page(ui::kLinearShowText));
    EXPECT_EQ(linearSettings.showText, 1);
    for (int id : {ui::kLinearShowChecksum, ui::kLinearShowStartStop, ui::kLinearFont,
                   ui::kLinearFontSize}) {
      // After the text is ticked again all four controls share one state, even where the row
      // treats them differently, as it does for Code 128 and Postnet.
      EXPECT_EQ(Page(id)->isEnabled(), c.enabledAfterRetick) << c.type << " " << id;
    }
  }
}

// The codes from 16 on follow their row when the text is ticked again:
// the fonts come back, the check boxes their row leaves off stay off.
TEST_F(LinearPageTest, DisplayTextSwitchFollowsTheRowFromCode16On) {
  // All three rows enable the fonts and leave both display boxes off, so a rule that switched the
  // four controls together would fail here.
  for (int type : {kCode93, kItf14, kIntelligentMail}) {
    ChooseCodeType(type);
    // Type 23 cannot be a position in a list of 21 entries, so the page has to translate the
    // selection into a type; the page's answer and the record are both checked.
    EXPECT_EQ(Linear().GetSelectedCodeType(), type);
    EXPECT_EQ(linearSettings.codeType, type);
    Click(Page(ui::kLinearShowText));
    EXPECT_FALSE(Page(ui::kLinearFont)->isEnabled()) << type;
    Click(Page(ui::kLinearShowText));
    EXPECT_TRUE(Page(ui::kLinearFont)->isEnabled()) << type;
    EXPECT_TRUE(Page(ui::kLinearFontSize)->isEnabled()) << type;
    // Here the text switch differs from Code 128, where the same click enables these boxes.
    EXPECT_FALSE(Page(ui::kLinearShowChecksum)->isEnabled()) << type;
    EXPECT_FALSE(Page(ui::kLinearShowStartStop)->isEnabled()) << type;
  }
}

// "Display checksum" needs both a checksum and shown text. Code 39 serves for this because its row
// enables every box, so each can be clicked.
TEST_F(LinearPageTest, ChecksumSwitchEnablesDisplayChecksumOnlyWithTextShown) {
  ChooseCodeType(kCode39);
  // The checksum is still ticked from the start, as Code 39 forces nothing, so this click clears
  // it.
  Click(Page(ui::kLinearChecksum));
  EXPECT_EQ(linearSettings.checksum, 0);
  EXPECT_FALSE(Page(ui::kLinearShowChecksum)->isEnabled());
  Click(Page(ui::kLinearChecksum));
  EXPECT_EQ(linearSettings.checksum, 1);
  EXPECT_TRUE(Page(ui::kLinearShowChecksum)->isEnabled());

  Click(Page(ui::kLinearShowText));  // text off
  Click(Page(ui::kLinearChecksum));  // checksum off
  Click(Page(ui::kLinearChecksum));  // checksum on, but no text shown
  EXPECT_EQ(linearSettings.checksum, 1);
  // With the text off, ticking the checksum changes the record but must not bring this box back.
  EXPECT_FALSE(Page(ui::kLinearShowChecksum)->isEnabled());

  // Codabar and Postnet are outside the rule even with everything ticked.
  ChooseCodeType(kCode39);
  Click(Page(ui::kLinearChecksum));
  ChooseCodeType(kCodabar);
  EXPECT_FALSE(Page(ui::kLinearChecksum)->isEnabled());
}

// Each text is turned into a single precision number, multiplied by 100, cut towards zero and held
// within 16 bits.
TEST_F(LinearPageTest, TypedLengthsAreHundredthsTruncatedFromSinglePrecision) {
  struct Case {
    const char* typed;
    const char* prefix;  // typed afterwards at the start of the edit
    // The value in the record after the last key, in hundredths.
    int16_t stored;
  };
  // A lone "-" is no number yet, so a sign is typed in front of the digits.
  const Case cases[] = {
      {"0.33", "", 33},   {"0.29", "", 28},  {"0", "", 0},       {"5", "-", -500},
      {"1.5mm", "", 150}, {"2e-1", " ", 20}, {"400", "", 32767}, {"400", "-", -32768},
  };
  // 0.29 in single precision is about 0.28999999, which times 100 gives 28.999999 and is cut to
  // 28; the product must not be rounded back to single precision, or it would become 29. 0.33 lies
  // slightly above its decimal value and gives 33. 400 would be 40000, beyond 32767, so it stops
  // at the limit, and -400 stops at -32768. Units after the number, a leading space and an
  // exponent are accepted.
  auto* width = Page<QLineEdit>(ui::kLinearModuleWidth);
  for (const Case& c : cases) {
    Retype(width, QString::fromUtf8(c.typed));
    // Home puts the cursor before the digits, so the prefix turns "5" into "-5".
    QTest::keyClick(width, Qt::Key_Home);
    QTest::keyClicks(width, QString::fromUtf8(c.prefix));
    EXPECT_EQ(linearSettings.moduleWidth, c.stored) << c.prefix << c.typed;
  }
  Retype(Page<QLineEdit>(ui::kLinearModuleHeight), QStringLiteral("15.5"));
  EXPECT_EQ(linearSettings.moduleHeight, 1550);
  // The ratio edit is disabled for EAN 8; Code 39 enables it.
  ChooseCodeType(kCode39);
  Retype(Page<QLineEdit>(ui::kLinearRatio), QStringLiteral("2.5"));
  // The ratio is stored as typed, not in hundredths. 2.5 has an exact binary form, so comparing
  // with == is sound.
  EXPECT_EQ(linearSettings.ratio, 2.5f);
  // Values held at the 16 bit limits bring no message either.
  EXPECT_TRUE(messages.empty());
}

TEST_F(LinearPageTest, EmptiedEditKeepsValueAndLettersShowOneMessage) {
  auto* height = Page<QLineEdit>(ui::kLinearModuleHeight);
  Retype(height, QString());
  // An empty edit counts as not filled in yet, so it neither complains nor changes the record.
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(linearSettings.moduleHeight, 2400);

  // A ratio written without a notification shows that the exchange stops
  // at the failing edit: entries after it keep their values.
  Page<QLineEdit>(ui::kLinearRatio)->setText(QStringLiteral("5"));
  // This key starts the exchange, which fails at the height before it comes to the ratio.
  QTest::keyClicks(height, QStringLiteral("x"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Please enter a number.");
  EXPECT_EQ(messages[0].caption, "Quellmark");
  EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(linearSettings.moduleHeight, 2400);
  // The "5" in the ratio edit was not read; the record still has the starting 3.
  EXPECT_EQ(linearSettings.ratio, 3.0f);
  EXPECT_EQ(QApplication::focusWidget(), height);
  EXPECT_EQ(height->selectedText(), "x");

  // Typing on replaces the selected text, and each mistake is told once.
  QTest::keyClicks(height, QStringLiteral("y"));
  // Counted from the start of the test: one message for "x" and one for "y".
  EXPECT_EQ(messages.size(), 2u);
  // Had the "x" not been selected, the edit would now hold "xy".
  EXPECT_EQ(height->text(), "y");
}

TEST_F(LinearPageTest, DataAndAddOnAreCutToTheirFields) {
  auto* data = Page<QPlainTextEdit>(ui::kLinearData);
  data->setFocus();
  // Selecting first makes the typed text replace "1234567" instead of adding to it.
  data->selectAll();
  const QString typed(120, QChar(u'A'));
  QTest::keyClicks(data, typed);
  // Of the 120 characters typed, 99 are kept and the other 21 dropped.
  EXPECT_EQ(linearSettings.dataLength, 99);
  // The string is read up to its terminating zero, so this also shows that the zero stands right
  // after the last character kept.
  EXPECT_EQ(std::string(linearSettings.data), std::string(99, 'A'));

  // The add-on edit can be used only with the types that carry an add-on.
  ChooseCodeType(kEanAddOn5);
  Retype(Page<QLineEdit>(ui::kLinearAddOn), QStringLiteral("123456"));
  EXPECT_EQ(std::string(linearSettings.addOn), "12345");
  // Text that is too long is cut without a message.
  EXPECT_TRUE(messages.empty());
}

TEST_F(LinearPageTest, EnterAndEscapeInThePageDoNothing) {
  // A line edit, a list, the data edit and a check box, since each kind of control handles these
  // keys in its own way.
  for (int id :
       {ui::kLinearModuleWidth, ui::kLinearCodeType, ui::kLinearData, ui::kLinearShowText}) {
    QWidget* w = Page(id);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Enter);
    QTest::keyClick(w, Qt::Key_Escape);
    // By default a QDialog closes on Escape and may press its default button on Enter, so the page
    // has to keep these keys from having that effect.
    EXPECT_TRUE(dialog->isVisible()) << id;
  }
  // The data edit would normally take Enter as a line break; the unchanged data shows that it did
  // not.
  EXPECT_EQ(std::string(linearSettings.data), "1234567");
  EXPECT_EQ(linearSettings.showText, 1);
  EXPECT_EQ(linearSettings.codeType, kEan8);
  EXPECT_TRUE(messages.empty());

  // A line break in the data is typed with Ctrl+Enter and stored as CR LF.
  auto* data = Page<QPlainTextEdit>(ui::kLinearData);
  data->moveCursor(QTextCursor::End);
  QTest::keyClick(data, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(std::string(linearSettings.data), "1234567\r\n");
  // Seven digits and two characters for the line break.
  EXPECT_EQ(linearSettings.dataLength, 9);
}

TEST_F(LinearPageTest, FontAndSizeChoicesAreStored) {
  ChooseCodeType(kCode39);
  auto* fonts = Page<QComboBox>(ui::kLinearFont);
  // With an empty list the last index would be -1 and nothing could be chosen.
  ASSERT_GT(fonts->count(), 0);
  const int last = fonts->count() - 1;
  Choose(fonts, last);
  // The record holds at most kFontFaceUnits - 1 units of the name, so a longer family name is
  // compared only up to there.
  EXPECT_EQ(QString::fromStdU16String(FontFaceName(linearSettings.fontFace)),
            fonts->itemText(last).left(kFontFaceUnits - 1));
  Choose(Page<QComboBox>(ui::kLinearFontSize), 7);
  EXPECT_EQ(linearSettings.fontSize, 24);
}

TEST(FontListTest, FindsTheFaceFromTheSecondEntryOnward) {
  struct Case {
    // Given unsorted on purpose; the list sorts them before the search.
    QStringList families;
    const char16_t* face;
    const char* selected;  // nullptr: nothing selected
  };
  // The search starts at entry 1, ignores case and accepts an entry that begins with the face. In
  // the first case the sorted list is Arial, arial black, Courier, so "arial" meets "arial black"
  // at 1 before the exact match at 0. In the third, "DEJAVU" takes the second entry for the same
  // reason.
  const Case cases[] = {
      {{"arial black", "Courier", "Arial"}, u"arial", "arial black"},  // entry 1 comes first
      {{"Arial", "Courier"}, u"Arial", "Arial"},                       // wraps round to 0
      {{"DejaVu Sans", "dejavu sans mono"}, u"DEJAVU", "dejavu sans mono"},
      {{"Liberation Sans"}, u"Arial", nullptr},
  };
  for (const Case& c : cases) {
    QComboBox combo;
    ui::FillFontList(&combo, c.face, c.families);
    // One entry per family, in alphabetical order.
    for (int i = 1; i < combo.count(); ++i) {
      // Strictly less, so two names that differ only in case would fail as well.
      EXPECT_LT(QString::compare(combo.itemText(i - 1), combo.itemText(i), Qt::CaseInsensitive), 0);
    }
    if (c.selected) {
      EXPECT_EQ(combo.currentText(), c.selected) << QString::fromUtf16(c.face).toStdString();
    } else {
      // Without a match the list stays unselected instead of falling back to its first entry.
      EXPECT_EQ(combo.currentIndex(), -1);
    }
  }
}

TEST(FontListTest, TheStartFaceShowsAlthoughOnlyItsMetricTwinIsInstalled) {
  // Arial is drawn with Liberation Sans here; the list offers it by name and
  // selects it, while a name fontconfig does not know is not added.
  QStringList families = ui::InstalledFamilies(u"Arial");
  // The rest of the test makes sense only where the twin font is installed.
  ASSERT_TRUE(QFontDatabase::families().contains("Liberation Sans"));
  EXPECT_TRUE(families.contains("Arial"));
  QComboBox combo;
  // Without a list of families, the installed ones are used.
  ui::FillFontList(&combo, u"Arial");
  EXPECT_EQ(combo.currentText(), "Arial");
  EXPECT_FALSE(ui::InstalledFamilies(u"Quellmark Unknown Face").contains("Quellmark Unknown Face"));
  // A face that is installed under its own name is not added a second time.
  EXPECT_EQ(ui::InstalledFamilies(u"Liberation Sans").count("Liberation Sans"), 1);
}

TEST(FontListTest, OneEntryPerFamilyWithoutFoundriesOrCuts) {
  // As fontconfig lists the URW and DejaVu fonts.
  const QStringList listed = {"C059 [UKWN]",           "C059 [urw]",
                              "Nimbus Sans [urw]",     "Nimbus Sans [URW ]",
                              "Nimbus Sans [UKWN]",    "Nimbus Sans Narrow [urw]",
                              "DejaVu Sans",           "DejaVu Sans Condensed",
                              "DejaVu Sans Mono",      "Liberation Sans",
                              "Liberation Sans Narrow"};
  // Stands in for the font database. "Condensed" is a style of DejaVu Sans, which makes "DejaVu
  // Sans Condensed" a mere cut of it. Liberation Sans has no style "Narrow", so "Liberation Sans
  // Narrow" remains a family of its own.
  auto styles = [](const QString& family) -> QStringList {
    if (family == "DejaVu Sans") return {"Book", "Bold", "Condensed", "Condensed Bold Oblique"};
    return {"Regular", "Bold", "Italic"};
  };
  // The eleven names come down to seven: the foundry in brackets is dropped, which merges two C059
  // and three Nimbus Sans entries, and the condensed cut goes.
  QStringList families = ui::OneEntryPerFamily(listed, styles);
  // Sorted here so that the comparison does not depend on the order of the result.
  families.sort();
  EXPECT_EQ(families, QStringList({"C059", "DejaVu Sans", "DejaVu Sans Mono", "Liberation Sans",
                                   "Liberation Sans Narrow", "Nimbus Sans", "Nimbus Sans Narrow"}));

  // The installed list behaves the same, and the start face is in it.
  QComboBox combo;
  ui::FillFontList(&combo, u"Arial");
  EXPECT_EQ(combo.currentText(), "Arial");
  QStringList shown;
  for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
  for (const QString& name : shown) {
    EXPECT_FALSE(name.contains(u'[')) << name.toStdString();
    EXPECT_EQ(shown.count(name), 1) << name.toStdString();
  }
  // Depends on the fonts of the machine, so it is checked only where the condensed cut is listed
  // at all.
  if (QFontDatabase::families().contains("DejaVu Sans Condensed")) {
    EXPECT_FALSE(shown.contains("DejaVu Sans Condensed"));
    EXPECT_TRUE(shown.contains("DejaVu Sans"));
  }
}

}  // namespace
}  // namespace qm::test
