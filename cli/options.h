// SPDX-License-Identifier: Apache-2.0
// The command line of quellmark-render, mapped onto the settings records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/artwork_options.h"
#include "core/settings.h"
#include "engine/records.h"
#include "output/active_symbol.h"
#include "output/export.h"

namespace qm {

// The --help text; the type names come from the symbology table.
std::string CliUsage();

// The exit status of quellmark-render, one per kind of failure, so that a
// script can tell them apart.
enum class CliExit : int {
  kOk = 0,
  kRefused = 1,      // the symbology refuses the data or the settings
  kUsage = 2,        // an unknown option, a missing value, a value the option does not take
  kSystem = 3,       // the file cannot be written, or the system failed
  kNotVerified = 4,  // --verify: the image did not read back as the data
};

// An outcome and, when it is not kOk, the one-line reason.
struct CliResult {
  CliExit exit = CliExit::kOk;
  std::string message;
  bool ok() const { return exit == CliExit::kOk; }
};
inline CliResult UsageError(std::string message) { return {CliExit::kUsage, std::move(message)}; }
inline CliResult Refused(std::string message) { return {CliExit::kRefused, std::move(message)}; }
inline CliResult SystemError(std::string message) { return {CliExit::kSystem, std::move(message)}; }

struct CliRequest {
  bool help = false;
  bool version = false;
  int codeType = 0;
  std::optional<std::string> data;  // UTF-8 as typed
  std::optional<std::string> addOn;
  std::optional<double> moduleWidthMm;
  std::optional<double> moduleHeightMm;
  std::optional<double> moduleSizeMm;
  std::optional<double> ratio;
  std::optional<int> rowRatio;
  std::optional<int> rows;
  std::optional<int> eccLevel;    // PDF417: a number
  std::optional<int> qrEccLevel;  // QR Code: 0 to 3 for L, M, Q, H
  std::optional<int> qrVersion;   // --qr-version: 0 automatic, 1 to 40
  std::optional<int> qrMask;      // -1 automatic, 0 to 7
  std::optional<bool> eciUtf8;    // --eci utf8 | none
  std::optional<int> eciNumber;   // --eci N, Aztec: 0 to 999999
  std::optional<bool> raiseLevel;
  std::optional<bool> showText;  // --no-text / --text
  std::optional<bool> checksum;
  std::optional<bool> showChecksum;
  std::optional<bool> showStartStop;
  std::optional<bool> gs1;                  // GS1 data in brackets (--gs1 / --no-gs1)
  std::optional<bool> gs1DigitalLink;       // GS1 data as a GS1 Digital Link (QR, Data Matrix)
  std::optional<std::string> dlDomain;      // --dl-domain: the link's web address
  std::optional<bool> quietZones;           // each symbology's standard quiet zone as the margin
  std::optional<bool> snapToDots;           // modules a whole number of output dots
  std::optional<bool> bearerBars;           // 2 of 5 Interleaved
  std::optional<bool> bearerBarsOnly;       // ITF-14: bars above and below, no box
  std::optional<double> barWidthReduction;  // micrometres, or dots when reductionInDots
  bool reductionInDots = false;
  std::optional<std::string> font;
  std::optional<int> fontSize;
  // DataBar Expanded Stacked: symbol characters a row.
  std::optional<int> segments;
  // Aztec Code.
  std::optional<int> aztecEcc;     // percent, 5 to 95
  std::optional<int> aztecLayers;  // 0 automatic, 1 to 32
  std::optional<bool> aztecCompact;
  // Micro QR and rMQR.
  std::optional<int> microVersion;  // 0 automatic, 1 to 4 for M1 to M4
  std::optional<int> rmqrVersion;   // 0 automatic, 1 to 32 in the size table's order
  std::optional<int> rmqrHeight;    // 0 any, 7 to 17 odd
  // MaxiCode.
  std::optional<int> maxiMode;  // 0 automatic, 2 to 6
  std::optional<std::string> postalCode;
  std::optional<int> country;
  std::optional<int> serviceClass;
  std::optional<std::pair<int, int>> maxiAppend;  // position, total
  // Data Matrix and PDF417.
  std::optional<bool> smallest;
  std::optional<int> dmSizeChoice;                 // DataMatrixSizeChoice
  std::optional<std::pair<int, int>> dmFixedSize;  // rows, columns with the fixed choice
  std::optional<bool> dmre;
  std::optional<bool> dm144Legacy;
  std::optional<int> pdf417Columns;  // 0 automatic, 1 to 30
  std::optional<double> pdf417Aspect;
  std::optional<bool> invert;  // light modules on a dark ground
  ArtworkRequest artwork;      // rotation, colours, margins, sizes in dots (cli/artwork_options.h)
  int resolution = kDefaultOutputResolution;
  std::string output;  // a file, "-" for standard output, or in a batch a pattern of names
  std::optional<std::string> format;  // --format, over the extension of -o
  std::optional<int> bits;            // --bits: 24 or 1
  // ZPL labels (--format zpl) and verification.
  std::optional<ZplMode> zplMode;              // --zpl native | graphic
  std::optional<double> zplWidthMm;            // --zpl-width: ^PW
  std::optional<double> zplLengthMm;           // --zpl-length: ^LL
  std::optional<std::pair<int, int>> zplHome;  // --zpl-home X,Y in dots: ^LH
  std::optional<int> zplDarkness;              // --zpl-darkness 0 to 30: ~SD
  std::optional<bool> verify;                  // --verify: read every raster back before writing
  // The options of the symbol in the order typed, by long name (a switch
  // such as no-text with "yes"), as SetSymbolOption takes them: --type and
  // the symbol's options, not -o, --resolution nor those of a batch.
  std::vector<std::pair<std::string, std::string>> symbolOptions;

  // A batch of symbols, one a line (see cli/batch.h).
  std::optional<std::string> batch;  // the file, "-" for standard input
  std::string batchFormat = "auto";  // auto, plain, csv or tsv
  int jobs = 0;                      // workers; 0 is one per core
  bool quiet = false;
  bool verbose = false;  // --verbose: what the encoder chose, on standard error
  bool stopOnError = false;
  long startLine = 0;         // --start-line: lines before it are skipped
  bool allowOutside = false;  // --allow-outside: an output column may leave -o's folder
};

// True when `name` (a long option without its dashes, such as "module-width")
// describes one symbol, so a batch may take it from a column.
bool IsSymbolOption(std::string_view name);

// Who a message speaks to: the command line and the batch name options as
// flags (--rows) and a batch's switch as its column; the library has
// neither, and names each as "the option rows".
enum class Wording : uint8_t { kCommandLine, kLibrary };

// Sets one option of a symbol by its long name, as the command line would:
// the one place that maps an option name to a request field. An option that
// takes no value (--no-text) takes yes/no, 1/0 or true/false here. Returns an
// empty string or a one-line reason.
std::string SetSymbolOption(CliRequest& request, std::string_view name, std::string_view value,
                            Wording wording = Wording::kCommandLine);

// A message of the command line in the library's words: each --name of an
// option becomes "the option name".
std::string InLibraryWords(std::string message);

// Fills `request` from the arguments, in the GNU forms (cli/command_line.cpp).
// Every failure is a usage error naming the option. --help and --version
// end the reading: what follows them is not looked at.
CliResult ParseCommandLine(int argc, char** argv, CliRequest& request);

// The file format and depth of one symbol's file: --format, or else the
// extension of -o; standard output needs --format, and 1 bit is for TIFF and
// PNG. Every failure is a usage error.
CliResult ChooseExport(const CliRequest& request, ExportOptions& options);

// The --zpl options of the request into `options.zpl` (ChooseExport does
// this; the library, which names its format itself, calls it alone).
void ApplyZplRequest(const CliRequest& request, ExportOptions& options);

// Stores the request into the settings records as the pages would, with
// codeType selecting the active symbology. A value outside what its option
// takes is a usage error; data or settings the symbology cannot draw are
// refused.
CliResult ApplyRequest(const CliRequest& request);

// The same into the given records (a batch worker's own), without the dry
// run that tells why data is refused, and without refusing an option the
// type does not use: a batch's command line gives defaults for the lines
// that use them, and the batch checks its cells itself.
std::string ApplyRequestTo(const CliRequest& request, SymbolRecords& records);

// ApplyRequestTo and ApplyOutputRequest into records of the caller's own,
// with what ApplyRequest refuses before its dry run: an option the type does
// not use is a usage error naming the types that take it, data that would
// change on its way into the records is refused, every other failure is a
// usage error.
CliResult ApplyRequestToRecords(const CliRequest& request, SymbolRecords& records,
                                Wording wording = Wording::kCommandLine);

// Whether the symbol of the request, starting from these records, has
// human-readable text (and so needs the font machinery).
bool DrawsText(const CliRequest& request, const SymbolRecords& records);

// What the encoder chose for the symbol last drawn into `target` (a render
// of `codeType`), in one line for --verbose and Symbol::Describe: "Data
// Matrix: 16 x 16 modules, 10 of 12 data codewords"; the type's label alone
// when its renderer chooses nothing.
std::string DescribeChoice(const RenderTarget& target, int codeType);

// The output choices of the request (quiet zones, whole dots, bar width
// reduction) into `output`; dots of reduction become micrometres at the
// request's resolution. Returns an empty string or a one-line reason.
std::string ApplyOutputRequest(const CliRequest& request, OutputSettings& output);

// Why the active symbology draws nothing at `dpi`, in one line: the
// renderer's own reason (empty when it draws). With `bitmap`, a symbol too
// large for an image at that resolution is refused too.
std::string DescribeRejection(int32_t dpi, bool bitmap = true);

// The same for the symbol `settings` describes, drawn on a target of the
// call's own with `margin` in tenths of a millimetre: nothing process-wide is
// read or written.
std::string DescribeRejection(const SymbolSettings& settings, int32_t margin, int32_t dpi,
                              bool bitmap = true);

}  // namespace qm
