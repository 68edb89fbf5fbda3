// SPDX-License-Identifier: Apache-2.0
// Settings, recording and round-trip conditions shared by the tests of the
// wide/narrow symbologies and Postnet.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/recording_surface.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "tests/support/images.h"

namespace qm::test::linear_symbol {

// The settings the figures are given for: 300 dpi, 0.50 mm modules, 24 mm
// bars, ratio 3, checksum on and shown, start/stop not shown.
struct Symbol {
  int16_t codeType = kCode39;
  std::string data;  // bytes as stored (Windows-1252)
  int16_t moduleWidth = 50;
  int16_t moduleHeight = 2400;
  float ratio = 3.0f;
  bool checksum = true;
  bool showChecksum = true;
  bool showStartStop = false;
  bool showText = false;
};

inline void Apply(const Symbol& s) {
  SetDefaultSettings();
  LinearSettings& l = linearSettings;
  l.codeType = s.codeType;
  StoreLinearText(l, FromAnsi(s.data), u"");
  l.moduleWidth = s.moduleWidth;
  l.moduleHeight = s.moduleHeight;
  l.ratio = s.ratio;
  l.checksum = s.checksum ? 1 : 0;
  l.showChecksum = s.showChecksum ? 1 : 0;
  l.showStartStop = s.showStartStop ? 1 : 0;
  l.showText = s.showText ? 1 : 0;
}

// What one drawing left on a recording surface.
struct Recorded {
  RecordingSurface surface;
  int drawn = 0;
  int32_t width = 0;
  int32_t height = 0;
};

inline Recorded Record(const Symbol& s, int dpi = 300) {
  Apply(s);
  Recorded r;
  renderTarget.width = -1;
  renderTarget.height = -1;
  r.drawn = RecordActive(r.surface, dpi);
  r.width = renderTarget.width;
  r.height = renderTarget.height;
  return r;
}

// The rendering conditions of a round trip: module width in 1/100 mm,
// ratio and resolution.
struct Condition {
  int16_t moduleWidth;
  float ratio;
  int dpi;
};

// Module widths 0.25 to 0.66 mm, ratios 2 to 3, at 96, 300 and 600 dpi,
// leaving out what gives less than two pixels per narrow module.
inline std::vector<Condition> RoundTripConditions() {
  std::vector<Condition> out;
  for (int dpi : {96, 300, 600}) {
    for (int16_t module : {25, 33, 50, 66}) {
      if (module * dpi < 2 * 2540) continue;
      for (float ratio : {2.0f, 2.5f, 3.0f}) out.push_back({module, ratio, dpi});
    }
  }
  return out;
}

inline std::string Describe(const Condition& c) {
  return "module " + std::to_string(c.moduleWidth) + "/100 mm, ratio " + std::to_string(c.ratio) +
         ", " + std::to_string(c.dpi) + " dpi";
}

inline float ModulePixels(const Condition& c) {
  return static_cast<float>(c.moduleWidth) * static_cast<float>(c.dpi) / 2540.0f;
}

// White space a reader wants before and after the symbol: ten narrow
// modules and some, in pixels.
inline int QuietZone(const Condition& c) { return std::max(20, 12 * c.moduleWidth * c.dpi / 2540); }

// Random strings of `length` characters drawn from `alphabet`.
inline std::string RandomText(std::mt19937& random, const std::string& alphabet, size_t length) {
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string s;
  for (size_t i = 0; i < length; ++i) s += alphabet[pick(random)];
  return s;
}

}  // namespace qm::test::linear_symbol
