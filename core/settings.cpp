// SPDX-License-Identifier: Apache-2.0
#include "core/settings.h"

#include <cstring>

#include "core/render_target.h"

namespace qm {

LinearSettings linearSettings{};
Pdf417Settings pdf417Settings{};
DataMatrixSettings dataMatrixSettings{};
QrCodeSettings qrCodeSettings{};
OutputSettings outputSettings{};
int32_t renderDpi = 0;
RenderTarget renderTarget{};

void SetFontFace(char16_t (&field)[kFontFaceUnits], const char16_t* face) {
  std::memset(field, 0, sizeof field);
  for (int i = 0; i < kFontFaceUnits - 1 && face[i] != 0; ++i) field[i] = face[i];
}

std::u16string FontFaceName(const char16_t (&field)[kFontFaceUnits]) {
  int n = 0;
  while (n < kFontFaceUnits && field[n] != 0) ++n;
  return std::u16string(field, static_cast<size_t>(n));
}

namespace {

// What every page starts its human-readable text with.
template <typename Settings>
void SetTextDefaults(Settings& s) {
  s.textPosition = 1;
  s.textAlignment = 0;
  SetFontFace(s.fontFace, u"Arial");
  s.fontSize = 10;
}

}  // namespace

void SetDefaultSettings() {
  SetDefaultSettings(linearSettings, pdf417Settings, dataMatrixSettings, qrCodeSettings);
  outputSettings = OutputSettings{};
  renderTarget.margin = 10;
}

void SetDefaultSettings(LinearSettings& l, Pdf417Settings& p, DataMatrixSettings& d,
                        QrCodeSettings& q) {
  std::memset(l.data, 0, sizeof l.data);
  std::memcpy(l.data, "1234567", 7);
  std::memset(l.addOn, 0, sizeof l.addOn);
  l.codeType = kEan8;
  l.checksum = 1;
  l.moduleWidth = 50;
  l.moduleHeight = 2400;
  l.ratio = 3.0f;
  l.codabarStartStop = 3;
  l.showText = 1;
  l.showStartStop = 0;
  l.showChecksum = 1;
  SetTextDefaults(l);
  l.bearerBars = 0;
  l.bearerBarsOnly = 0;

  p.eccLevel = -1;
  p.rows = -1;
  p.rowRatio = 3;
  p.moduleWidth = 50;
  p.showText = 0;
  SetTextDefaults(p);
  p.smallest = 0;
  p.columns = 0;
  p.aspect = 0;
  p.eci = 0;

  d.moduleSize = 50;
  d.showText = 0;
  SetTextDefaults(d);
  d.gs1 = 0;
  d.smallest = 0;
  d.sizeChoice = 0;
  d.fixedRows = 0;
  d.fixedColumns = 0;
  d.dmre = 0;
  d.legacy144 = 0;
  d.eci = 0;
  d.gs1DigitalLink = 0;
  d.dlDomain = "https://id.gs1.org";

  q.moduleSize = 50;
  q.eccLevel = kQrLevelM;
  q.version = 0;
  q.mask = -1;
  q.eci = 0;
  q.raiseLevel = 0;
  q.gs1 = 0;
  q.showText = 0;
  SetTextDefaults(q);
  q.gs1DigitalLink = 0;
  q.dlDomain = "https://id.gs1.org";
}

}  // namespace qm
