// SPDX-License-Identifier: Apache-2.0
#include "ui/screen_calibration.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qm::ui {

namespace {

// Screens that state a size outside this are taken to state none (some
// report 0 mm, some a television's size for a projector).
constexpr double kLowestBelievableDpi = 30;
constexpr double kHighestBelievableDpi = 1200;

// The last tick drawn and the length RulerPixels converts must agree, so both come from this.
constexpr double kRulerMm = 100;

// The slider counts tenths of a per cent.
int SliderSteps(double factor) { return static_cast<int>(std::lround(factor * 1000)); }

// The one name serves as organisation and application, so reading and storing open the same
// settings whatever names the application object carries.
QSettings Settings() {
  return QSettings(QString::fromUtf8(kSettingsOrganisation),
                   QString::fromUtf8(kSettingsOrganisation));
}

// Keeps no length of its own: each paint asks the dialog, so after a change of factor a call to
// update() is enough.
class Ruler : public QWidget {
 public:
  Ruler(QWidget* parent, const CalibrateDialog& dialog) : QWidget(parent), dialog_(dialog) {
    setMinimumHeight(48);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    // Worked back from the whole-pixel length, so the 100 mm tick falls exactly at its end: 378
    // pixels give 3.78 per millimetre.
    const double perMm = dialog_.RulerPixels() / kRulerMm;
    const double left = 10;
    for (int mm = 0; mm <= static_cast<int>(kRulerMm); ++mm) {
      const double x = left + mm * perMm;
      // Centimetres get the longest tick, half centimetres the middle one, and the other
      // millimetres the shortest.
      const int length = mm % 10 == 0 ? 24 : mm % 5 == 0 ? 16 : 8;
      painter.drawLine(QPointF(x, 0), QPointF(x, length));
      if (mm % 10 == 0) painter.drawText(QPointF(x + 2, 40), QString::number(mm / 10));
    }
  }

 private:
  const CalibrateDialog& dialog_;
};

}  // namespace

double PhysicalScreenDpi(const QWidget& w) {
  const QScreen* screen = w.screen();
  const double physical = screen != nullptr ? screen->physicalDotsPerInchX() : 0;
  if (std::isfinite(physical) && physical >= kLowestBelievableDpi &&
      physical <= kHighestBelievableDpi) {
    return physical;
  }
  // Reached with no screen, or with a stated size outside the bounds.
  return w.logicalDpiX();
}

// For example, 96 with a factor of 1.25 gives 120. The upper bound is applied before rounding, so
// the result fits an int32_t; a product that is not finite gives 1.
int32_t TrueSizeDpi(double physicalDpi, double factor) {
  const double dpi = physicalDpi * factor;
  if (!std::isfinite(dpi) || dpi < 1) return 1;
  return static_cast<int32_t>(std::lround(std::min(dpi, 100000.0)));
}

double StoredSizeFactor() {
  bool ok = false;
  const double factor = Settings().value(QString::fromUtf8(kSizeFactorKey), 1.0).toDouble(&ok);
  // Written as a negated range test so that NaN, which fails every comparison, also falls back to
  // 1.
  if (!ok || !(factor >= kMinSizeFactor && factor <= kMaxSizeFactor)) return 1.0;
  return factor;
}

// Held to the range StoredSizeFactor accepts, so a factor just beyond an end is kept as that end,
// not read back as 1.
void StoreSizeFactor(double factor) {
  QSettings settings = Settings();
  settings.setValue(QString::fromUtf8(kSizeFactorKey),
                    std::clamp(factor, kMinSizeFactor, kMaxSizeFactor));
  settings.sync();
}

CalibrateDialog::CalibrateDialog(QWidget* parent, double physicalDpi, double factor)
    : QDialog(parent),
      physicalDpi_(physicalDpi),
      factor_(std::clamp(factor, kMinSizeFactor, kMaxSizeFactor)) {
  setWindowTitle(QStringLiteral("Calibrate size"));
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      QStringLiteral("Hold a ruler against the screen and move the slider until the 10 cm "
                     "drawn match it. The preview then shows symbols at their true size."),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  // The ruler gets a reference to a dialog still being built. It only calls RulerPixels, which
  // needs just the two numbers already set above.
  ruler_ = new Ruler(this, *this);
  layout->addWidget(ruler_);

  auto* row = new QHBoxLayout;
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setRange(SliderSteps(kMinSizeFactor), SliderSteps(kMaxSizeFactor));
  percent_ = new QDoubleSpinBox(this);
  // One decimal of a per cent is the slider's own step, so both controls can show the same value:
  // 1.25 is step 1250 and 125.0 %.
  percent_->setRange(kMinSizeFactor * 100, kMaxSizeFactor * 100);
  percent_->setDecimals(1);
  percent_->setSingleStep(0.5);
  percent_->setSuffix(QStringLiteral(" %"));
  auto* label = new QLabel(QStringLiteral("&Scale"), this);
  label->setBuddy(slider_);
  row->addWidget(label);
  row->addWidget(slider_, 1);
  row->addWidget(percent_);
  layout->addLayout(row);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Reset neither accepts nor rejects the dialog, so it has a handler of its own and the dialog
  // stays open.
  connect(buttons->button(QDialogButtonBox::Reset), &QAbstractButton::clicked, this,
          [this] { SetFactor(1.0); });
  connect(slider_, &QSlider::valueChanged, this, [this](int steps) { SetFactor(steps / 1000.0); });
  connect(percent_, &QDoubleSpinBox::valueChanged, this,
          [this](double value) { SetFactor(value / 100.0); });
  // Needs the ruler, the slider and the box to exist, so it comes after all three are made.
  SetFactor(factor_);
  // Room for the whole ruler at the largest factor the screen allows.
  ruler_->setMinimumWidth(std::min(RulerPixels() + 40, 1400));
}

// The slider, the box and Reset all change the factor through here. factor_ keeps the exact value
// while the controls show it rounded: 1.2344 stays, beside step 1234 and 123.4 %.
void CalibrateDialog::SetFactor(double factor) {
  factor_ = std::clamp(factor, kMinSizeFactor, kMaxSizeFactor);
  {
    // Without the blockers each setValue would signal a change and call SetFactor again with the
    // rounded value, overwriting factor_.
    const QSignalBlocker a(slider_);
    const QSignalBlocker b(percent_);
    slider_->setValue(SliderSteps(factor_));
    percent_->setValue(factor_ * 100);
  }
  // The minimum width only grows, so the layout does not shrink back while the slider moves. The
  // 40 extra pixels hold the left inset and the last number.
  ruler_->setMinimumWidth(std::max(ruler_->minimumWidth(), std::min(RulerPixels() + 40, 1400)));
  ruler_->update();
}

// Uses the same rounded resolution as TrueSizeDpi gives: 96 at factor 1 makes 377.95, so 378
// pixels.
int CalibrateDialog::RulerPixels() const {
  return static_cast<int>(std::lround(kRulerMm / 25.4 * TrueSizeDpi(physicalDpi_, factor_)));
}

}  // namespace qm::ui
