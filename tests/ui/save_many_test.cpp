// SPDX-License-Identifier: Apache-2.0
// "Save many..." from the corner menu, with the dialogs answered by hooks.
#include "ui/save_many.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <fstream>

#include "tests/ui/ui_fixture.h"
#include "ui/message_box.h"
#include "ui/save_tiff.h"

namespace qm::test {
namespace {

// Runs the corner menu's command for saving a whole list and checks the files it leaves and the
// messages it shows. The dialog hook notes what kind of path each file dialog asks for and hands
// out the next entry of answers, or an empty string, which counts as a cancel. The message hook
// collects the texts. Both hooks capture this fixture, so they go in after the base SetUp and come
// out before the base TearDown.
class SaveManyTest : public MainDialogTest {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    previousDialogHook_ = ui::SetFileDialogHook([this](QFileDialog& d) {
      modes << d.fileMode();
      return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    previousMessageHook_ =
        ui::SetMessageHook([this](const ui::ShownMessage& m) { messages << m.text; });
  }
  void TearDown() override {
    ui::SetFileDialogHook(std::move(previousDialogHook_));
    ui::SetMessageHook(std::move(previousMessageHook_));
    MainDialogTest::TearDown();
  }

  QAction* SaveManyAction() {
    for (QAction* a : dialog->AboutButton().menu()->actions()) {
      if (a->text() == ui::kSaveManyCommand) return a;
    }
    return nullptr;
  }

  QTemporaryDir dir;
  // One path for each dialog, taken from the front, so it must be filled before the action is
  // triggered.
  QStringList answers;
  QList<QFileDialog::FileMode> modes;
  QStringList messages;

 private:
  ui::FileDialogHook previousDialogHook_;
  ui::MessageHook previousMessageHook_;
};

TEST_F(SaveManyTest, SavesEveryLineOfTheListInTheFolderAndSaysWhatFailed) {
  const QString list = dir.filePath("labels.txt");
  // The unnamed stream closes at the end of the statement, so the list is complete before it is
  // read. The second line has a letter, which EAN-8 cannot hold.
  std::ofstream(list.toStdString()) << "1234567\n12A4567\n7654321\n";
  // A folder without the list in it, so the listing below shows only what was saved.
  QDir(dir.path()).mkdir("out");
  answers = {list, dir.filePath("out")};
  QAction* action = SaveManyAction();
  ASSERT_NE(action, nullptr);
  action->trigger();
  // The list is a file to open, the place a folder.
  EXPECT_EQ(modes,
            (QList<QFileDialog::FileMode>{QFileDialog::ExistingFile, QFileDialog::Directory}));
  // The page's symbology (EAN-8 at start) and settings, a file a line.
  EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files),
            (QStringList{"label-00001.tiff", "label-00003.tiff"}));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("2 of 3 labels saved")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("line 2: ")) << messages[0].toStdString();
}

TEST_F(SaveManyTest, CancellingADialogSavesNothing) {
  answers = {dir.filePath("labels.csv")};  // the folder dialog is cancelled
  std::ofstream(dir.filePath("labels.csv").toStdString()) << "data\n1234567\n";
  SaveManyAction()->trigger();
  EXPECT_EQ(modes.size(), 2);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList({"*.tiff"}, QDir::Files), QStringList{});
  // An unusable list is said, not saved.
  std::ofstream(dir.filePath("bad.csv").toStdString()) << "data,colour\n1234567,red\n";
  // With both paths given, the refusal comes from the list and not from a cancel.
  answers = {dir.filePath("bad.csv"), dir.path()};
  SaveManyAction()->trigger();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Nothing was saved")) << messages[0].toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList({"*.tiff"}, QDir::Files), QStringList{});
}

}  // namespace
}  // namespace qm::test
