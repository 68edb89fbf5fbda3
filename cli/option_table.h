// SPDX-License-Identifier: Apache-2.0
// Every option of quellmark-render in one table: its names, whether it
// takes a value, and which symbologies use that value. The parser, the
// batch's columns, the help and the check that refuses an option the chosen
// type would ignore all read from here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "core/symbology.h"

namespace qm {

// A set of symbologies, one bit a code.
using TypeSet = uint64_t;
static_assert(kSymbologies[kSymbologyCount - 1].code < 64, "a TypeSet holds every symbology");

constexpr TypeSet TypeBit(int code) { return TypeSet{1} << code; }
// Every symbology of the table (codes need not be contiguous while rows are
// added).
constexpr TypeSet EveryType() {
  TypeSet set = 0;
  for (const Symbology& s : kSymbologies) set |= TypeBit(s.code);
  return set;
}
inline constexpr TypeSet kEveryType = EveryType();

enum class OptionKind : uint8_t {
  kSwitch,     // a switch of the symbol (--no-text): sets `flag` to `flagValue`
  kValue,      // a value of the symbol (--rows 5), through SetSymbolOption
  kRunValue,   // a value of the run (--batch, --jobs, --format, --bits)
  kRunSwitch,  // a switch of the run (--help, --version, --quiet, --stop-on-error)
};

struct OptionRow {
  const char* name;  // the long name, without its dashes
  char shortName;    // 0 when it has none
  OptionKind kind;
  TypeSet types;  // the symbologies that use it
  // A switch's field and the value it gives it.
  std::optional<bool> CliRequest::*flag = nullptr;
  bool flagValue = false;
  // A value option's: whether the request holds a value of it.
  bool (*given)(const CliRequest&) = nullptr;
};

std::span<const OptionRow> OptionRows();

// The row of a long name (exactly as written), or nullptr.
const OptionRow* FindOption(std::string_view name);

// The types of a set for a message: "the type pdf417", "the types
// datamatrix and qrcode", "the linear types and pdf417".
std::string DescribeTypes(TypeSet types);

// The first option the request holds a value of that the symbology `code`
// does not use, as a one-line reason naming the types that take it; empty
// when every one applies.
std::string UnusedOptionError(const CliRequest& request, int code);

// The same for the option `name` alone (a batch's filled cell).
std::string OptionTypeError(std::string_view name, int code);

}  // namespace qm
