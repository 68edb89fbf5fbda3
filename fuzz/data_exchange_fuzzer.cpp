// SPDX-License-Identifier: Apache-2.0
// The data exchange's scans and formats, on any text an edit may hold.
// Texts of ASCII characters are checked against the C library's own scan
// ("%d", "%lf") over the same number of characters, where both are well
// defined: an integer within int32, a number of digits, point, sign and an
// exponent with digits (the text being made of those characters, blanks and
// letters that start no other number).
//
// Input: mode u8, an integer i32 and a number (typed float, i32) to write
// into an edit and read back, then the text as UTF-16 units (little-endian
// pairs), or as bytes mapped onto that alphabet.
#include <QString>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "ui/data_exchange.h"

namespace {

using qm::fuzz::Fail;

// Digits, signs, point, exponent and blanks, and letters that are neither
// the start of "inf", "nan" nor a hexadecimal prefix.
constexpr char kAlphabet[] = "0123456789+-.eE \t\r\nkqz";

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first number "%d" would read, or false when it is outside int32.
bool ReferenceInteger(const std::string& text, bool& matched, int32_t& value) {
  const std::string head = text.substr(0, 63);
  const char* p = head.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(p, &end, 10);
  matched = end != p;
  if (!matched) return true;
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// "%lf" over the first 399 characters, unless an exponent letter stands
// without digits after it, where runtimes part ways.
bool ReferenceNumber(const std::string& text, bool& matched, float& value) {
  const std::string head = text.substr(0, 399);
  double v = 0;
  matched = std::sscanf(head.c_str(), "%lf", &v) == 1;
  // Where the scanned number ends: strtod agrees with the scan on it.
  const char* p = head.c_str();
  char* end = nullptr;
  std::strtod(p, &end);
  if (matched && (*end == 'e' || *end == 'E')) return false;
  value = static_cast<float>(v);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::fuzz::FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  const int32_t integer = in.Int32();
  const float number = in.TypedFloat();
  const std::string rest = in.Rest();

  // What an exchange writes into an edit, it reads back.
  const std::optional<int32_t> back = qm::ui::ScanInteger(qm::ui::FormatInteger(integer));
  if (!back || *back != integer) Fail("an integer written to an edit does not read back");
  if (std::isfinite(number) && !qm::ui::ScanNumber(qm::ui::FormatNumber(number))) {
    Fail("a number written to an edit does not read back");
  }

  if (mode & 1) {
    // Any UTF-16 text: nothing may fail, and what is read is a value.
    std::u16string units;
    for (size_t i = 0; i + 1 < rest.size(); i += 2) {
      units.push_back(static_cast<char16_t>(static_cast<uint8_t>(rest[i]) |
                                            (static_cast<uint8_t>(rest[i + 1]) << 8)));
    }
    const QString text(reinterpret_cast<const QChar*>(units.data()),
                       static_cast<qsizetype>(units.size()));
    (void)qm::ui::ScanInteger(text);
    (void)qm::ui::ScanNumber(text);
  } else {
    std::string text;
    for (char c : rest) text.push_back(kAlphabet[static_cast<uint8_t>(c) % (sizeof kAlphabet - 1)]);
    const QString q = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));

    bool matched = false;
    int32_t expected = 0;
    if (ReferenceInteger(text, matched, expected)) {
      const std::optional<int32_t> got = qm::ui::ScanInteger(q);
      if (got.has_value() != matched || (matched && *got != expected)) {
        Fail("ScanInteger does not read what %d reads");
      }
    }
    float stored = 0;
    if (ReferenceNumber(text, matched, stored)) {
      const std::optional<double> got = qm::ui::ScanNumber(q);
      if (got.has_value() != matched || (matched && !SameFloat(static_cast<float>(*got), stored))) {
        Fail("ScanNumber does not read what %lf reads");
      }
    }
  }

  return 0;
}
