// The command line of quellmark-render, mapped onto the settings records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/settings.h"

namespace qm {

extern const char* const kCliUsage;

struct CliRequest {
  bool help = false;
  int codeType = 0;
  std::optional<std::string> data;  // UTF-8 as typed
  std::optional<std::string> addOn;
  std::optional<double> moduleWidthMm;
  std::optional<double> moduleHeightMm;
  std::optional<double> moduleSizeMm;
  std::optional<double> ratio;
  std::optional<int> rowRatio;
  std::optional<int> rows;
  std::optional<int> eccLevel;
  std::optional<bool> showText;  // --no-text / --text
  std::optional<bool> checksum;
  std::optional<bool> showChecksum;
  std::optional<bool> showStartStop;
  bool gs1 = false;  // GS1 data in brackets (Data Matrix; Code 128 EAN/UCC takes it anyway)
  std::optional<std::string> font;
  std::optional<int> fontSize;
  int resolution = kDefaultOutputResolution;
  std::string output;
};

// Fills `request` from the arguments; returns an empty string or a one-line
// reason.
std::string ParseCommandLine(int argc, char** argv, CliRequest& request);

// Stores the request into the settings records as the pages would, with
// codeType selecting the active symbology. Returns an empty string or a
// one-line reason.
std::string ApplyRequest(const CliRequest& request);

// Why the data of the active symbology is refused, in one line (empty when
// nothing is known against it).
std::string DescribeRejection(int32_t dpi);

}  // namespace qm
