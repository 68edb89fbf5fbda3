// SPDX-License-Identifier: Apache-2.0
#include "cli/option_table.h"

#include <vector>

#include "aztec/aztec_settings.h"
#include "core/settings.h"
#include "databar/databar.h"
#include "qrcode/micro_renderer.h"

namespace qm {

namespace {

// Folds a list of codes into one mask at compile time. A code listed twice sets the same bit again
// and changes nothing. Each code must lie in 0 to 63, because TypeBit shifts a 64-bit one by it
// and a constant expression with a larger shift does not compile.
constexpr TypeSet Types(std::initializer_list<int> codes) {
  TypeSet set = 0;
  for (int code : codes) set |= TypeBit(code);
  return set;
}

// Collects the mask from the symbology table instead of a written list, so a symbology added to a
// family there takes up the options of that family without an edit here. A family with no rows
// gives the empty set.
constexpr TypeSet FamilyTypes(SymbolFamily family) {
  TypeSet set = 0;
  for (const Symbology& s : kSymbologies) {
    if (s.family == family) set |= TypeBit(s.code);
  }
  return set;
}

// Serves twice: as the set for rows such as module-height, and in DescribeTypes as the group that
// is replaced by one phrase when a set contains all of it.
constexpr TypeSet kLinearTypes = FamilyTypes(SymbolFamily::kLinear);
// EAN and UPC draw their digits at a size of their own, from the module.
constexpr TypeSet kEanUpc = Types({kEan8, kEan13, kEanAddOn2, kEanAddOn5, kUpcE, kUpcA, kUpcAAddOn2,
                                   kUpcAAddOn5, kUpcEAddOn2, kUpcEAddOn5});
// The EAN and UPC set above without EAN-8, so a non-empty add-on given with EAN-8 is refused. The
// types whose own names carry an add-on are in it too.
constexpr TypeSet kEanAddOnTypes = Types({kEan13, kEanAddOn2, kEanAddOn5, kUpcA, kUpcAAddOn2,
                                          kUpcAAddOn5, kUpcE, kUpcEAddOn2, kUpcEAddOn5});
// A proper subset of a family is spelled out name by name in messages, since DescribeTypes
// shortens only a complete one.
constexpr TypeSet kRatioTypes = Types({kCode39, kInterleaved25, kIndustrial25, kCodabar, kItf14});
// Code 128's check character is mandatory, EAN's and UPC's are part of the
// number, Codabar has none: the switch is read by these alone.
constexpr TypeSet kChecksumTypes = Types({kCode39, kInterleaved25, kIndustrial25, kPostnet});
// Wider than the set for the checksum switch: Code 128 and its EAN/UCC form cannot turn their
// check character on or off, but whether it is shown is still a choice.
constexpr TypeSet kShowChecksumTypes = kChecksumTypes | Types({kCode128, kCode128EanUcc});
constexpr TypeSet kQr = TypeBit(kQrCode);
constexpr TypeSet kDataBarTypes = FamilyTypes(SymbolFamily::kDataBar);
constexpr TypeSet kAztecTypes = Types({kAztecCode, kAztecRunes});
// Covers what the two share, the module size and the error correction level. Rows that fit just
// one of them, such as mask or rmqr-size, use TypeBit with that one code.
constexpr TypeSet kMicroTypes = Types({kMicroQrCode, kRmqrCode});
constexpr TypeSet kMaxi = TypeBit(kMaxiCode);
constexpr TypeSet kDm = TypeBit(kDataMatrix);
constexpr TypeSet kPdf = TypeBit(kPdf417);
// MaxiCode draws no human-readable text.
constexpr TypeSet kTextTypes = kEveryType & ~kMaxi;

using Row = OptionRow;
using K = OptionKind;

// Builds one half of a switch pair. Both halves point at the same optional field and differ in
// `value`, so the field records which was given, and unset means neither. `given` stays null
// because the field itself answers that question.
constexpr Row Switch(const char* name, std::optional<bool> CliRequest::*field, bool value,
                     TypeSet types) {
  return {name, 0, K::kSwitch, types, field, value, nullptr};
}

// `given` may be left out only for a row that applies to every type; the static_assert below the
// table stops the build otherwise.
constexpr Row Value(const char* name, TypeSet types, bool (*given)(const CliRequest&) = nullptr) {
  return {name, 0, K::kValue, types, nullptr, false, given};
}

// Order counts in two ways: FindOption returns the first row whose name matches, and
// UnusedOptionError reports the first misplaced option in table order, not in the order typed. A
// Data Matrix request holding both a ratio and a row count is told about ratio. Rows written in
// bare braces leave the flag and `given` at their null defaults, which is allowed because they
// apply to every type.
constexpr Row kRows[] = {
    Value("type", kEveryType),
    Value("data", kEveryType),
    // An empty add-on is no add-on, which every type honours.
    Value("addon", kEanAddOnTypes,
          [](const CliRequest& r) { return r.addOn && !r.addOn->empty(); }),
    Value("module-width", kLinearTypes | kPdf | kDataBarTypes,
          [](const CliRequest& r) { return r.moduleWidthMm.has_value(); }),
    Value("module-height", kLinearTypes,
          [](const CliRequest& r) { return r.moduleHeightMm.has_value(); }),
    Value("module-size", kDm | kQr | kAztecTypes | kMicroTypes | kMaxi,
          [](const CliRequest& r) { return r.moduleSizeMm.has_value(); }),
    Value("ratio", kRatioTypes, [](const CliRequest& r) { return r.ratio.has_value(); }),
    Value("row-ratio", kPdf, [](const CliRequest& r) { return r.rowRatio.has_value(); }),
    Value("rows", kPdf, [](const CliRequest& r) { return r.rows.has_value(); }),
    Value("columns", kPdf, [](const CliRequest& r) { return r.pdf417Columns.has_value(); }),
    Value("pdf417-aspect", kPdf, [](const CliRequest& r) { return r.pdf417Aspect.has_value(); }),
    Value("ecc-level", kPdf | kQr | kMicroTypes,
          [](const CliRequest& r) { return r.eccLevel || r.qrEccLevel; }),
    Value("qr-version", kQr, [](const CliRequest& r) { return r.qrVersion.has_value(); }),
    // rMQR has one mask.
    Value("mask", kQr | TypeBit(kMicroQrCode),
          [](const CliRequest& r) { return r.qrMask.has_value(); }),
    // Aztec Runes hold a number and no ECI.
    Value("eci", kQr | kDm | kPdf | TypeBit(kAztecCode),
          [](const CliRequest& r) { return r.eciUtf8 || r.eciNumber; }),
    Value("segments", TypeBit(kDataBarExpandedStacked),
          [](const CliRequest& r) { return r.segments.has_value(); }),
    Value("aztec-ecc", TypeBit(kAztecCode),
          [](const CliRequest& r) { return r.aztecEcc.has_value(); }),
    Value("aztec-layers", TypeBit(kAztecCode),
          [](const CliRequest& r) { return r.aztecLayers.has_value(); }),
    Value("micro-version", TypeBit(kMicroQrCode),
          [](const CliRequest& r) { return r.microVersion.has_value(); }),
    Value("rmqr-size", TypeBit(kRmqrCode),
          [](const CliRequest& r) { return r.rmqrVersion.has_value(); }),
    Value("rmqr-height", TypeBit(kRmqrCode),
          [](const CliRequest& r) { return r.rmqrHeight.has_value(); }),
    Value("maxicode-mode", kMaxi, [](const CliRequest& r) { return r.maxiMode.has_value(); }),
    Value("postal-code", kMaxi, [](const CliRequest& r) { return r.postalCode.has_value(); }),
    Value("country", kMaxi, [](const CliRequest& r) { return r.country.has_value(); }),
    Value("service-class", kMaxi, [](const CliRequest& r) { return r.serviceClass.has_value(); }),
    Value("maxicode-append", kMaxi, [](const CliRequest& r) { return r.maxiAppend.has_value(); }),
    Value("dm-size", kDm, [](const CliRequest& r) { return r.dmSizeChoice.has_value(); }),
    Value("font", kTextTypes, [](const CliRequest& r) { return r.font.has_value(); }),
    Value("font-size", kTextTypes & ~kEanUpc,
          [](const CliRequest& r) { return r.fontSize.has_value(); }),
    Value("resolution", kEveryType),
    Value("bar-width-reduction", kEveryType),
    Switch("text", &CliRequest::showText, true, kTextTypes),
    Switch("no-text", &CliRequest::showText, false, kTextTypes),
    Switch("checksum", &CliRequest::checksum, true, kChecksumTypes),
    Switch("no-checksum", &CliRequest::checksum, false, kChecksumTypes),
    Switch("show-checksum", &CliRequest::showChecksum, true, kShowChecksumTypes),
    Switch("no-show-checksum", &CliRequest::showChecksum, false, kShowChecksumTypes),
    Switch("show-start-stop", &CliRequest::showStartStop, true, TypeBit(kCode39)),
    Switch("no-show-start-stop", &CliRequest::showStartStop, false, TypeBit(kCode39)),
    Switch("raise-level", &CliRequest::raiseLevel, true, kQr),
    Switch("no-raise-level", &CliRequest::raiseLevel, false, kQr),
    Switch("gs1", &CliRequest::gs1, true,
           Types({kCode128EanUcc, kDataMatrix, kQrCode, kAztecCode})),
    Switch("no-gs1", &CliRequest::gs1, false,
           Types({kCode128EanUcc, kDataMatrix, kQrCode, kAztecCode})),
    Switch("aztec-compact", &CliRequest::aztecCompact, true, TypeBit(kAztecCode)),
    Switch("aztec-full", &CliRequest::aztecCompact, false, TypeBit(kAztecCode)),
    Switch("smallest", &CliRequest::smallest, true, kDm | kPdf),
    Switch("no-smallest", &CliRequest::smallest, false, kDm | kPdf),
    Switch("dmre", &CliRequest::dmre, true, kDm),
    Switch("no-dmre", &CliRequest::dmre, false, kDm),
    Switch("dm-144-legacy", &CliRequest::dm144Legacy, true, kDm),
    Switch("no-dm-144-legacy", &CliRequest::dm144Legacy, false, kDm),
    Switch("quiet-zones", &CliRequest::quietZones, true, kEveryType),
    Switch("no-quiet-zones", &CliRequest::quietZones, false, kEveryType),
    Switch("snap-to-dots", &CliRequest::snapToDots, true, kEveryType),
    Switch("no-snap-to-dots", &CliRequest::snapToDots, false, kEveryType),
    Value("rotate", kEveryType),
    Value("fg", kEveryType),
    Value("bg", kEveryType),
    Value("cmyk", kEveryType),
    Value("margin", kEveryType),
    Value("margin-left", kEveryType),
    Value("margin-right", kEveryType),
    Value("margin-top", kEveryType),
    Value("margin-bottom", kEveryType),
    Value("module-dots", kEveryType),
    Value("fit-width", kEveryType),
    Switch("invert", &CliRequest::invert, true, kEveryType),
    Switch("no-invert", &CliRequest::invert, false, kEveryType),
    Value("height-x", kLinearTypes,
          [](const CliRequest& r) { return r.artwork.heightX.has_value(); }),
    Switch("bearer-bars", &CliRequest::bearerBars, true, TypeBit(kInterleaved25)),
    Switch("no-bearer-bars", &CliRequest::bearerBars, false, TypeBit(kInterleaved25)),
    // ITF-14's bearers: the whole box (the default) or the bars alone.
    Switch("bearer-bars-only", &CliRequest::bearerBarsOnly, true, TypeBit(kItf14)),
    Switch("bearer-box", &CliRequest::bearerBarsOnly, false, TypeBit(kItf14)),
    // ZPL labels and verification: options of the output, which a batch
    // may take from columns too.
    Value("zpl", kEveryType),
    Value("zpl-width", kEveryType),
    Value("zpl-length", kEveryType),
    Value("zpl-home", kEveryType),
    Value("zpl-darkness", kEveryType),
    Switch("verify", &CliRequest::verify, true, kEveryType),
    Switch("no-verify", &CliRequest::verify, false, kEveryType),
    Switch("gs1-digital-link", &CliRequest::gs1DigitalLink, true, Types({kDataMatrix, kQrCode})),
    Switch("no-gs1-digital-link", &CliRequest::gs1DigitalLink, false,
           Types({kDataMatrix, kQrCode})),
    Value("dl-domain", Types({kDataMatrix, kQrCode}),
          [](const CliRequest& r) { return r.dlDomain.has_value(); }),
    // A batch takes the output name from a column too; the rest are the
    // run's own options, never a column.
    {"output", 'o', K::kValue, kEveryType},
    {"batch", 0, K::kRunValue, kEveryType},
    {"batch-format", 0, K::kRunValue, kEveryType},
    {"jobs", 'j', K::kRunValue, kEveryType},
    {"format", 0, K::kRunValue, kEveryType},
    {"bits", 0, K::kRunValue, kEveryType},
    {"quiet", 'q', K::kRunSwitch, kEveryType},
    {"verbose", 'v', K::kRunSwitch, kEveryType},
    {"stop-on-error", 0, K::kRunSwitch, kEveryType},
    {"start-line", 0, K::kRunValue, kEveryType},
    {"allow-outside", 0, K::kRunSwitch, kEveryType},
    {"help", 'h', K::kRunSwitch, kEveryType},
    {"version", 0, K::kRunSwitch, kEveryType},
};

// An option that some type ignores must say how to tell that it was given.
constexpr bool EveryLimitedRowIsChecked() {
  for (const Row& row : kRows) {
    // Either source will do: a switch is checked through its field, a value through its function.
    // Without one of them UnusedOptionError could not see the option, and it would be ignored
    // silently for the wrong type.
    if (row.types != kEveryType && row.flag == nullptr && row.given == nullptr) return false;
  }
  return true;
}
// Evaluated while compiling, so a limited row added without its check breaks the build instead of
// passing unnoticed at run time.
static_assert(EveryLimitedRowIsChecked());

}  // namespace

// The span views a static table, so it and pointers to its rows stay valid for the whole run.
std::span<const OptionRow> OptionRows() { return kRows; }

// Compares whole names, case included and without dashes, so "font" does not find "font-size".
// Short names such as 'o' are not looked at.
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kRows) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// Gathers the phrases first and joins them afterwards, since the opening words and the last
// separator depend on how many there are. An empty set gives an empty string.
std::string DescribeTypes(TypeSet types) {
  std::vector<std::string> parts;
  // All linear bits must be present for the short phrase. They are then cleared, so the loop below
  // does not list the same types again one by one.
  if ((types & kLinearTypes) == kLinearTypes) {
    parts.emplace_back("the linear types");
    types &= ~kLinearTypes;
  }
  // Seven names of one family say less than the family's name, which
  // stands where its first code would.
  const bool dataBar = (types & kDataBarTypes) == kDataBarTypes;
  for (const Symbology& s : kSymbologies) {
    if ((types & TypeBit(s.code)) == 0) continue;
    // With the complete family in the set, its members are skipped and one of them stands for all,
    // so the phrase appears once. A partial set, such as the lone stacked type of the segments
    // option, falls through and is listed by name.
    if (dataBar && s.family == SymbolFamily::kDataBar) {
      if (s.code == kDataBarOmni) parts.emplace_back("the DataBar types");
      continue;
    }
    parts.emplace_back(s.name);
  }
  std::string text;
  // "the types" in front unless a family's name opens the list.
  if (!parts.empty() && parts[0].rfind("the ", 0) != 0)
    text = parts.size() == 1 ? "the type " : "the types ";
  for (size_t i = 0; i < parts.size(); ++i) {
    // Puts nothing before the first part, " and " before the last and a comma before the others:
    // three parts read "a, b and c", two read "a and b".
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

std::string UnusedOptionError(const CliRequest& r, int code) {
  // Must come before the loop: an unknown code could be outside the range TypeBit can shift by.
  // The empty result for such a code does not mean that the options suit it.
  if (FindSymbology(code) == nullptr) return {};
  for (const OptionRow& row : kRows) {
    // Rows for every type drop out here, the run's own options among them, so only limited rows
    // reach the check below.
    if ((row.types & TypeBit(code)) != 0) continue;
    // A pair of switches shares its field: the one whose value is held is
    // the one that was given.
    const bool held = row.flag != nullptr
                          ? (r.*row.flag).has_value() && *(r.*row.flag) == row.flagValue
                          : row.given != nullptr && row.given(r);
    // For a QR Code with the checksum field holding false, the "checksum" row does not match and
    // "no-checksum" does, so the message names the switch that was used. An unset field matches
    // neither half. Only the first hit is reported.
    if (held) {
      return "--" + std::string(row.name) + " is for " + DescribeTypes(row.types);
    }
  }
  return {};
}

// Looks at the name and the type alone, not at a request, so the caller must already know that the
// option was given. An unknown name or code yields an empty string, just as a fitting option does.
std::string OptionTypeError(std::string_view name, int code) {
  const OptionRow* row = FindOption(name);
  // The order of the tests matters: the row is dereferenced and the code shifted only after both
  // are known to exist.
  if (row == nullptr || FindSymbology(code) == nullptr || (row->types & TypeBit(code)) != 0)
    return {};
  return "--" + std::string(row->name) + " is for " + DescribeTypes(row->types);
}

}  // namespace qm
