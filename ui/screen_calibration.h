// SPDX-License-Identifier: Apache-2.0
// True size on the screen: the resolution the preview draws at is the
// screen's physical one (what its maker states, through Qt), in the
// window's own pixels, times a factor the person sets once by matching a
// ruler on the screen against a real one. Qt's font resolution (96 on most
// desktops whatever the screen) says nothing about the size of a pixel.
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>

class QDoubleSpinBox;
class QSlider;

namespace qm::ui {

inline constexpr const char* kCalibrateCommand = "&Calibrate size...";

// The settings the factor is kept under between runs.
inline constexpr const char* kSettingsOrganisation = "Quellmark";
inline constexpr const char* kSizeFactorKey = "preview/sizeFactor";

// The factor's range: a screen cannot be off by more than that.
inline constexpr double kMinSizeFactor = 0.25;
inline constexpr double kMaxSizeFactor = 4.0;

// Window pixels per inch of the screen `w` is on: Qt's physical dots per
// inch are counted in device-independent pixels already, so a device pixel
// ratio (QT_SCALE_FACTOR, a scaled desktop) is in them. A screen that
// states no believable size gives its logical resolution.
double PhysicalScreenDpi(const QWidget& w);

// The resolution that draws at true size: physical times factor, rounded,
// at least 1.
int32_t TrueSizeDpi(double physicalDpi, double factor);

// The factor kept between runs (1 when none was kept or it is out of range)
// and keeping one (held to the range).
double StoredSizeFactor();
void StoreSizeFactor(double factor);

// A ruler of 10 cm drawn at the resolution the factor gives, to be matched
// by eye against a real ruler with the slider or the spin box (per cent).
class CalibrateDialog : public QDialog {
 public:
  CalibrateDialog(QWidget* parent, double physicalDpi, double factor);

  double Factor() const { return factor_; }
  void SetFactor(double factor);
  QDoubleSpinBox& PercentBox() { return *percent_; }
  QSlider& Slider() { return *slider_; }

  // The ruler's length in window pixels at the factor now set.
  int RulerPixels() const;

 private:
  double physicalDpi_;
  double factor_;
  QWidget* ruler_;
  QSlider* slider_;
  QDoubleSpinBox* percent_;
};

}  // namespace qm::ui
