// SPDX-License-Identifier: Apache-2.0
// Reads the settings of one fuzz case from the front of the input, the
// rest being the data. Every field is taken raw, little-endian, so that the
// fuzzer's comparison tracing can steer it; a field whose domain is smaller
// than its raw width is folded into that domain, in-range values kept as they
// are. A short input reads as zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace qm::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() { return static_cast<uint8_t>(Unsigned(1)); }
  int16_t Int16() { return static_cast<int16_t>(Unsigned(2)); }
  int32_t Int32() { return static_cast<int32_t>(Unsigned(4)); }

  // An int16 folded into [lo, hi].
  int32_t Int16In(int32_t lo, int32_t hi) { return Fold(Int16(), lo, hi); }
  // An int32 folded into [lo, hi].
  int32_t Int32In(int32_t lo, int32_t hi) { return Fold(Int32(), lo, hi); }

  // A float as a page stores a typed number: thousandths of an int32, with
  // three raw values kept for NaN and the infinities ("nan" and "inf" are
  // numbers to the scanner the data exchange uses).
  float TypedFloat() {
    const int32_t raw = Int32();
    if (raw == INT32_MIN) return __builtin_nanf("");
    if (raw == INT32_MAX) return __builtin_inff();
    if (raw == INT32_MIN + 1) return -__builtin_inff();
    return static_cast<float>(static_cast<double>(raw) / 1000.0);
  }

  // The next `count` bytes (fewer when the input ends).
  std::string Bytes(size_t count) {
    const size_t n = count < size_ - pos_ ? count : size_ - pos_;
    std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
  }
  std::string Rest() { return Bytes(size_ - pos_); }
  size_t Remaining() const { return size_ - pos_; }

 private:
  uint32_t Unsigned(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      const uint32_t b = pos_ < size_ ? data_[pos_++] : 0;
      v |= b << (8 * i);
    }
    return v;
  }

  static int32_t Fold(int64_t v, int64_t lo, int64_t hi) {
    if (v >= lo && v <= hi) return static_cast<int32_t>(v);
    const int64_t span = hi - lo + 1;
    int64_t r = (v - lo) % span;
    if (r < 0) r += span;
    return static_cast<int32_t>(lo + r);
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace qm::fuzz
