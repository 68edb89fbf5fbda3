// SPDX-License-Identifier: Apache-2.0
// PDF417 compaction: the page's data, with its tilde escapes resolved, cut
// into text, byte and numeric segments and turned into data codewords, and
// the human-readable text that goes under the symbol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace qm {

class BigSession;

// Latch and shift codewords.
constexpr int32_t kLatchText = 900;
constexpr int32_t kLatchByte = 901;
constexpr int32_t kLatchByteSix = 924;  // byte count a multiple of 6
constexpr int32_t kLatchNumeric = 902;
constexpr int32_t kShiftByte = 913;
constexpr int32_t kEciCodeword = 927;  // an ECI designator 0 to 899 follows

// Most slots a symbol can hold, slot 0 (the length descriptor) included.
constexpr size_t kMaxPdf417Slots = 923;

struct Pdf417Compaction {
  // Slot 0 is kept for the symbol length descriptor; data codewords follow.
  std::vector<int32_t> codewords;
  // The data with its escapes resolved for display (may be cut at a NUL
  // when drawn).
  std::string displayText;
};

// The escapes applied: "~~" is one tilde, a tilde and three digits the byte
// of that value modulo 256; anything else stays as typed.
struct EscapedData {
  std::string bytes;    // what is compacted
  std::string display;  // what is printed
};
EscapedData ResolveEscapes(std::string_view input);

// The ECI of the data, codeword 927 and its designator, put in after the
// length descriptor's slot: ECI 000026 when the record holds UTF-8 (its eci
// on), ECI 000023 when Windows-1252 bytes would read as C1 controls
// without it, else nothing.
void AppendPdf417Eci(const Pdf417Settings& settings, std::string_view bytes,
                     std::vector<int32_t>& codewords);

// Run lengths over the escaped data, worked out once from the end so that
// each query is constant time however long the data is.
class RunLengths {
 public:
  explicit RunLengths(std::string_view data);

  // Consecutive digits from p.
  size_t DigitRun(size_t p) const { return p < digit_.size() ? digit_[p] : 0; }
  // Consecutive text bytes from p, ending before a run of 13 or more digits.
  size_t TextRun(size_t p) const { return p < text_.size() ? text_[p] : 0; }
  // Consecutive positions from p that start neither 13 digits nor 5 text bytes.
  size_t ByteRun(size_t p) const { return p < byte_.size() ? byte_[p] : 0; }

 private:
  std::vector<size_t> digit_;
  std::vector<size_t> text_;
  std::vector<size_t> byte_;
};

// TAB, LF, CR and 0x20 to 0x7E: the bytes text compaction can hold.
bool IsTextByte(unsigned char byte);

// The value of a byte in a text sub-mode (0 Alpha, 1 Lower, 2 Mixed,
// 3 Punctuation), or -1 when the sub-mode lacks it; space is 26 in the
// first three.
int TextSubModeValue(int subMode, unsigned char c);

// Appends the codewords of one text segment (text bytes only).
void CompactText(std::string_view segment, std::vector<int32_t>& codewords);
// Appends the codewords of 1 to 6 bytes: one per byte below six, five for six.
void CompactByteGroup(BigSession& session, std::string_view bytes, std::vector<int32_t>& codewords);
// Appends the base-900 codewords of 1 to 44 digits with a leading 1.
void CompactNumericGroup(BigSession& session, std::string_view digits,
                         std::vector<int32_t>& codewords);

// Compacts the first dataLength bytes of the record's data. Compaction stops
// early once more than kMaxPdf417Slots slots are used, since such data is
// refused anyway; the display text is always complete.
Pdf417Compaction CompactPdf417(const Pdf417Settings& settings);

// The same data in the fewest codewords: a shortest path over text
// compaction's four sub-modes (Alpha in force at the start, so no leading
// latch), its latches and shifts, the byte shift, and byte and numeric
// compaction. Compaction stops early as CompactPdf417 does.
Pdf417Compaction CompactPdf417Smallest(const Pdf417Settings& settings);

// The codewords (the length descriptor's slot excluded) of those bytes as
// CompactPdf417Smallest writes them.
std::vector<int32_t> CompactSmallest(std::string_view data);

}  // namespace qm
