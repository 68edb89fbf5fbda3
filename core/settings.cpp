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
  l.textPosition = 1;
  l.textAlignment = 0;
  SetFontFace(l.fontFace, u"Arial");
  l.fontSize = 10;
  l.bearerBars = 0;

  p.eccLevel = -1;
  p.rows = -1;
  p.rowRatio = 3;
  p.moduleWidth = 50;
  p.showText = 0;
  p.textPosition = 1;
  p.textAlignment = 0;
  SetFontFace(p.fontFace, u"Arial");
  p.fontSize = 10;

  d.moduleSize = 50;
  d.showText = 0;
  d.textPosition = 1;
  d.textAlignment = 0;
  SetFontFace(d.fontFace, u"Arial");
  d.fontSize = 10;
  d.gs1 = 0;

  q.moduleSize = 50;
  q.eccLevel = kQrLevelM;
  q.version = 0;
  q.mask = -1;
  q.eci = 0;
  q.raiseLevel = 0;
  q.gs1 = 0;
  q.showText = 0;
  q.textPosition = 1;
  q.textAlignment = 0;
  SetFontFace(q.fontFace, u"Arial");
  q.fontSize = 10;
}

}  // namespace qm
