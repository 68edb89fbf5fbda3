// SPDX-License-Identifier: Apache-2.0
#include "ui/dialog_layout.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstdlib>

#include "ui/dialog_edits.h"

namespace qm::ui {

namespace {

// Rounds a x b / c to the nearest integer, halves away from zero, for the
// small positive numbers of dialog units.
int MulDivRound(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>(p >= 0 ? (p + half) / c : -((-p + half) / c));
}

// Height of a combo box's edit field in dialog units, to work out how many
// entries its dropped list shows.
constexpr int kComboFieldHeight = 12;

// Height of a one-line static text in dialog units.
constexpr int kOneLine = 8;

QWidget* MakeDefault(const ControlEntry& c, QWidget* parent) {
  const QString text = QString::fromUtf8(c.text ? c.text : "");
  switch (c.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
      auto* b = new QPushButton(text, parent);
      // Enter never presses a button by itself; only the template's
      // default button is the default.
      b->setAutoDefault(false);
      b->setDefault(c.kind == ControlKind::kDefPushButton);
      return b;
    }
    case ControlKind::kGroupBox: {
      // The frame line runs through the middle of the title, as dialog
      // group boxes look, so controls placed just below the title do not
      // sit on the line.
      auto* g = new QGroupBox(text, parent);
      const int half = QFontMetrics(parent->font()).height() / 2;
      g->setStyleSheet(
          QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                         "QGroupBox::title { subcontrol-origin: margin; left: 6px; "
                         "padding: 0px 1px; }")
              .arg(half));
      // A group box only frames its controls. Where the template lists it
      // after them it lies above them, and clicks must still reach them.
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      return g;
    }
    case ControlKind::kStaticText: {
      auto* l = new QLabel(parent);
      l->setTextFormat(Qt::PlainText);
      l->setText(text);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      l->setWordWrap(true);
      return l;
    }
    case ControlKind::kStaticBlackFrame: {
      auto* f = new QFrame(parent);
      f->setFrameStyle(QFrame::Box | QFrame::Plain);
      return f;
    }
    case ControlKind::kEdit:
      return new QLineEdit(parent);
    case ControlKind::kMultiLineEdit:
      return new DialogMultiLineEdit(parent);
    case ControlKind::kCheckBox:
      return new QCheckBox(text, parent);
    case ControlKind::kDropDownCombo: {
      auto* combo = new DialogComboBox(parent);
      if (c.style & kStyleVScroll) combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      // The template's height is that of the dropped list; an entry is as
      // high as a line of the dialog font (8 units).
      combo->setMaxVisibleItems(std::max(1, (c.height - kComboFieldHeight) / 8));
      return combo;
    }
    case ControlKind::kTabControl:
      return new QTabWidget(parent);
  }
  return new QWidget(parent);
}

}  // namespace

QFont DialogFont() {
  // "MS Shell Dlg" is the dialog face of the templates; on Linux the
  // metric-compatible Liberation Sans stands for it.
  static const bool substituted = [] {
    QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")});
    return true;
  }();
  (void)substituted;
  QFont font(QStringLiteral("MS Shell Dlg"));
  font.setPointSize(8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

int BaseUnits::X(int dialogUnits) const { return MulDivRound(dialogUnits, cx, 4); }
int BaseUnits::Y(int dialogUnits) const { return MulDivRound(dialogUnits, cy, 8); }

QRect BaseUnits::Rect(int x, int y, int width, int height) const {
  return QRect(X(x), Y(y), X(width), Y(height));
}

QSize BaseUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }

BaseUnits BaseUnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  BaseUnits units;
  // Average of the 52 letters, rounded to the nearest pixel.
  units.cx = (letters / 26 + 1) / 2;
  units.cy = metrics.height();
  if (units.cx <= 0) units.cx = 1;
  if (units.cy <= 0) units.cy = 1;
  return units;
}

QWidget* DialogControls::Get(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

void DialogControls::Add(int id, QWidget* widget) {
  if (id != kNoId) byId_[id] = widget;
  inOrder_.push_back(widget);
}

DialogControls BuildDialog(QWidget* dialog, const DialogTemplate& tmpl,
                           const ControlFactory& factory) {
  dialog->setFont(DialogFont());
  const BaseUnits units = BaseUnitsOf(dialog->font());
  dialog->resize(units.Size(tmpl.width, tmpl.height));
  if (tmpl.caption && *tmpl.caption) dialog->setWindowTitle(QString::fromUtf8(tmpl.caption));

  DialogControls controls;
  for (const ControlEntry& c : tmpl.controls) {
    QWidget* w = factory ? factory(c, dialog) : nullptr;
    if (w == nullptr) w = MakeDefault(c, dialog);
    QRect r = units.Rect(c.x, c.y, c.width, c.height);
    // A combo box's own height is its edit field; the template's height is
    // that of the dropped list.
    if (c.kind == ControlKind::kDropDownCombo) r.setHeight(w->sizeHint().height());
    // A one-line label was measured for the dialog face of its day; where
    // the face standing in for it is wider, the label grows to the right
    // instead of losing its last word.
    if (c.kind == ControlKind::kStaticText && c.height <= kOneLine) {
      auto* label = static_cast<QLabel*>(w);
      label->setWordWrap(false);
      r.setWidth(std::max(r.width(), label->sizeHint().width()));
    }
    w->setGeometry(r);
    if (c.id != kNoId) w->setObjectName(QStringLiteral("control%1").arg(c.id));
    controls.Add(c.id, w);
  }
  return controls;
}

}  // namespace qm::ui
