#include "linear/linear_frame.h"

#include <limits>
#include <string>

#include "core/output_geometry.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "linear/encoders.h"

namespace qm {

namespace {

int EncodeCode128Plain(RenderTarget& t, const LinearSettings& s, int32_t& w, int32_t& h,
                       std::string& text) {
  return EncodeCode128(t, s, w, h, text, 0);
}

int EncodeCode128EanUcc(RenderTarget& t, const LinearSettings& s, int32_t& w, int32_t& h,
                        std::string& text) {
  return EncodeCode128(t, s, w, h, text, 1);
}

// Indexed by codeType 0 to 12.
constexpr LinearEncoder kEncoders[] = {
    EncodeEan,          EncodeEan,     EncodeEan,          EncodeEan,           EncodeUpc,
    EncodeUpc,          EncodeCode39,  EncodeCode128Plain, EncodeCode128EanUcc, EncodeInterleaved25,
    EncodeIndustrial25, EncodeCodabar, EncodePostnet,
};
constexpr int kEncoderCount = static_cast<int>(sizeof kEncoders / sizeof kEncoders[0]);

// Indexed by codeType from kCode93 on: the linear codes that follow the
// two-dimensional ones.
constexpr LinearEncoder kLaterEncoders[] = {
    EncodeCode93, EncodeCode93, EncodeItf14, EncodeUpc,
    EncodeUpc,    EncodeUpc,    EncodeUpc,   EncodeIntelligentMail,
};
constexpr int kLaterEncoderCount =
    static_cast<int>(sizeof kLaterEncoders / sizeof kLaterEncoders[0]);

// The encoder of a code type, or nullptr when it is no linear symbology.
LinearEncoder EncoderFor(int codeType) {
  if (codeType >= 0 && codeType < kEncoderCount) return kEncoders[codeType];
  const int later = codeType - kCode93;
  if (later >= 0 && later < kLaterEncoderCount) return kLaterEncoders[later];
  return nullptr;
}

// EAN and UPC, add-ons included, draw their own digits.
bool DrawsOwnDigits(int codeType) {
  return codeType <= kUpcA || (codeType >= kUpcAAddOn2 && codeType <= kUpcEAddOn5);
}

// Bars plus text, truncated toward zero. A huge font wrapped in a narrow
// symbol can measure taller than any extent: the height then stops at the
// largest one instead of converting a float that int32 cannot hold.
int32_t TruncatedHeight(float total, int32_t symbolHeight) {
  constexpr float kLimit = 2147483648.0f;  // 2^31
  if (total >= -kLimit && total < kLimit) return static_cast<int32_t>(total);
  return total > 0 ? std::numeric_limits<int32_t>::max() : symbolHeight;
}

}  // namespace

int RenderLinear(RenderTarget& target, const LinearSettings& settings) {
  target.refusal = {};
  if (settings.dataLength == 0) return Refuse(target, Refusal::kNoData);
  std::string text;
  const LinearEncoder encoder = EncoderFor(settings.codeType);
  if (encoder == nullptr) {
    return Refuse(target, Refusal::kInvalidData,
                  "code type " + std::to_string(settings.codeType) + " is no linear symbology");
  }
  if (RefusedForNoSurface(target)) return 0;

  int32_t symbolWidth = 0;
  int32_t symbolHeight = 0;
  if (encoder(target, settings, symbolWidth, symbolHeight, text) == 0) {
    return 0;
  }
  ReportQuietZone(target, settings.codeType, ModulePixels(target, settings.moduleWidth));

  if (settings.showText == 0 || DrawsOwnDigits(settings.codeType)) {
    target.width = symbolWidth;
    target.height = symbolHeight;
    return 1;
  }

  FontSpec font{FontFaceName(settings.fontFace), PointsToEm(settings.fontSize, target.dpi)};
  StringAlignment align = AlignmentFromSetting(settings.textAlignment);
  std::u16string wide = DisplayText(text);
  RectF layout{0, 0, static_cast<float>(symbolWidth), 1000.0f};
  SizeF box = target.graphics->MeasureString(wide, font, layout, align);
  RectF placed{static_cast<float>(target.originX),
               static_cast<float>(target.originY + symbolHeight), static_cast<float>(symbolWidth),
               1000.0f};
  target.graphics->DrawString(wide, font, placed, align);
  target.width = symbolWidth;
  target.height = TruncatedHeight(static_cast<float>(symbolHeight) + box.height, symbolHeight);
  return 1;
}

}  // namespace qm
