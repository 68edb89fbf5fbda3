// SPDX-License-Identifier: Apache-2.0
// The command line's artwork options (rotation, colours, margins and sizes
// in printer dots), kept apart from the symbologies' own: their request
// fields, their values and their way into OutputSettings.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace qm {

struct CliRequest;

struct ArtworkRequest {
  std::optional<int> rotation;                  // --rotate: 0, 90, 180, 270
  std::optional<int32_t> foreground;            // --fg RRGGBB
  std::optional<int32_t> background;            // --bg RRGGBB
  std::optional<bool> transparent;              // --bg none
  std::optional<std::array<float, 4>> cmyk;     // --cmyk C,M,Y,K in percent
  std::optional<double> marginMm;               // --margin, every side
  std::array<std::optional<double>, 4> sideMm;  // --margin-left, -top, -right, -bottom
  std::optional<int> moduleDots;                // --module-dots N
  std::optional<double> heightX;                // --height-x N
  std::optional<double> fitWidthMm;             // --fit-width MM
};

// Sets the artwork option `name` from `value`: true when `name` is one of
// them, with `error` empty or the one-line reason.
bool SetArtworkOption(CliRequest& request, std::string_view name, const char* value,
                      std::string& error);

// The artwork of the request into `output`, checked for the request's type
// (output/artwork.h ArtworkError); dots are at the request's resolution.
// Returns an empty string or a one-line reason.
std::string ApplyArtworkRequest(const CliRequest& request, OutputSettings& output);

}  // namespace qm
