// SPDX-License-Identifier: Apache-2.0
// The fewest ECC 200 data codewords over all six schemes (ASCII, C40,
// Text, X12, EDIFACT, Base 256): a shortest path over the whole data,
// then the codewords written for the capacity of the size chosen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// One node of the chosen path: every byte before `position` is encoded
// and the encoder is in `state` (a scheme with its partial triple, group
// or field; see minimal_encodation.cpp).
struct MinimalNode {
  int32_t position;
  int32_t state;
};

// How the data leaves its last scheme.
enum class MinimalEnd : uint8_t {
  kPlain,         // the data ends in the last node's scheme
  kOneAscii,      // C40, Text or X12 at a triple's end, then one ASCII codeword
  kEdifactAscii,  // EDIFACT at a group's end, then at most two ASCII codewords
};

struct MinimalPath {
  std::vector<MinimalNode> nodes;
  MinimalEnd end = MinimalEnd::kPlain;
  int32_t codewords = -1;  // -1: no such path
};

struct MinimalPlan {
  std::string bytes;
  bool gs1 = false;  // FNC1 first, and the byte 29 is FNC1 (ASCII only)
  int32_t eci = -1;  // an ECI designator whose codewords come first, or -1
  // The fewest codewords where more may follow (padding, unlatches the
  // room allows) ...
  MinimalPath padded;
  // ... and of the paths whose last Base 256 field holds over 249 bytes,
  // counted with its two-byte length; filling the symbol exactly, the
  // field's length is the one byte 0 ("to the end") instead.
  MinimalPath longField;
};

// The plan of the data bytes; nothing when they pass the work area.
std::optional<MinimalPlan> PlanMinimalEncodation(std::string_view bytes, bool gs1);

// The fewest data codewords a symbol of `capacity` needs for the plan
// (FNC1 included): it holds the data exactly when this is at most its
// capacity, except that a long final Base 256 field fits one codeword
// more tightly (see FitsCapacity).
int32_t MinimalCodewords(const MinimalPlan& plan);

bool FitsCapacity(const MinimalPlan& plan, int32_t capacity);

// The schemes a path goes through, one letter each time it enters one:
// A(SCII), C(40), T(ext), X(12), E(DIFACT), B(ase 256); "ACA" is ASCII,
// a C40 segment, then ASCII again. For messages and tests.
std::string SchemesOf(const MinimalPath& path);

// The data codewords (no padding) for a symbol of `capacity`; nothing
// when the plan does not fit it.
std::optional<std::vector<uint8_t>> EmitMinimal(const MinimalPlan& plan, int32_t capacity);

}  // namespace qm
