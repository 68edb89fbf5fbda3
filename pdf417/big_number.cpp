// SPDX-License-Identifier: Apache-2.0
#include "pdf417/big_number.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "pdf417/big_number_internal.h"

namespace qm {

namespace {

// No number the program builds comes near this (a PDF417 group needs at most
// six limbs); a request beyond it is treated like any failed allocation
// rather than letting a runaway size reach the allocator.
constexpr std::int32_t kMaxLimbs = std::int32_t{1} << 22;

using A = BigNumberAccess;

}  // namespace

// Both unwind to the caller, which owns the session and so frees every
// record: the library's callers get a refusal, never a process that ends.
void BigOutOfMemory() { throw std::bad_alloc(); }
void BigBadIndex() { throw std::logic_error("a big number's limb index is out of range"); }

// The size of limbs_ is the capacity, while used_ tells how many limbs belong to the number, so
// growing here leaves the value alone. Capacity at least doubles to keep repeated growth cheap: 4
// limbs asked to hold 5 become 8. Near the limit the doubling is clamped to kMaxLimbs, which still
// covers n because a larger n has already been refused.
void A::Reserve(BigNumber* x, std::int32_t n, bool count) {
  const auto capacity = static_cast<std::int32_t>(x->limbs_.size());
  if (capacity >= n) return;
  if (n > kMaxLimbs) BigOutOfMemory();
  const std::int32_t wanted = std::min(std::max(2 * capacity, n), kMaxLimbs);
  try {
    x->limbs_.resize(static_cast<std::size_t>(wanted), 0);
  } catch (const std::bad_alloc&) {
    BigOutOfMemory();
  }
  if (count) ++Owner(x).stats.limbGrowths;
}

// Grows the used count to n, new limbs 0; never lowers it.
void A::Grow(BigNumber* x, std::int32_t n) {
  Reserve(x, n, true);
  while (x->used_ < n) x->limbs_[static_cast<std::size_t>(x->used_++)] = 0;
}

// A live record of n zero limbs, sign +1, one reference.
BigNumber* A::Allocate(State& s, std::int32_t n) {
  // Even zero needs one limb, since the other code reads limb 0 and the top limb without asking
  // whether they exist.
  n = std::max(n, 1);
  if (n > kMaxLimbs) BigOutOfMemory();
  BigNumber* x = nullptr;
  // A pooled record keeps its limb array, so reuse often needs no allocation. It also stays in
  // s.records, which owns it throughout; the live list and the pool only link to it.
  if (s.poolHead != nullptr) {
    x = s.poolHead;
    s.poolHead = x->link_;
    --s.stats.pooled;
    Reserve(x, n, true);
  } else {
    try {
      s.records.push_back(std::unique_ptr<BigNumber>(new BigNumber()));
      x = s.records.back().get();
      x->limbs_.resize(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
      BigOutOfMemory();
    }
    ++s.stats.created;
  }
  // A reused record still holds the digits of its former number. Only the first n limbs are
  // cleared; those above may be stale, which is why Grow zeroes each limb it takes into use.
  std::fill(x->limbs_.begin(), x->limbs_.begin() + n, 0);
  x->used_ = n;
  x->sign_ = 1;
  x->referenceCount_ = 1;
  x->owner_ = &s;
  x->link_ = s.liveHead;
  s.liveHead = x;
  ++s.stats.live;
  s.stats.peakLive = std::max(s.stats.peakLive, s.stats.live);
  return x;
}

void A::Release(BigNumber* x) {
  if (x == nullptr || x->referenceCount_ == BigNumber::kPermanent || x->referenceCount_ <= 0)
    return;
  if (--x->referenceCount_ > 0) return;
  if (x->owner_ == nullptr) return;
  State& s = *x->owner_;
  // Walking by the address of the link lets the head and an inner record be unhooked the same way.
  // The search is linear, but new records enter at the head, so short-lived ones are found
  // quickly. link_ serves both lists, so the record must leave the live list before it is put on
  // the pool.
  BigNumber** slot = &s.liveHead;
  while (*slot != nullptr && *slot != x) slot = &(*slot)->link_;
  if (*slot == nullptr) return;  // not one of ours: leave the lists alone
  *slot = x->link_;
  --s.stats.live;
  x->link_ = s.poolHead;
  s.poolHead = x;
  ++s.stats.pooled;
}

// x itself when the caller is its only holder, else a private copy (the
// caller's reference to x is dropped).
BigNumber* A::Writable(BigNumber* x) {
  // A permanent number never has the count 1, so it is always copied here and the constants stay
  // unchanged.
  if (x->referenceCount_ == 1) return x;
  BigNumber* copy = Allocate(Owner(x), x->used_);
  std::copy(x->limbs_.begin(), x->limbs_.begin() + x->used_, copy->limbs_.begin());
  copy->sign_ = x->sign_;
  Release(x);
  return copy;
}

// Makes a number canonical after its limbs were written as plain signed 64-bit values, possibly
// negative or at least the base. Limbs are settled upwards, a negative total is turned into a
// magnitude with the sign flipped, and the remaining carries and zero top limbs are cleared. The
// top limb is left out of the first pass because its sign is the sign of the whole sum.
void A::Normalize(BigNumber* x) {
  const std::int32_t n = x->used_;
  // Settle the lower limbs (floor division, so borrows come out right).
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    const std::int64_t v = At(x, i);
    if (v < 0 || v >= kBigBase) {
      // The shift rounds down, so a limb of -1 passes -1 upwards and becomes 2^31 - 1. The carry
      // is taken from the saved v, and both lines depend on that same value.
      At(x, i + 1) += v >> 31;
      At(x, i) = v & kBigLimbMask;
    }
  }
  // A negative top limb means the value changed sign: take the magnitude.
  if (Top(x) < 0) {
    x->sign_ = -x->sign_;
    // Negates the whole sum: each lower limb becomes base minus limb, and the 1 borrowed for that
    // is added to the next limb before it is negated in turn. With base B, limbs 3, -2 stand for 3
    // - 2B and become B - 3, 1, which is 2B - 3. A lower limb of 0 becomes B itself, which the
    // next loop carries.
    for (std::int32_t i = 0; i + 1 < n; ++i) {
      At(x, i) = kBigBase - At(x, i);
      At(x, i + 1) += 1;
    }
    At(x, n - 1) = -At(x, n - 1);
  }
  for (std::int32_t i = 0; i < x->used_; ++i) {
    const std::int64_t v = At(x, i);
    if (v >= kBigBase) {
      // A carry out of the top limb needs a new zero limb to land in. The loop rereads used_, so
      // that limb is visited as well.
      if (i == x->used_ - 1) Grow(x, x->used_ + 1);
      At(x, i + 1) += v >> 31;
      At(x, i) = v & kBigLimbMask;
    }
  }
  while (x->used_ > 1 && Top(x) == 0) --x->used_;
  // Zero must have a single form, because CompareRaw decides on the signs first and would put a
  // negative zero below a positive one.
  if (IsZeroMagnitude(x)) x->sign_ = 1;
}

// Relies on canonical operands: without zero top limbs, more limbs means a larger magnitude.
// Multiplying by the sign reverses the order for negatives, so -7 against -3 finds 7 > 3 and gives
// -1. No references are dropped; BigCompare does that.
int A::CompareRaw(BigNumber* a, BigNumber* b) {
  if (a == b) return 0;
  if (a->sign_ != b->sign_) return a->sign_ > 0 ? 1 : -1;
  const int s = a->sign_;
  if (a->used_ != b->used_) return a->used_ > b->used_ ? s : -s;
  for (std::int32_t i = a->used_ - 1; i >= 0; --i) {
    if (At(a, i) != At(b, i)) return At(a, i) > At(b, i) ? s : -s;
  }
  return 0;
}

void A::FreeAll(State& s) {
  s.records.clear();
  s.records.shrink_to_fit();
  s.liveHead = nullptr;
  s.poolHead = nullptr;
  s.constants.fill(nullptr);
  s.stats = {};
}

void A::Init(State& s) {
  FreeAll(s);
  // Integer square root of the base by Newton's iteration.
  const std::int64_t n = kBigBase;
  // Starts far above the root and averages x with n / x until the two differ by at most 1, then
  // keeps the smaller. For 2^31 this ends at 46340, whose square is the last one not above the
  // base.
  std::int64_t x = n / 2;
  for (;;) {
    const std::int64_t y = n / x;
    const std::int64_t d = x - y;
    if (d == 0 || d == -1) break;
    if (d == 1) {
      x = y;
      break;
    }
    x = (x + y) / 2;
  }
  s.scale = static_cast<std::int32_t>(x);
  const std::array<std::int32_t, 7> values{0,
                                           1,
                                           2,
                                           10,
                                           -1,
                                           std::numeric_limits<std::int32_t>::max(),
                                           std::numeric_limits<std::int32_t>::min()};
  // The order of the values is fixed by index: BigZero, BigOne and BigMinusOne read positions 0, 1
  // and 4. These records count as created and live in the statistics.
  for (std::size_t i = 0; i < values.size(); ++i) {
    s.constants[i] = FromInt(s, values[i]);
    BigMakePermanent(s.constants[i]);
  }
}

void A::Shutdown(State& s) {
  // Release ignores permanent numbers, so each constant has to be made ordinary first.
  for (BigNumber* c : s.constants) {
    BigMakeOrdinary(c);
    Release(c);
  }
  FreeAll(s);
}

BigNumber* A::FromInt(State& s, std::int32_t v) {
  BigNumber* x = Allocate(s, 1);
  // The signed value goes into the limb as it is and Normalize sorts out the sign. For -2^31 the
  // magnitude 2^31 is one too large for a limb, so it carries into a second: limbs 0, 1.
  At(x, 0) = v;
  Normalize(x);
  return x;
}

std::int64_t BigNumber::Limb(std::int32_t i) const {
  if (i < 0 || i >= used_) return 0;
  return limbs_[static_cast<std::size_t>(i)];
}

BigSession::BigSession() : state_(std::make_unique<BigState>()) { A::Init(*state_); }

BigSession::~BigSession() { A::Shutdown(*state_); }

void BigSession::Restart() {
  A::Shutdown(*state_);
  A::Init(*state_);
}

BigNumber* BigRetain(BigNumber* x) {
  // A count of 0 is left alone, so retaining a record that is already in the pool does not revive
  // it.
  if (x != nullptr && A::Count(x) != BigNumber::kPermanent && A::Count(x) > 0) ++A::Count(x);
  return x;
}

void BigRelease(BigNumber* x) { A::Release(x); }

void BigMakePermanent(BigNumber* x) {
  if (x != nullptr) A::Count(x) = BigNumber::kPermanent;
}

void BigMakeOrdinary(BigNumber* x) {
  if (x != nullptr) A::Count(x) = 1;
}

BigNumber* BigZero(BigSession& session) { return A::Constant(session.State(), 0); }
BigNumber* BigOne(BigSession& session) { return A::Constant(session.State(), 1); }
BigNumber* BigMinusOne(BigSession& session) { return A::Constant(session.State(), 4); }

BigStatistics BigStats(BigSession& session) { return session.State().stats; }

BigNumber* BigFromInt(BigSession& session, std::int32_t v) {
  return A::FromInt(session.State(), v);
}

BigNumber* BigFromBytes(BigSession& session, std::span<const std::uint8_t> bytes, std::int16_t n) {
  const std::size_t count = n <= 0 ? 0 : std::min(static_cast<std::size_t>(n), bytes.size());
  BigNumber* x = BigZero(session);
  // Each step shifts the number by one byte and adds the next: bytes 1, 2 give 0, 1, 258.
  for (std::size_t i = 0; i < count; ++i) x = BigAddSmall(BigMulSmall(x, 256), bytes[i]);
  return x;
}

BigNumber* BigFromBytes(BigSession& session, std::string_view bytes, std::int16_t n) {
  return BigFromBytes(session,
                      std::span<const std::uint8_t>(
                          reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                      n);
}

BigNumber* BigFromDecimal(BigSession& session, std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  BigNumber* x = BigZero(session);
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    x = BigAddSmall(BigMulSmall(x, 10), text[i] - '0');
  }
  return negative ? BigNegate(x) : x;
}

namespace {

// Decimal digits of a canonical magnitude (limbs least significant first),
// by repeated division by 10^9 on a plain copy.
std::string MagnitudeToDecimal(std::vector<std::int64_t> magnitude) {
  constexpr std::int64_t kChunk = 1000000000;
  std::vector<std::int64_t> chunks;  // base 10^9, least significant first
  while (!(magnitude.size() == 1 && magnitude[0] == 0)) {
    std::int64_t r = 0;
    for (std::size_t i = magnitude.size(); i-- > 0;) {
      // The remainder stays below 10^9, so t is below 10^9 * 2^31, about 2.1 * 10^18, and fits in
      // 64 bits. For the same reason the quotient fits in one limb.
      const std::int64_t t = r * kBigBase + magnitude[i];
      magnitude[i] = t / kChunk;
      r = t % kChunk;
    }
    chunks.push_back(r);
    while (magnitude.size() > 1 && magnitude.back() == 0) magnitude.pop_back();
  }
  if (chunks.empty()) return "0";
  std::string text = std::to_string(chunks.back());
  for (std::size_t i = chunks.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(chunks[i]);
    // Every chunk but the highest stands for exactly nine digits, so its leading zeros are
    // restored: chunks 5, 1 give "1" followed by "000000005".
    text.append(9 - part.size(), '0');
    text += part;
  }
  return text;
}

}  // namespace

std::string BigToDecimal(BigNumber* x) {
  const bool negative = A::Sign(x) < 0 && !A::IsZeroMagnitude(x);
  try {
    std::vector<std::int64_t> magnitude;
    for (std::int32_t i = 0; i < A::Used(x); ++i) magnitude.push_back(A::At(x, i));
    // The sign and limbs are copied out before this, because a released record may be handed out
    // again with other contents.
    A::Release(x);
    std::string text = MagnitudeToDecimal(std::move(magnitude));
    if (negative) text.insert(text.begin(), '-');
    return text;
  } catch (const std::bad_alloc&) {
    BigOutOfMemory();
  }
}

std::int32_t BigToInt(BigNumber* x) {
  // B^3 = 2^93 vanishes modulo 2^64, so three limbs decide the low bits.
  std::uint64_t sum = 0;
  for (std::int32_t i = 0; i < std::min(A::Used(x), 3); ++i) {
    sum += static_cast<std::uint64_t>(A::At(x, i)) << (31 * i);
  }
  auto low = static_cast<std::uint32_t>(sum);
  // Negating in unsigned arithmetic wraps without overflow. For limbs 0, 1 with sign -1, low is
  // 2^31, its negation is the same bit pattern, and the result is -2^31.
  if (A::Sign(x) < 0) low = 0u - low;
  A::Release(x);
  return static_cast<std::int32_t>(low);
}

int BigCompare(BigNumber* a, BigNumber* b) {
  // The comparison comes before the releases, which may send either record to the pool. If a and b
  // are the same record, it needs two references.
  const int result = A::CompareRaw(a, b);
  A::Release(a);
  A::Release(b);
  return result;
}

int BigIsZero(BigNumber* x) {
  const int result = A::Sign(x) == 1 && A::IsZeroMagnitude(x) ? 1 : 0;
  A::Release(x);
  return result;
}

int BigIsOdd(BigNumber* x) {
  // The base is even, so the lowest limb alone decides.
  const int result = static_cast<int>(A::At(x, 0) & 1);
  A::Release(x);
  return result;
}

int BigIsNegative(BigNumber* x) {
  const int result = A::Sign(x) < 0 ? 1 : 0;
  A::Release(x);
  return result;
}

}  // namespace qm
