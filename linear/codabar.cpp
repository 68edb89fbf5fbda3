// SPDX-License-Identifier: Apache-2.0
// Codabar: the data between a start and a stop character, both the one the
// settings choose; no check character.
#include <optional>
#include <string>

#include "core/output_geometry.h"
#include "core/units.h"
#include "linear/bar_pen.h"
#include "linear/encoders.h"

namespace qm {

namespace {

constexpr char kCharacters[] = "0123456789-$:/.+abcd";
constexpr int kCharacterCount = 20;

// Seven elements per character, bar first; W wide, N narrow. Every digit
// and "-" "$" has one wide bar and one wide space (8 is N W W N N N N),
// ": / . +" three wide bars, the letters one wide bar and two wide spaces.
constexpr const char* kPatterns[kCharacterCount] = {
    "NNNNNWW", "NNNNWWN", "NNNWNNW", "WWNNNNN", "NNWNNWN",  // 0-4
    "WNNNNWN", "NWNNNNW", "NWNNWNN", "NWWNNNN", "WNNWNNN",  // 5-9
    "NNNWWNN", "NNWWNNN", "WNNNWNW", "WNWNNNW", "WNWNWNN",  // - $ : / .
    "NNWNWNW", "NNWWNWN", "NWNWNNW", "NNNWNWW", "NNNWWWN",  // + a b c d
};

int IndexOf(unsigned char c) {
  for (int i = 0; i < kCharacterCount; ++i) {
    if (static_cast<unsigned char>(kCharacters[i]) == c) return i;
  }
  return -1;
}

}  // namespace

int EncodeCodabar(RenderTarget& target, const LinearSettings& settings, int32_t& symbolWidth,
                  int32_t& symbolHeight, std::string& text) {
  if (!UsableLength(target, settings)) return 0;
  const auto* data = reinterpret_cast<const unsigned char*>(settings.data);
  int length = settings.dataLength;
  for (int i = 0; i < length; ++i) {
    if (IndexOf(data[i]) < 0) return Refuse(target, Refusal::kInvalidData);
  }

  // No control writes the start/stop field; a value it cannot hold means
  // the usual "d".
  const int startStop = settings.codabarStartStop >= 0 && settings.codabarStartStop <= 3
                            ? settings.codabarStartStop
                            : 3;
  int start = IndexOf(static_cast<unsigned char>('a' + startStop));
  int stop = start;
  // Data typed with its own start and stop (a123456b) is drawn with them; a
  // letter anywhere else would be a stop in mid-symbol, which no reader
  // takes.
  auto isFrame = [](unsigned char c) { return c >= 'a' && c <= 'd'; };
  if (length >= 2 && isFrame(data[0]) && isFrame(data[length - 1])) {
    start = IndexOf(data[0]);
    stop = IndexOf(data[length - 1]);
    ++data;
    length -= 2;
    if (length == 0) {
      return Refuse(target, Refusal::kInvalidData,
                    "there is no data between the start and stop characters");
    }
  }
  for (int i = 0; i < length; ++i) {
    if (isFrame(data[i])) {
      return Refuse(target, Refusal::kInvalidData,
                    std::string("the letters a to d are Codabar's start and stop characters: "
                                "one may begin the data and one end it, none stands inside it"));
    }
  }

  const float module = ModulePixels(target, settings.moduleWidth);
  const float barHeight = MmToPixels(settings.moduleHeight, target.dpi);
  if (!UsableSizes(target, module, barHeight) || !UsableRatio(target, settings.ratio)) return 0;
  const float ratio = EffectiveRatio(target, module, settings.ratio);
  const float wide = (ratio - 1.0f + 1.0f) * module;
  const int k = length + 2;
  auto widthAt = [&](float r) -> std::optional<int32_t> {
    std::optional<int32_t> w = Truncated((3.0f * r + 6.0f) * module * static_cast<float>(k));
    if (!w) return std::nullopt;
    return Truncated(2.0f * module * r + static_cast<float>(*w));
  };
  std::optional<int32_t> width = widthAt(ratio);
  std::optional<int32_t> height = Truncated(barHeight);
  if (!UsableExtent(target, width, height, ratio, height && widthAt(3.0f))) return 0;

  BarPen pen(target, static_cast<float>(target.originX), static_cast<float>(target.originY));
  auto draw = [&](int index) {
    const char* pattern = kPatterns[index];
    for (int e = 0; e < 7; ++e) {
      const float elementWidth = pattern[e] == 'W' ? wide : module;
      if (e % 2 == 0) pen.Fill(elementWidth, barHeight);
      pen.Advance(elementWidth);
    }
    pen.Advance(module);  // the gap between characters
  };
  draw(start);
  for (int i = 0; i < length; ++i) draw(IndexOf(data[i]));
  draw(stop);

  symbolWidth = *width;
  symbolHeight = *height;
  text.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return 1;
}

}  // namespace qm
