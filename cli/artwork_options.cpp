// SPDX-License-Identifier: Apache-2.0
#include "cli/artwork_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cli/options.h"
#include "output/artwork.h"

namespace qm {

namespace {

// Turns the text of artwork options into an ArtworkRequest, and that request into OutputSettings.
// SetArtworkOption takes one option at a time and stores its value only if it passes the checks;
// the return value tells whether the name was known, not whether the value was good.
// ApplyArtworkRequest then lays the given fields over the output it receives and settles what
// depends on several options together, such as the colours under invert. The small parsers leave
// their out-parameter unchanged when they fail.
bool Number(const char* text, double& value) {
  // strtod sets errno on a range error but never clears it, so an old value would look like a
  // failure.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // Refuses empty text, trailing text as in 5mm, and the inf and nan that strtod itself accepts.
  if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// RRGGBB, with or without a leading #.
bool Colour(const char* text, int32_t& value) {
  if (*text == '#') ++text;
  if (std::strlen(text) != 6) return false;
  int32_t v = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    // Setting bit 0x20 turns A to F into a to f; digits are tested on the unchanged character.
    const char lower = static_cast<char>(*c | 0x20);
    int digit = -1;
    if (*c >= '0' && *c <= '9') digit = *c - '0';
    if (lower >= 'a' && lower <= 'f') digit = lower - 'a' + 10;
    if (digit < 0) return false;
    // The first pair ends up in the high byte: 1a3c7f becomes 0x1A3C7F. Six digits always fit an
    // int32_t.
    v = v * 16 + digit;
  }
  value = v;
  return true;
}

// The order is that of ArtworkRequest::sideMm and OutputSettings::margins, which are indexed
// alike.
constexpr const char* kSides[4] = {"margin-left", "margin-top", "margin-right", "margin-bottom"};

// Millimetres to micrometres, 0 to 10 m.
bool Micrometres(double mm, int32_t& um) {
  // Written as a negation so that NaN is refused too. The upper limit gives 10,000,000
  // micrometres, well within int32_t.
  if (!(mm >= 0) || mm > 10000) return false;
  um = static_cast<int32_t>(std::lround(mm * 1000));
  return true;
}

}  // namespace

// `error` is written only on a refusal and never cleared, so it has to be empty on entry. An
// option given twice keeps its last good value.
bool SetArtworkOption(CliRequest& r, std::string_view name, const char* value, std::string& error) {
  ArtworkRequest& a = r.artwork;
  const std::string option = "--" + std::string(name);
  double number = 0;
  if (name == "rotate") {
    if (!Number(value, number) || (number != 0 && number != 90 && number != 180 && number != 270)) {
      error = "--rotate takes 0, 90, 180 or 270 (degrees clockwise), not " + std::string(value);
    } else {
      a.rotation = static_cast<int>(number);
    }
    return true;
  }
  if (name == "fg" || name == "bg") {
    int32_t colour = 0;
    if (name == "bg" && std::strcmp(value, "none") == 0) {
      a.transparent = true;
    } else if (!Colour(value, colour)) {
      error = option + " takes a colour as RRGGBB (" + (name == "bg" ? "or none, " : "") +
              "such as 1a3c7f), not " + value;
    } else if (name == "fg") {
      a.foreground = colour;
    } else {
      a.background = colour;
      // Undoes an earlier --bg none, so the later of the two wins.
      a.transparent = false;
    }
    return true;
  }
  if (name == "cmyk") {
    // Filled apart from the request, so that a list with a bad part changes nothing there.
    std::array<float, 4> parts{};
    const char* p = value;
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) {
      errno = 0;
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      // A comma must follow each of the first three numbers and the end of the text the fourth:
      // 100,60,0 fails at its third number.
      ok = errno == 0 && end != p && v >= 0 && v <= 100 && *end == (i < 3 ? ',' : '\0');
      parts[static_cast<size_t>(i)] = static_cast<float>(v);
      // If the text ended early this steps past its terminator, but `ok` is then false and the
      // loop stops before reading there.
      p = end + (i < 3 ? 1 : 0);
    }
    if (!ok) {
      error = "--cmyk takes four percentages C,M,Y,K from 0 to 100, such as 100,60,0,20, not " +
              std::string(value);
    } else {
      a.cmyk = parts;
    }
    return true;
  }
  // Serves only the range test; the request keeps millimetres and ApplyArtworkRequest converts
  // them again.
  int32_t um = 0;
  if (name == "margin" || name == "fit-width" || name == "height-x") {
    if (!Number(value, number)) {
      error = option + " takes a number, not " + std::string(value);
    } else if (name == "height-x") {
      if (!(number > 0) || number > 10000) {
        error = "--height-x takes a bar height in X dimensions above 0, not " + std::string(value);
      } else {
        a.heightX = number;
      }
    } else if (!Micrometres(number, um) || (name == "fit-width" && um <= 0)) {
      // A fit-width that rounds to nothing also lands here: 0.0004 mm is 0 micrometres.
      error = option + " takes millimetres from " + (name == "margin" ? "0" : "above 0") +
              " to 10000, not " + std::string(value);
    } else if (name == "margin") {
      a.marginMm = number;
    } else {
      a.fitWidthMm = number;
    }
    return true;
  }
  for (int i = 0; i < 4; ++i) {
    if (name != kSides[i]) continue;
    if (!Number(value, number) || !Micrometres(number, um)) {
      error = option + " takes millimetres from 0 to 10000, not " + std::string(value);
    } else {
      a.sideMm[static_cast<size_t>(i)] = number;
    }
    return true;
  }
  if (name == "module-dots") {
    char* end = nullptr;
    errno = 0;
    const long dots = std::strtol(value, &end, 10);
    // Refuses 4.5, where strtol stops at the point, and keeps the value within int for the cast
    // below.
    if (errno != 0 || end == value || *end != '\0' || dots < 1 || dots > 10000) {
      error =
          "--module-dots takes a whole number of dots from 1 to 10000, not " + std::string(value);
    } else {
      a.moduleDots = static_cast<int>(dots);
    }
    return true;
  }
  return false;
}

// The order of the steps is the precedence: a later assignment overrides an earlier one. An early
// return leaves `output` partly changed.
std::string ApplyArtworkRequest(const CliRequest& r, OutputSettings& output) {
  const ArtworkRequest& a = r.artwork;
  if (a.rotation) output.rotation = *a.rotation;
  if (r.invert) {
    output.invert = *r.invert ? 1 : 0;
    // Light modules on a dark ground unless the colours are given.
    if (*r.invert && !a.foreground && !a.cmyk) output.foreground = 0xFFFFFF;
    // Each colour is decided by itself: invert with --fg ff0000 gives red modules on black.
    if (*r.invert && !a.background) output.background = 0x000000;
  }
  if (a.cmyk) {
    for (int i = 0; i < 4; ++i) output.cmyk[i] = (*a.cmyk)[static_cast<size_t>(i)];
    // The screen's formats and the contrast check see the plain RGB of it.
    if (!a.foreground) output.foreground = RgbOfCmyk(output.cmyk);
  }
  if (a.foreground) output.foreground = *a.foreground;
  if (a.background) output.background = *a.background;
  if (a.transparent) output.transparent = *a.transparent ? 1 : 0;
  int32_t um = 0;
  if (a.marginMm && Micrometres(*a.marginMm, um)) {
    for (int32_t& side : output.margins) side = um;
  }
  for (size_t i = 0; i < 4; ++i) {
    // Runs after the common margin, so --margin 5 with --margin-left 2 gives 2000 on the left and
    // 5000 elsewhere, in whichever order they were typed.
    if (a.sideMm[i] && Micrometres(*a.sideMm[i], um)) output.margins[i] = um;
  }
  if (a.moduleDots || a.fitWidthMm) {
    if (r.resolution <= 0) return "--resolution must be at least 1 dpi";
    // Dots have a length only at a resolution: 4 dots at 300 dpi are about 0.34 mm.
    output.dotsDpi = r.resolution;
  }
  if (a.moduleDots && a.fitWidthMm) {
    return "--module-dots and --fit-width both choose the X dimension; give one of them";
  }
  if (a.moduleDots) {
    output.moduleDots = *a.moduleDots;
    // Clears a width `output` may have brought along, so that only one of the two sets the X
    // dimension; the branch below does the reverse.
    output.fitWidth = 0;
  }
  if (a.fitWidthMm && Micrometres(*a.fitWidthMm, um)) {
    output.fitWidth = um;
    output.moduleDots = 0;
  }
  if (a.heightX) output.heightX = static_cast<float>(*a.heightX);
  // Checks the merged settings, so values already in `output` count as well as those of the
  // request.
  return ArtworkError(output, r.codeType);
}

}  // namespace qm
