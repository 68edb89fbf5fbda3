// SPDX-License-Identifier: Apache-2.0
// Arbitrary-precision signed integers for PDF417 numeric and byte compaction.
//
// Numbers are reference-counted records handed around as `BigNumber*`.
// Holders treat a number as immutable. Every operation takes over one
// reference to each operand it is given (it either releases it or returns it
// as its result) and returns a number carrying one reference for the caller.
// A caller that still needs a value after passing it must `BigRetain` it
// first. An operation that changes an operand works in place only when the
// operand is ordinary and has exactly one holder; otherwise it works on a
// copy and drops its reference to the original.
//
// The work state of one encoding (live list, free pool, constants) belongs to
// a `BigSession`, which the encoding creates and hands to the functions that
// make numbers from nothing; every record knows its session, so operations
// on records need no more. Sessions share nothing, so encodings on several
// threads each use their own. Released records go to the session's free pool
// with their limb arrays and are reused, so an encoding creates only as many
// records as it ever has alive at once. The end of the session frees every
// record, including any a caller forgot to release; every `BigNumber*` of it
// is invalid afterwards.
//
// Limb i is digit i of the magnitude in base 2^31, least significant first;
// the value is sign * sum(limb_i * 2^(31 i)). Every number an operation
// returns is canonical (limbs in [0, 2^31), no zero top limb, zero is a
// single limb 0 with sign +1).
//
// Running out of memory ends the process with exit status 1, without a
// message. There are no other error results; see each function for what it
// does with arguments outside its contract.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct BigNumberAccess;
struct BigState;

// One record. Only the library creates records; callers hold pointers to
// them and read them through the accessors (used by tests and diagnostics).
class BigNumber {
 public:
  BigNumber(const BigNumber&) = delete;
  BigNumber& operator=(const BigNumber&) = delete;
  ~BigNumber() = default;

  // The count marking a permanent number, whose count never changes.
  static constexpr std::int32_t kPermanent = 123456789;

  std::int32_t ReferenceCount() const { return referenceCount_; }
  std::int32_t Used() const { return used_; }
  std::int32_t Capacity() const { return static_cast<std::int32_t>(limbs_.size()); }
  std::int32_t Sign() const { return sign_; }
  // Limb i for 0 <= i < Used(); any other index gives 0.
  std::int64_t Limb(std::int32_t i) const;

 private:
  friend struct BigNumberAccess;
  BigNumber() = default;

  std::int32_t referenceCount_ = 0;
  BigState* owner_ = nullptr;  // the session's state the record belongs to
  BigNumber* link_ = nullptr;  // next on the live list or the free pool
  std::int32_t used_ = 0;
  std::int32_t sign_ = 1;
  std::vector<std::int64_t> limbs_;  // size() is the capacity
};

// --- Housekeeping -----------------------------------------------------------

// One encoding's state. Construction creates the seven permanent constants
// 0, 1, 2, 10, -1, 2^31 - 1 and -2^31; destruction makes them ordinary,
// releases them and frees every record (live or pooled).
class BigSession {
 public:
  BigSession();
  ~BigSession();
  BigSession(const BigSession&) = delete;
  BigSession& operator=(const BigSession&) = delete;

  // Ends the encoding and starts a new one in the same session: every
  // record is freed and fresh constants are made.
  void Restart();

  BigState& State() { return *state_; }

 private:
  std::unique_ptr<BigState> state_;
};

// Count + 1 unless permanent. Returns x.
BigNumber* BigRetain(BigNumber* x);

// Nothing if permanent; else count - 1, and at 0 the record leaves the live
// list for the free pool. A null pointer, a record that is not live or a
// count already at 0 is ignored, so a stray release cannot hand one record
// out twice.
void BigRelease(BigNumber* x);

// Count := 123456789 (the number is never released by holders).
void BigMakePermanent(BigNumber* x);

// Count := 1 (the caller now holds the one reference).
void BigMakeOrdinary(BigNumber* x);

// The permanent constants of the session (no reference is taken; they may
// be passed to operations freely, which never change them).
BigNumber* BigZero(BigSession& session);
BigNumber* BigOne(BigSession& session);
BigNumber* BigMinusOne(BigSession& session);

// --- Conversions and tests (each consumes its operand references) ----------

// v as a number; -2^31 becomes limbs 0, 1 with sign -1.
BigNumber* BigFromInt(BigSession& session, std::int32_t v);

// The first n bytes read as a base-256 number, most significant first.
// n <= 0 gives 0; n is limited to bytes.size() (nothing past the span is read).
BigNumber* BigFromBytes(BigSession& session, std::span<const std::uint8_t> bytes, std::int16_t n);
BigNumber* BigFromBytes(BigSession& session, std::string_view bytes, std::int16_t n);

// An optional leading '-', then the digits '0'..'9' up to the first other
// character ("12x5" gives 12; "" and "-" give 0; "-0" gives 0).
BigNumber* BigFromDecimal(BigSession& session, std::string_view text);

// Decimal text of x: '-' for a negative value, then the digits without
// leading zeros ("0" for zero).
std::string BigToDecimal(BigNumber* x);

// The low 32 bits of the magnitude, times the sign, in wrap-around 32-bit
// arithmetic (exact for every value in the int32 range).
std::int32_t BigToInt(BigNumber* x);

// -1, 0 or +1 as a is less than, equal to or greater than b.
int BigCompare(BigNumber* a, BigNumber* b);

// 1 for zero, else 0.
int BigIsZero(BigNumber* x);

// The lowest bit of the magnitude.
int BigIsOdd(BigNumber* x);

// 1 if the sign is -1.
int BigIsNegative(BigNumber* x);

// --- Arithmetic (each consumes its operand references) ---------------------

// -x (zero stays zero with sign +1).
BigNumber* BigNegate(BigNumber* x);

// a + b and a - b. Passing the same record twice needs two references.
BigNumber* BigAdd(BigNumber* a, BigNumber* b);
BigNumber* BigSub(BigNumber* a, BigNumber* b);

// x + v and x * v.
BigNumber* BigAddSmall(BigNumber* x, std::int32_t v);
BigNumber* BigMulSmall(BigNumber* x, std::int32_t v);

// x / v truncated toward zero, the remainder dropped. v = 0 gives 0.
BigNumber* BigDivSmall(BigNumber* x, std::int32_t v);

// a * b (schoolbook below 12 limbs, Karatsuba above).
BigNumber* BigMul(BigNumber* a, BigNumber* b);

// floor(|x| / 2) with the sign of x (zero has sign +1).
BigNumber* BigHalve(BigNumber* x);

// base^e for e >= 0; base^0 is 1. A negative e is taken as |e|.
BigNumber* BigPow(BigNumber* base, BigNumber* e);

// a / b truncated toward zero (exact: a = q b + r, 0 <= |r| < |b|).
// b = 0 gives 0.
BigNumber* BigDiv(BigNumber* a, BigNumber* b);

// --- Accounting of a session (for tests and benchmarks) --------------------

struct BigStatistics {
  std::int32_t created = 0;      // records allocated since the session (re)started
  std::int32_t live = 0;         // records on the live list (constants included)
  std::int32_t peakLive = 0;     // largest `live` since the session (re)started
  std::int32_t pooled = 0;       // records on the free pool
  std::int32_t limbGrowths = 0;  // limb arrays enlarged after their record was made
};
BigStatistics BigStats(BigSession& session);

}  // namespace qm
