// SPDX-License-Identifier: Apache-2.0
#include "tests/support/good_data.h"

#include <iterator>
#include <utility>

#include "core/settings.h"
#include "core/symbology.h"

namespace qm::test {

// Looks up sample input for a symbology code, in a table for the main data and in a switch for the
// add-on digits. Both functions hand out pointers to string literals, so the caller frees nothing,
// and both answer an unknown code with an empty string, not null. Code 5, for example, gives
// "03600029145".
const char* GoodData(int code) {
  static const std::pair<int, const char*> kData[] = {
      {0, "1234567"},
      {1, "590123412345"},
      {2, "978020137962"},
      {3, "978020137962"},
      {4, "0425261"},
      {5, "03600029145"},
      {6, "CODE39"},
      {7, "Code 128"},
      {8, "0112345678901231"},
      {9, "1234567"},
      {10, "1234567"},
      {11, "1234567"},
      {12, "12345"},
      {13, "PDF417"},
      {14, "123456"},
      {15, "QR Code"},
      {16, "CODE93"},
      {17, "Code 93"},
      {18, "1540014128876"},
      {19, "03600029145"},
      {20, "03600029145"},
      {21, "0425261"},
      {22, "0425261"},
      {23, "01234567094987654321"},
      {24, "(01)09501101530003"},
      {25, "(01)09501101530003"},
      {26, "(01)09501101530003"},
      {27, "(01)09501101530003"},
      {28, "(01)09501101530003"},
      {29, "(01)09501101530003(10)ABC"},
      {30, "(01)09501101530003(10)ABC"},
      {31, "Aztec Code"},
      {32, "42"},
      {33, "Micro QR"},
      {34, "rMQR"},
      {35, "MaxiCode"},
  };
  // The build stops when the number of rows differs from kSymbologyCount, so a new symbology needs
  // a row here; the codes themselves are not compared.
  static_assert(std::size(kData) == kSymbologyCount);
  for (const auto& [c, data] : kData) {
    if (c == code) return data;
  }
  return "";
}

const char* GoodAddOn(int code) {
  switch (code) {
    case kEanAddOn2:
    case kUpcAAddOn2:
    case kUpcEAddOn2:
      return "05";
    case kEanAddOn5:
    case kUpcAAddOn5:
    case kUpcEAddOn5:
      return "90000";
    default:
      return "";
  }
}

}  // namespace qm::test
