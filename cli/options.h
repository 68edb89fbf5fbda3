// The command line of quellmark-render, mapped onto the settings records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/settings.h"
#include "output/export.h"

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
  std::optional<std::string> font;
  std::optional<int> fontSize;
  int resolution = kDefaultOutputResolution;
  std::optional<std::string> format;  // --format, over the extension of -o
  int bits = 24;
  std::string output;  // "-" for standard output
};

// Fills `request` from the arguments; returns an empty string or a one-line
// reason.
std::string ParseCommandLine(int argc, char** argv, CliRequest& request);

// The file format and depth the request asks for: --format, or else the
// extension of -o; standard output needs --format. Returns an empty string
// or a one-line reason.
std::string ChooseExport(const CliRequest& request, ExportOptions& options);

// Stores the request into the settings records as the pages would, with
// codeType selecting the active symbology. Returns an empty string or a
// one-line reason.
std::string ApplyRequest(const CliRequest& request);

// Why the data of the active symbology is refused, in one line (empty when
// nothing is known against it).
std::string DescribeRejection(int32_t dpi);

}  // namespace qm
