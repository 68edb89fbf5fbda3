// SPDX-License-Identifier: Apache-2.0
#include "linear/check_digit.h"

#include "linear/ean_tables.h"
#include "linear/encoders.h"

namespace qm {

std::optional<CheckDigitChange> ReplacedCheckDigit(const LinearSettings& settings) {
  // Digits before the check digit, for data that includes one.
  int dataDigits = 0;
  switch (settings.codeType) {
    case kEan8:
    case kUpcE:
    case kUpcEAddOn2:
    case kUpcEAddOn5:
      dataDigits = 7;
      break;
    case kEan13:
    case kEanAddOn2:
    case kEanAddOn5:
      dataDigits = 12;
      break;
    case kUpcA:
    case kUpcAAddOn2:
    case kUpcAAddOn5:
      dataDigits = 11;
      break;
    default:
      return std::nullopt;
  }
  // Data without its check digit is shorter and has nothing to compare: EAN-13 goes on with 13
  // digits, not with 12.
  if (settings.dataLength != dataDigits + 1) return std::nullopt;
  if (!AllDigits(settings.data, dataDigits + 1)) return std::nullopt;
  if (!IsUpcE(settings.codeType)) {
    return WrongCheckDigit(std::string_view(settings.data, static_cast<size_t>(dataDigits) + 1));
  }
  // UPC-E exists for the number systems 0 and 1 alone.
  if (settings.data[0] != '0' && settings.data[0] != '1') return std::nullopt;
  char upcA[11];
  // The check digit of a UPC-E symbol is that of the 11 digits it abbreviates, so they are
  // restored before computing it.
  ExpandUpcE(settings.data, upcA);
  const char check = static_cast<char>('0' + EanCheckDigit(upcA, 11));
  const char typed = settings.data[dataDigits];
  if (typed == check) return std::nullopt;
  return CheckDigitChange{typed, check};
}

std::optional<CheckDigitChange> WrongCheckDigit(std::string_view digits) {
  const int count = static_cast<int>(digits.size());
  // At least one digit has to stand before the check digit.
  if (count < 2 || !AllDigits(digits.data(), count)) return std::nullopt;
  // For "12345678" the digits 1234567 give a weighted sum of 60, so the check digit is 0 and the
  // result pairs the typed 8 with 0.
  const char check = static_cast<char>('0' + EanCheckDigit(digits.data(), count - 1));
  const char typed = digits.back();
  if (typed == check) return std::nullopt;
  return CheckDigitChange{typed, check};
}

}  // namespace qm
