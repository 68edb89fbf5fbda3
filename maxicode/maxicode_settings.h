// SPDX-License-Identifier: Apache-2.0
// The settings of a MaxiCode symbol.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

// The horizontal module pitch that gives the symbol its nominal size
// (about 25.5 x 24.4 mm between the outer module centres).
constexpr int32_t kMaxiDefaultModuleSize = 88;  // 1/100 mm

struct MaxiCodeSettings {
  // The bytes to encode; "~ddd" is the byte ddd modulo 256 and "~~" a
  // tilde (RS is ~030, GS ~029).
  std::string data;
  // 0 chooses: mode 2 or 3 when the data starts with the carrier header
  // "[)>" RS "01" GS yy or a postal code is set (2 for up to 9 digits,
  // otherwise 3), else mode 4. 2 to 6 force the mode.
  int32_t mode = 0;
  int32_t moduleSize = kMaxiDefaultModuleSize;  // 1/100 mm, centre to centre in a row
  // Modes 2 and 3 without the header: the primary message's fields.
  std::string postalCode;
  int32_t country = 0;       // ISO 3166 number, 0 to 999
  int32_t serviceClass = 0;  // 0 to 999
  // Structured append: symbol appendPosition of appendTotal (2 to 8); 0
  // and 0 for a symbol on its own.
  int32_t appendPosition = 0;
  int32_t appendTotal = 0;
};

}  // namespace qm
