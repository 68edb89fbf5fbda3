// SPDX-License-Identifier: Apache-2.0
#include "linear/linear_frame.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/output_geometry.h"
#include "core/text_below.h"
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

// Holds the bars an encoder draws until the text below is measured: a text
// wider than the bars moves them right, and a text that cannot be laid out
// leaves the real surface untouched. Text goes straight through.
class HeldBars : public Surface {
 public:
  explicit HeldBars(Surface& real) : real_(real) {}
  void FillRectangle(float x, float y, float width, float height) override {
    fills_.push_back({x, y, width, height});
  }
  SizeF MeasureString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                      StringAlignment align) override {
    return real_.MeasureString(text, font, layout, align);
  }
  void DrawString(std::u16string_view text, const FontSpec& font, const RectF& layout,
                  StringAlignment align) override {
    real_.DrawString(text, font, layout, align);
  }
  void DrawStringAt(std::u16string_view text, const FontSpec& font, float x, float y) override {
    real_.DrawStringAt(text, font, x, y);
  }
  void Release(float shift) {
    for (const RectF& f : fills_) real_.FillRectangle(f.x + shift, f.y, f.width, f.height);
  }

 private:
  Surface& real_;
  std::vector<RectF> fills_;
};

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
  if (settings.showText == 0 || DrawsOwnDigits(settings.codeType)) {
    if (encoder(target, settings, symbolWidth, symbolHeight, text) == 0) return 0;
    ReportQuietZone(target, settings.codeType, ModulePixels(target, settings.moduleWidth));
    target.width = symbolWidth;
    target.height = symbolHeight;
    return 1;
  }

  // The text below is laid out as under a two-dimensional symbol: broken
  // only where it was typed and between GS1 element strings, so that every
  // output, whatever its text measures, shows the same lines.
  Surface* real = target.graphics;
  HeldBars held(*real);
  target.graphics = &held;
  const int drawn = encoder(target, settings, symbolWidth, symbolHeight, text);
  target.graphics = real;
  if (drawn == 0) return 0;
  ReportQuietZone(target, settings.codeType, ModulePixels(target, settings.moduleWidth));
  const bool gs1 = settings.codeType == kCode128EanUcc && !text.empty() && text.front() == '(';
  std::optional<TextBelow> line =
      MeasureTextBelow(target, DisplayText(text), settings.fontFace, settings.fontSize,
                       settings.textAlignment, symbolWidth, symbolHeight, gs1);
  if (!line) return 0;
  held.Release(static_cast<float>(line->shift));
  target.height = DrawTextBelow(target, *line);
  target.width = line->width;
  return 1;
}

}  // namespace qm
