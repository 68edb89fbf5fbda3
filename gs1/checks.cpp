// SPDX-License-Identifier: Apache-2.0
// The length, character-set and content rules of one value.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "gs1/gs1.h"

namespace qm::gs1 {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

bool AllDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), IsDigit); }

// GS1's 82-character set in the order that gives each character its value
// for the alphanumeric check characters.
constexpr std::string_view kCset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

bool InCharset(CharSet set, char c) {
  switch (set) {
    case CharSet::kNumeric:
      return IsDigit(c);
    case CharSet::kCset82:
      return kCset82.find(c) != std::string_view::npos;
    case CharSet::kCset39:
      return c == '#' || c == '-' || c == '/' || IsDigit(c) || IsUpper(c);
    // The "=" padding is not a member here; CheckCharset cuts it off before it asks.
    case CharSet::kCset64:
      return c == '-' || c == '_' || IsDigit(c) || IsUpper(c) || IsLower(c);
  }
  return false;
}

// The wording completes the "... is ..." message that CheckCharset builds.
const char* CharsetName(CharSet set) {
  switch (set) {
    case CharSet::kNumeric:
      return "not a digit";
    case CharSet::kCset82:
      return "not one of the GS1 characters";
    case CharSet::kCset39:
      return "not one of # - / 0-9 A-Z";
    case CharSet::kCset64:
      return "not a base64url character";
  }
  return "";
}

// The unsigned copy keeps bytes from 0x80 up from turning negative, which would print them with
// leading FFs. A space is shown as byte 0x20, since it would be hard to see between quotes.
std::string Quoted(char c) {
  const auto u = static_cast<unsigned char>(c);
  char buffer[16];
  if (u > 32 && u < 127) {
    std::snprintf(buffer, sizeof buffer, "'%c'", c);
  } else {
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", u);
  }
  return buffer;
}

// The offset is where the component starts in the whole value, so that the reported position
// counts from the value's first character: index 2 of a component at offset 14 is position 17.
std::string CheckCharset(CharSet set, std::string_view s, size_t offset) {
  size_t end = s.size();
  // Only two are cut off, so in "A===" the end stops at 2 and the loop below refuses the "=" left
  // at index 1.
  if (set == CharSet::kCset64) {
    // Up to two "=" pad the end of base64 data.
    while (end > 0 && s.size() - end < 2 && s[end - 1] == '=') --end;
  }
  for (size_t i = 0; i < end; ++i) {
    if (!InCharset(set, s[i])) {
      return Quoted(s[i]) + " at position " + std::to_string(offset + i + 1) + " is " +
             CharsetName(set);
    }
  }
  return {};
}

// Takes each character for a digit without looking, so the character set has to be checked first.
// An empty string gives 0.
int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

std::string Two(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

// The month must be 1 to 12, as it indexes the table; CheckDate makes sure of that before it
// calls.
int DaysInMonth(int year, int month, bool yearKnown) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  // A two-digit year lies in this century or the last within fifty years,
  // where every year divisible by four is a leap year (2000 included).
  const bool leap =
      yearKnown ? (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) : year % 4 == 0;
  return leap ? 29 : 28;
}

// A date of `yearDigits` + 4 digits; `dayZero` allows day 00 (any day of the month).
std::string CheckDate(std::string_view s, int yearDigits, bool dayZero) {
  const int year = Number(s.substr(0, static_cast<size_t>(yearDigits)));
  const int month = Number(s.substr(static_cast<size_t>(yearDigits), 2));
  const int day = Number(s.substr(static_cast<size_t>(yearDigits) + 2, 2));
  if (month < 1 || month > 12) return "month " + Two(month);
  if (day == 0) return dayZero ? std::string() : "day 00";
  // For 230229 the year 23 is not divisible by four, so February has 28 days and day 29 is
  // refused; 240229 passes. A day 00 has already returned above.
  if (day > DaysInMonth(year, month, yearDigits == 4)) {
    return "day " + Two(day) + " does not exist in month " + Two(month);
  }
  return {};
}

// Needs no lower limit, because a string of digits cannot be negative.
std::string CheckRange(std::string_view s, int limit, const char* what) {
  const int n = Number(s);
  if (n > limit) return std::string(what) + " " + std::string(s);
  return {};
}

// Coordinates need 64 bits: the longitude limit of 3600000000 is already above the largest 32-bit
// int, 2147483647.
int64_t Number64(std::string_view digits) {
  int64_t n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// The list must be in ascending order, or the binary search misses entries that are there.
template <typename T, typename Key>
bool InSorted(const T* list, size_t count, const Key& key) {
  return std::binary_search(list, list + count, key);
}

// Weights the characters before the pair with rising primes, from the last one backwards, and
// writes the sum modulo 1021 as two symbols of five bits. For "AB", B is 30 and A is 29, so the
// sum is 30 * 2 + 29 * 3 = 147; 147 >> 5 is 4, symbol "6", and 147 & 31 is 19, symbol "M". "AB6M"
// therefore passes.
std::string CheckAlphaPair(std::string_view s) {
  if (s.size() < 2) return "needs two check characters at its end";
  const std::string_view body = s.substr(0, s.size() - 2);
  static constexpr int kPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,
                                    41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83};
  // There is one prime for each character, 23 in all, so this limit also keeps the index into
  // kPrimes in range. With the pair, a value can have 25 characters.
  if (body.size() > std::size(kPrimes)) return "too long for its check characters";
  int sum = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    const size_t value = kCset82.find(body[body.size() - 1 - i]);
    sum += static_cast<int>(value) * kPrimes[i];
  }
  // A remainder of at most 1020 fits in ten bits, so both halves are valid indexes into the 32
  // symbols.
  sum %= 1021;
  const std::string expected{kCset32[static_cast<size_t>(sum >> 5)],
                             kCset32[static_cast<size_t>(sum & 31)]};
  if (s.substr(s.size() - 2) != expected) return "check characters should be " + expected;
  return {};
}

std::string CheckIban(std::string_view s) {
  // The length is tested first because the other tests read the first four characters. Five is the
  // least that leaves something after the check digits.
  if (s.size() < 5 || !IsUpper(s[0]) || !IsUpper(s[1]) || !IsDigit(s[2]) || !IsDigit(s[3])) {
    return "an IBAN starts with two capital letters and two digits";
  }
  for (char c : s) {
    if (!IsDigit(c) && !IsUpper(c)) return "an IBAN has only digits and capital letters";
  }
  // The country and check digits move to the end, letters count 10 to 35,
  // and the whole number modulo 97 is 1; with the check digits taken as 00,
  // 98 minus the remainder gives the right ones.
  auto remainder = [&](bool zeroCheck) {
    // The number is far too long for an integer, so the remainder is carried from character to
    // character. A letter stands for two decimal digits, which is why it shifts by 100. For
    // "AA481" the rearranged number is 1101048, and its remainder is 1.
    int r = 0;
    auto add = [&r](char c) {
      if (IsDigit(c)) {
        r = (r * 10 + (c - '0')) % 97;
      } else {
        r = (r * 100 + (c - 'A' + 10)) % 97;
      }
    };
    for (size_t i = 4; i < s.size(); ++i) add(s[i]);
    add(s[0]);
    add(s[1]);
    add(zeroCheck ? '0' : s[2]);
    add(zeroCheck ? '0' : s[3]);
    return r;
  };
  // The remainder is 0 to 96, so the proposed digits run from 02 to 98. For "AA" followed by "1",
  // the number with 00 is 1101000, its remainder is 50, and the right digits are 48.
  if (remainder(false) != 1) return "IBAN check digits should be " + Two(98 - remainder(true));
  return {};
}

// Returns an empty string when the rule holds, otherwise the reason for the refusal. The cases
// index into the text without measuring it, so a component's minLength has to cover what its lints
// read, such as four digits for kHhmi and two letters for kIso3166Alpha2.
std::string CheckLint(Lint lint, std::string_view s) {
  switch (lint) {
    case Lint::kNone:
      return {};
    case Lint::kCsum: {
      const int expected = Mod10CheckDigit(s.substr(0, s.size() - 1));
      if (s.back() - '0' != expected) return "check digit should be " + std::to_string(expected);
      return {};
    }
    case Lint::kCsumAlpha:
      return CheckAlphaPair(s);
    case Lint::kYymmd0:
      return CheckDate(s, 2, true);
    case Lint::kYymmdd:
      return CheckDate(s, 2, false);
    case Lint::kYyyymmdd:
      return CheckDate(s, 4, false);
    case Lint::kHhmi: {
      // The minute is looked at only when the hour is in range, so a value wrong in both reports
      // the hour.
      std::string hour = CheckRange(s.substr(0, 2), 23, "hour");
      return hour.empty() ? CheckRange(s.substr(2, 2), 59, "minute") : hour;
    }
    case Lint::kHh:
      return CheckRange(s, 23, "hour");
    case Lint::kMi:
      return CheckRange(s, 59, "minute");
    case Lint::kSs:
      return CheckRange(s, 59, "second");
    case Lint::kIso3166:
    case Lint::kIso3166999:
      // The two lints share the country list; 999 is the one extra code that kIso3166999 accepts.
      if (lint == Lint::kIso3166999 && s == "999") return {};
      if (!InSorted(kIso3166Numeric, kIso3166NumericCount, static_cast<uint16_t>(Number(s)))) {
        return std::string(s) + " is not an ISO 3166 country code";
      }
      return {};
    case Lint::kIso3166Alpha2:
      if (!InSorted(kIso3166Alpha2, kIso3166Alpha2Count, CountryAlpha2{s[0], s[1]})) {
        return std::string(s) + " is not an ISO 3166 country code";
      }
      return {};
    case Lint::kIso4217:
      if (!InSorted(kIso4217Numeric, kIso4217NumericCount, static_cast<uint16_t>(Number(s)))) {
        return std::string(s) + " is not an ISO 4217 currency code";
      }
      return {};
    case Lint::kNonZero:
      if (std::all_of(s.begin(), s.end(), [](char c) { return c == '0'; })) {
        return std::string(s) + " must not be zero";
      }
      return {};
    case Lint::kZero:
      if (s != "0") return std::string(s) + " must be 0";
      return {};
    case Lint::kYesNo:
      if (s != "0" && s != "1") return std::string(s) + " must be 0 or 1";
      return {};
    case Lint::kWinding:
      if (s != "0" && s != "1" && s != "9")
        return "winding " + std::string(s) + " must be 0, 1 or 9";
      return {};
    case Lint::kPieceOfTotal: {
      // Two digits for the piece, then two for the total: 0102 is piece 1 of 2, while 0302 is
      // refused because 3 is more than 2.
      const int piece = Number(s.substr(0, 2));
      const int total = Number(s.substr(2, 2));
      if (piece == 0 || total == 0 || piece > total) {
        return "piece " + Two(piece) + " of " + Two(total) + " is not a piece of the total";
      }
      return {};
    }
    case Lint::kHyphen:
      if (s != "-") return Quoted(s[0]) + " must be a hyphen";
      return {};
    case Lint::kNoZeroPrefix:
      // A single "0" is allowed; only longer values may not begin with one.
      if (s.size() > 1 && s[0] == '0') return std::string(s) + " must not start with 0";
      return {};
    case Lint::kHasNonDigit:
      if (AllDigits(s)) return "needs a character that is not a digit";
      return {};
    case Lint::kLatitude:
      if (Number64(s) > 1800000000) return "latitude " + std::string(s) + " above 1800000000";
      return {};
    case Lint::kLongitude:
      if (Number64(s) > 3600000000) return "longitude " + std::string(s) + " above 3600000000";
      return {};
    case Lint::kIso5218:
      if (s != "0" && s != "1" && s != "2" && s != "9") {
        return "sex " + std::string(s) + " must be 0, 1, 2 or 9";
      }
      return {};
    case Lint::kPosInSeqSlash: {
      // Without a slash the whole text becomes the position and the count stays empty, which is
      // refused. A second slash stays in the count and fails the digit test. The empty tests below
      // are needed because AllDigits accepts an empty string, and they must come before the reads
      // of the first character.
      const size_t slash = s.find('/');
      const std::string_view pos = s.substr(0, slash);
      const std::string_view of = slash == std::string_view::npos ? "" : s.substr(slash + 1);
      if (pos.empty() || of.empty() || !AllDigits(pos) || !AllDigits(of) || pos[0] == '0' ||
          of[0] == '0' || Number(pos) > Number(of)) {
        return std::string(s) + " is not a position and a count such as 1/2";
      }
      return {};
    }
    case Lint::kPercentEncoded:
      for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        auto hex = [](char c) {
          return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        };
        // Both hex digits must lie inside the text: in "%4" the index 0 + 2 reaches the size 2 and
        // is refused, while "%41" passes.
        if (i + 2 >= s.size() || !hex(s[i + 1]) || !hex(s[i + 2])) {
          return "'%' at position " + std::to_string(i + 1) + " is not followed by two hex digits";
        }
        // Steps over the two digits; the loop's own increment then moves to the character after
        // them.
        i += 2;
      }
      return {};
    case Lint::kImporterIndex:
      if (!(s[0] == '-' || s[0] == '_' || IsDigit(s[0]) || IsUpper(s[0]) || IsLower(s[0]))) {
        return Quoted(s[0]) + " is not an importer index";
      }
      return {};
    case Lint::kIban:
      return CheckIban(s);
    // Not checked: the company-prefix positions need GS1's table of prefix
    // lengths, and the media types, package types and coupon structures
    // are code lists and formats of their own that this program does not
    // carry.
    case Lint::kGcpPos1:
    case Lint::kGcpPos2:
    case Lint::kMediaType:
    case Lint::kPackageType:
    case Lint::kCouponCode:
    case Lint::kCouponPositiveOffer:
      return {};
  }
  return {};
}

// An optional component raises only the upper bound. A required one of 13 characters and an
// optional one of 1 to 17 give 13 to 30, so length 5 reads "should be 13 to 30" and length 31
// reads "at most 30".
std::string LengthRule(const AiEntry& entry, size_t length) {
  size_t least = 0;
  size_t most = 0;
  for (int i = 0; i < entry.componentCount; ++i) {
    const Component& c = entry.components[i];
    if (!c.optional) least += c.minLength;
    most += c.maxLength;
  }
  std::string rule = "length " + std::to_string(length) + ", ";
  if (least == most) return rule + "should be " + std::to_string(most);
  if (length > most) return rule + "at most " + std::to_string(most);
  return rule + "should be " + std::to_string(least) + " to " + std::to_string(most);
}

}  // namespace

// For 0950110153000 the weighted sum is 47, so the check digit is 10 - 7 = 3. The outer modulo
// turns a 10 into 0 when the sum is a multiple of ten.
int Mod10CheckDigit(std::string_view digits) {
  int sum = 0;
  // Weights 3 and 1 alternate from the digit next to the check digit.
  for (size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[digits.size() - 1 - i] - '0';
    sum += (i % 2 == 0) ? 3 * d : d;
  }
  return (10 - sum % 10) % 10;
}

// Returns the first broken rule, or an empty string when the value meets them all. LengthRule is
// given the length of the whole value, not of the component that failed.
std::string CheckValue(const AiEntry& entry, std::string_view value) {
  if (value.empty()) return "no data";
  // The components in order: fixed ones take their length, the one of
  // variable length (always last) what is left, and optional ones may be
  // left out at the end.
  size_t at = 0;
  for (int i = 0; i < entry.componentCount; ++i) {
    const Component& c = entry.components[i];
    const size_t left = value.size() - at;
    if (left == 0 && c.optional) break;
    const size_t take = std::min<size_t>(c.maxLength, left);
    if (take < c.minLength) return LengthRule(entry, value.size());
    const std::string_view part = value.substr(at, take);
    // The characters have to be checked before the lints run, because the lints do arithmetic on
    // them as digits or letters without testing them again.
    if (std::string broken = CheckCharset(c.charset, part, at); !broken.empty()) return broken;
    for (Lint lint : c.lints) {
      if (std::string broken = CheckLint(lint, part); !broken.empty()) return broken;
    }
    at += take;
  }
  // Data left after the last component means that the value is too long.
  if (at < value.size()) return LengthRule(entry, value.size());
  return {};
}

}  // namespace qm::gs1
