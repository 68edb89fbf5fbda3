// SPDX-License-Identifier: Apache-2.0
// The arguments of quellmark-render read by the C library's getopt_long, so
// that the GNU forms work as everywhere else: --type=ean13, -oFILE, -j4,
// unambiguous prefixes of long options and -- ending the options. Which
// options there are comes from the option table.
#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "cli/options.h"
#include "output/export.h"

namespace qm {

namespace {

// getopt_long gives a long option this plus its row number.
constexpr int kLongBase = 256;

bool ParseWhole(const char* text, int& value) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

// The old spelling of the QR Code version was --version N: a number (or
// auto) after --version is that, and is refused rather than taken for a
// request of the program's version that writes nothing.
bool LooksLikeQrVersion(const char* next) {
  return next != nullptr && (std::strcmp(next, "auto") == 0 || (next[0] >= '0' && next[0] <= '9') ||
                             (next[0] == '-' && next[1] >= '0' && next[1] <= '9'));
}

std::string QrVersionHint(const char* value) {
  return std::string("--version prints the program's version and takes no value; the QR Code ") +
         "version is --qr-version " + value;
}

std::string Spelled(const OptionRow& row, int shortName) {
  if (shortName != 0) return std::string("-") + static_cast<char>(shortName);
  return "--" + std::string(row.name);
}

// Why getopt_long did not know a long option: unknown, or a prefix of more
// than one.
std::string UnknownLong(const char* typed) {
  if (std::strncmp(typed, "--", 2) != 0) return std::string("unknown option ") + typed;
  std::string name = typed + 2;
  name = name.substr(0, name.find('='));
  std::vector<std::string> matches;
  for (const OptionRow& row : OptionRows()) {
    if (std::string_view(row.name).substr(0, name.size()) == name) {
      matches.push_back("--" + std::string(row.name));
    }
  }
  if (matches.size() < 2) return "unknown option --" + name + " (see --help)";
  std::string message = "the option --" + name + " is ambiguous: ";
  for (size_t i = 0; i < matches.size(); ++i) {
    if (i > 0) message += i + 1 == matches.size() ? " or " : ", ";
    message += matches[i];
  }
  return message;
}

CliResult RunValue(CliRequest& r, std::string_view name, const char* value) {
  int integer = 0;
  if (name == "batch") {
    r.batch = value;
  } else if (name == "batch-format") {
    r.batchFormat = value;
    if (r.batchFormat != "auto" && r.batchFormat != "plain" && r.batchFormat != "csv" &&
        r.batchFormat != "tsv") {
      return UsageError(std::string("--batch-format takes auto, plain, csv or tsv, not ") + value);
    }
  } else if (name == "format") {
    r.format = value;
  } else if (name == "bits") {
    if (!ParseWhole(value, integer) || (integer != 24 && integer != 1))
      return UsageError(std::string("--bits takes 24 or 1, not ") + value);
    r.bits = integer;
  } else if (name == "jobs") {
    if (!ParseWhole(value, integer) || integer < 0 || integer > 1024)
      return UsageError(
          std::string("-j takes a number of workers from 0 (all cores) to 1024, not ") + value);
    r.jobs = integer;
  } else if (name == "start-line") {
    long line = 0;
    char* end = nullptr;
    errno = 0;
    line = std::strtol(value, &end, 10);
    if (errno != 0 || end == value || *end != '\0' || line < 1) {
      return UsageError(std::string("--start-line takes a line number from 1, not ") + value);
    }
    r.startLine = line;
  }
  return {};
}

// What the options say together, once all are read.
CliResult CheckTogether(const CliRequest& r) {
  if (r.batch && r.data) {
    return UsageError(
        "--data makes one symbol and --batch one a line of its file; give the data in the "
        "batch");
  }
  if (r.batch && r.output == "-") {
    return UsageError(
        "a batch writes files, never standard output: -o is a pattern of names, such as "
        "label-{n:05}.tiff");
  }
  if (!r.batch && (r.startLine > 0 || r.allowOutside)) {
    return UsageError(std::string(r.startLine > 0 ? "--start-line" : "--allow-outside") +
                      " is for a batch (--batch FILE)");
  }
  if (r.batch && r.verbose) {
    return UsageError(
        "--verbose is for one symbol; a batch names each failing line and its reason");
  }
  if (r.output.empty() && !r.batch)
    return UsageError("no output file given (-o FILE, or -o - with --format)");
  // A batch chooses the format line by line; what it was told for all of
  // them is checked before any line is read.
  if (r.batch && r.format && !FormatFromName(*r.format))
    return UsageError("--format takes tiff, png, svg, pdf or eps, not " + *r.format);
  return {};
}

}  // namespace

CliResult ParseCommandLine(int argc, char** argv, CliRequest& r) {
  const std::span<const OptionRow> rows = OptionRows();
  std::vector<option> longOptions;
  // '+' stops at the first argument that is not an option (nothing is
  // reordered), ':' reports a missing value apart from an unknown option.
  std::string shortOptions = "+:";
  for (size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& row = rows[i];
    const bool value = row.kind == OptionKind::kValue || row.kind == OptionKind::kRunValue;
    longOptions.push_back({row.name, value ? required_argument : no_argument, nullptr,
                           kLongBase + static_cast<int>(i)});
    if (row.shortName != 0) {
      shortOptions += row.shortName;
      if (value) shortOptions += ':';
    }
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});

  auto rowOf = [&](int code) -> const OptionRow* {
    if (code >= kLongBase && code < kLongBase + static_cast<int>(rows.size()))
      return &rows[static_cast<size_t>(code - kLongBase)];
    for (const OptionRow& row : rows) {
      if (row.shortName != 0 && row.shortName == code) return &row;
    }
    return nullptr;
  };

  // getopt_long keeps its place in globals: 0 starts it afresh.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
    if (code == -1) break;
    if (code == ':') {
      const OptionRow* row = rowOf(optopt);
      const std::string spelled = row != nullptr ? Spelled(*row, optopt < kLongBase ? optopt : 0)
                                                 : std::string(argv[optind - 1]);
      return UsageError("the option " + spelled + " needs a value");
    }
    if (code == '?') {
      if (optopt == 0) return UsageError(UnknownLong(argv[optind - 1]));
      const OptionRow* row = optopt >= kLongBase ? rowOf(optopt) : nullptr;
      if (row == nullptr) {
        return UsageError(std::string("unknown option -") + static_cast<char>(optopt) +
                          " (see --help)");
      }
      // A switch written with =value.
      const char* typed = argv[optind - 1];
      const char* equals = std::strchr(typed, '=');
      if (std::string_view(row->name) == "version")
        return UsageError(QrVersionHint(equals != nullptr ? equals + 1 : ""));
      return UsageError("the option --" + std::string(row->name) + " takes no value");
    }
    const OptionRow* row = rowOf(code);
    if (row == nullptr) return UsageError("unknown option (see --help)");
    const std::string_view name = row->name;
    switch (row->kind) {
      case OptionKind::kRunSwitch:
        if (name == "help") {
          r.help = true;
          return {};
        }
        if (name == "version") {
          if (optind < argc && LooksLikeQrVersion(argv[optind]))
            return UsageError(QrVersionHint(argv[optind]));
          r.version = true;
          return {};
        }
        if (name == "quiet") r.quiet = true;
        if (name == "verbose") r.verbose = true;
        if (name == "stop-on-error") r.stopOnError = true;
        if (name == "allow-outside") r.allowOutside = true;
        break;
      case OptionKind::kSwitch:
        r.*(row->flag) = row->flagValue;
        r.symbolOptions.emplace_back(name, "yes");
        break;
      case OptionKind::kRunValue:
        if (CliResult set = RunValue(r, name, optarg); !set.ok()) return set;
        break;
      case OptionKind::kValue: {
        std::string error = SetSymbolOption(r, name, optarg);
        if (!error.empty()) return UsageError(std::move(error));
        if (name != "output" && name != "resolution") r.symbolOptions.emplace_back(name, optarg);
        break;
      }
    }
  }
  if (optind < argc) {
    return UsageError(std::string("the argument \"") + argv[optind] +
                      "\" is no option; the program takes options only (the data goes after "
                      "--data)");
  }
  return CheckTogether(r);
}

}  // namespace qm
