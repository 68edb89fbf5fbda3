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
      dataDigits = 7;
      break;
    case kEan13:
    case kEanAddOn2:
    case kEanAddOn5:
      dataDigits = 12;
      break;
    case kUpcA:
      dataDigits = 11;
      break;
    default:
      return std::nullopt;
  }
  if (settings.dataLength != dataDigits + 1) return std::nullopt;
  if (!AllDigits(settings.data, dataDigits + 1)) return std::nullopt;
  char check = 0;
  if (settings.codeType == kUpcE) {
    if (settings.data[0] != '0' && settings.data[0] != '1') return std::nullopt;
    char upcA[11];
    ExpandUpcE(settings.data, upcA);
    check = static_cast<char>('0' + EanCheckDigit(upcA, 11));
  } else {
    check = static_cast<char>('0' + EanCheckDigit(settings.data, dataDigits));
  }
  const char typed = settings.data[dataDigits];
  if (typed == check) return std::nullopt;
  return CheckDigitChange{typed, check};
}

}  // namespace qm
