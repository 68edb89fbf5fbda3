// SPDX-License-Identifier: Apache-2.0
// Shared by the big-number sources only: the record's private fields and
// the state of one encoding.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pdf417/big_number.h"

namespace qm {

inline constexpr std::int64_t kBigBase = std::int64_t{1} << 31;
inline constexpr std::int64_t kBigHalfBase = std::int64_t{1} << 30;
inline constexpr std::int64_t kBigLimbMask = kBigBase - 1;

// Throws std::bad_alloc, as every failed allocation does.
[[noreturn]] void BigOutOfMemory();

// A limb index outside the used range is a fault in these files, never a
// consequence of input; throws std::logic_error instead of touching
// foreign memory.
[[noreturn]] void BigBadIndex();

// One encoding's work state, owned by its BigSession: every record, the
// live list, the free pool and the constants.
struct BigState {
  std::vector<std::unique_ptr<BigNumber>> records;  // owns every record
  BigNumber* liveHead = nullptr;
  BigNumber* poolHead = nullptr;
  std::array<BigNumber*, 7> constants{};
  std::int32_t scale = 0;  // integer square root of the base
  BigStatistics stats;
};

struct BigNumberAccess {
  using State = BigState;

  // The state a record belongs to.
  static State& Owner(BigNumber* x) { return *x->owner_; }

  static std::int64_t& At(BigNumber* x, std::int32_t i) {
    if (i < 0 || i >= x->used_) BigBadIndex();
    return x->limbs_[static_cast<std::size_t>(i)];
  }
  static std::int64_t Top(BigNumber* x) { return At(x, x->used_ - 1); }
  static bool IsZeroMagnitude(BigNumber* x) { return x->used_ == 1 && At(x, 0) == 0; }
  static std::int32_t& Count(BigNumber* x) { return x->referenceCount_; }
  static std::int32_t& Sign(BigNumber* x) { return x->sign_; }
  static std::int32_t& Used(BigNumber* x) { return x->used_; }
  static BigNumber* Constant(State& s, std::size_t i) { return s.constants[i]; }
  static std::int32_t Scale(BigNumber* x) { return Owner(x).scale; }

  // Records, pool and canonical form (big_number.cpp).

  // Makes room for n limbs; `count` records the enlargement in the statistics.
  static void Reserve(BigNumber* x, std::int32_t n, bool count);
  // Grows the used count to n, new limbs 0; never lowers it.
  static void Grow(BigNumber* x, std::int32_t n);
  // A live record of n zero limbs, sign +1, one reference.
  static BigNumber* Allocate(State& s, std::int32_t n);
  static BigNumber* FromInt(State& s, std::int32_t v);
  static void Release(BigNumber* x);
  // x itself when the caller is its only holder, else a private copy (the
  // caller's reference to x is dropped).
  static BigNumber* Writable(BigNumber* x);
  // Brings limbs holding sums, products or differences to canonical form.
  static void Normalize(BigNumber* x);
  // BigCompare without consuming the operands.
  static int CompareRaw(BigNumber* a, BigNumber* b);
  static void FreeAll(State& s);
  static void Init(State& s);
  static void Shutdown(State& s);

  // Arithmetic helpers (big_number_arithmetic.cpp).

  static BigNumber* AddOrSub(BigNumber* a, BigNumber* b, bool subtract);
  // m limbs of x from limb `from` on (missing limbs 0), as a non-negative number.
  static BigNumber* Slice(BigNumber* x, std::int32_t from, std::int32_t m);
  static BigNumber* Schoolbook(BigNumber* a, BigNumber* b);
  static BigNumber* Karatsuba(BigNumber* a, BigNumber* b);
  // x with its k lowest limbs dropped (x / B^k).
  static BigNumber* DropLimbs(BigNumber* x, std::int32_t k);
};

}  // namespace qm
