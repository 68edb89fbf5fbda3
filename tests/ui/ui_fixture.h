// SPDX-License-Identifier: Apache-2.0
// A running main dialog for the widget tests, driven with clicks and keys,
// with message boxes recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <vector>

#include "core/settings.h"
#include "core/symbology.h"
#include "ui/linear_dlg.h"
#include "ui/main_dlg.h"
#include "ui/message_box.h"
#include "ui/page_tab_ctrl.h"
#include "ui/preview_area.h"

namespace qm::test {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHook_ =
        ui::SetMessageHook([this](const ui::ShownMessage& m) { messages.push_back(m); });
    dialog = std::make_unique<ui::CMainDlg>();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->activateWindow();
    QApplication::processEvents();
  }

  void TearDown() override {
    dialog.reset();
    ui::SetMessageHook(std::move(previousHook_));
  }

  ui::CLinearDlg& Linear() { return dialog->TabControl().LinearPage(); }

  template <typename T = QWidget>
  T* Page(int id) {
    T* w = Linear().Controls().As<T>(id);
    EXPECT_NE(w, nullptr) << "linear page control " << id;
    return w;
  }
  template <typename T = QWidget>
  T* Main(int id) {
    T* w = dialog->Control<T>(id);
    EXPECT_NE(w, nullptr) << "main dialog control " << id;
    return w;
  }

  // Picks an entry of a combo box the way a person does: open the list,
  // click the entry.
  static void Choose(QComboBox* combo, int index) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ASSERT_EQ(combo->currentIndex(), index);
  }

  // The list shows the linear rows in table order, so codes from 16 on sit
  // at other entries.
  void ChooseCodeType(int type) {
    Choose(Page<QComboBox>(ui::kLinearCodeType), LinearListIndexOfCode(type));
  }

  static void Click(QWidget* w) {
    ASSERT_TRUE(w->isEnabled()) << "a disabled control cannot be clicked";
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
  }

  // Replaces an edit's text as a person would: select all, then type.
  static void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(edit, text);
    }
  }

  void ClickTab(int index) {
    QTabBar* bar = dialog->TabControl().tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QApplication::processEvents();
  }

  // The canvas as the screen shows it, once the frame has taken its new
  // size (the frame sizes its canvas when the events are processed).
  QImage PreviewPixels() {
    QApplication::processEvents();
    return dialog->Preview().grab().toImage();
  }

  std::vector<ui::ShownMessage> messages;
  std::unique_ptr<ui::CMainDlg> dialog;

 private:
  ui::MessageHook previousHook_;
};

// First dark pixel in reading order, (-1, -1) when the image is white.
inline QPoint FirstDark(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) return {x, y};
    }
  }
  return {-1, -1};
}

inline QString Utf16(const char16_t* s) { return QString::fromUtf16(s); }

}  // namespace qm::test
