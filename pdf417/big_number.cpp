#include "pdf417/big_number.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

namespace qm {

namespace {

constexpr std::int64_t kBase = std::int64_t{1} << 31;
constexpr std::int64_t kHalfBase = std::int64_t{1} << 30;
constexpr std::int64_t kLimbMask = kBase - 1;

// Below this many limbs in the smaller operand, multiplication is schoolbook.
constexpr std::int32_t kKaratsubaLimbs = 12;

// No number the program builds comes near this (a PDF417 group needs at most
// six limbs); a request beyond it is treated like any failed allocation
// rather than letting a runaway size reach the allocator.
constexpr std::int32_t kMaxLimbs = std::int32_t{1} << 22;

[[noreturn]] void OutOfMemory() { std::exit(1); }

// A limb index outside the used range is a fault in this file, never a
// consequence of input; stop at once instead of touching foreign memory.
[[noreturn]] void BadIndex() { std::abort(); }

}  // namespace

// Everything below works on the private fields through this one friend.
struct BigNumberAccess {
  struct State {
    bool ready = false;
    std::vector<std::unique_ptr<BigNumber>> records;  // owns every record
    BigNumber* liveHead = nullptr;
    BigNumber* poolHead = nullptr;
    std::array<BigNumber*, 7> constants{};
    std::int32_t scale = 0;  // integer square root of the base
    BigStatistics stats;
  };

  static State& St();
  static State& Ready();

  static std::int64_t& At(BigNumber* x, std::int32_t i) {
    if (i < 0 || i >= x->used_) BadIndex();
    return x->limbs_[static_cast<std::size_t>(i)];
  }
  static std::int64_t Top(BigNumber* x) { return At(x, x->used_ - 1); }
  static bool IsZeroMagnitude(BigNumber* x) { return x->used_ == 1 && At(x, 0) == 0; }

  static void Reserve(BigNumber* x, std::int32_t n, bool count) {
    const auto capacity = static_cast<std::int32_t>(x->limbs_.size());
    if (capacity >= n) return;
    if (n > kMaxLimbs) OutOfMemory();
    const std::int32_t wanted = std::min(std::max(2 * capacity, n), kMaxLimbs);
    try {
      x->limbs_.resize(static_cast<std::size_t>(wanted), 0);
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    }
    if (count) ++St().stats.limbGrowths;
  }

  // Grows the used count to n, new limbs 0; never lowers it.
  static void Grow(BigNumber* x, std::int32_t n) {
    Reserve(x, n, true);
    while (x->used_ < n) x->limbs_[static_cast<std::size_t>(x->used_++)] = 0;
  }

  // A live record of n zero limbs, sign +1, one reference.
  static BigNumber* Allocate(std::int32_t n) {
    State& s = Ready();
    n = std::max(n, 1);
    if (n > kMaxLimbs) OutOfMemory();
    BigNumber* x = nullptr;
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
        OutOfMemory();
      }
      ++s.stats.created;
    }
    std::fill(x->limbs_.begin(), x->limbs_.begin() + n, 0);
    x->used_ = n;
    x->sign_ = 1;
    x->referenceCount_ = 1;
    x->link_ = s.liveHead;
    s.liveHead = x;
    ++s.stats.live;
    s.stats.peakLive = std::max(s.stats.peakLive, s.stats.live);
    return x;
  }

  static void Release(BigNumber* x) {
    if (x == nullptr || x->referenceCount_ == BigNumber::kPermanent || x->referenceCount_ <= 0)
      return;
    if (--x->referenceCount_ > 0) return;
    State& s = St();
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
  static BigNumber* Writable(BigNumber* x) {
    if (x->referenceCount_ == 1) return x;
    BigNumber* copy = Allocate(x->used_);
    std::copy(x->limbs_.begin(), x->limbs_.begin() + x->used_, copy->limbs_.begin());
    copy->sign_ = x->sign_;
    Release(x);
    return copy;
  }

  static void Normalize(BigNumber* x) {
    const std::int32_t n = x->used_;
    // Settle the lower limbs (floor division, so borrows come out right).
    for (std::int32_t i = 0; i + 1 < n; ++i) {
      const std::int64_t v = At(x, i);
      if (v < 0 || v >= kBase) {
        At(x, i + 1) += v >> 31;
        At(x, i) = v & kLimbMask;
      }
    }
    // A negative top limb means the value changed sign: take the magnitude.
    if (Top(x) < 0) {
      x->sign_ = -x->sign_;
      for (std::int32_t i = 0; i + 1 < n; ++i) {
        At(x, i) = kBase - At(x, i);
        At(x, i + 1) += 1;
      }
      At(x, n - 1) = -At(x, n - 1);
    }
    for (std::int32_t i = 0; i < x->used_; ++i) {
      const std::int64_t v = At(x, i);
      if (v >= kBase) {
        if (i == x->used_ - 1) Grow(x, x->used_ + 1);
        At(x, i + 1) += v >> 31;
        At(x, i) = v & kLimbMask;
      }
    }
    while (x->used_ > 1 && Top(x) == 0) --x->used_;
    if (IsZeroMagnitude(x)) x->sign_ = 1;
  }

  static int CompareRaw(BigNumber* a, BigNumber* b) {
    if (a == b) return 0;
    if (a->sign_ != b->sign_) return a->sign_ > 0 ? 1 : -1;
    const int s = a->sign_;
    if (a->used_ != b->used_) return a->used_ > b->used_ ? s : -s;
    for (std::int32_t i = a->used_ - 1; i >= 0; --i) {
      if (At(a, i) != At(b, i)) return At(a, i) > At(b, i) ? s : -s;
    }
    return 0;
  }

  static BigNumber* AddOrSub(BigNumber* a, BigNumber* b, bool subtract) {
    a = Writable(a);
    Grow(a, std::max(a->used_, b->used_));
    const bool add = (a->sign_ == b->sign_) != subtract;
    for (std::int32_t i = 0; i < b->used_; ++i) {
      if (add)
        At(a, i) += At(b, i);
      else
        At(a, i) -= At(b, i);
    }
    Release(b);
    Normalize(a);
    return a;
  }

  // m limbs of x from limb `from` on (missing limbs 0), as a non-negative number.
  static BigNumber* Slice(BigNumber* x, std::int32_t from, std::int32_t m) {
    BigNumber* y = Allocate(m);
    for (std::int32_t k = 0; k < m; ++k) {
      const std::int32_t i = from + k;
      At(y, k) = i < x->used_ ? At(x, i) : 0;
    }
    Normalize(y);
    return y;
  }

  static BigNumber* Schoolbook(BigNumber* a, BigNumber* b) {
    const std::int32_t total = a->used_ + b->used_;
    BigNumber* r = Allocate(total);
    for (std::int32_t i = 0; i < a->used_; ++i) {
      // The previous row's normalisation may have trimmed zero top limbs;
      // they are still zero, so the used count simply goes back up.
      Grow(r, total);
      const std::int64_t ai = At(a, i);
      for (std::int32_t j = 0; j < b->used_; ++j) At(r, i + j) += At(b, j) * ai;
      Normalize(r);  // settles this row's carries before the next row adds
    }
    if (!IsZeroMagnitude(r)) r->sign_ = a->sign_ * b->sign_;
    return r;
  }

  static BigNumber* Karatsuba(BigNumber* a, BigNumber* b) {
    const std::int32_t m = (std::max(a->used_, b->used_) + 1) / 2;
    BigNumber* aLo = Slice(a, 0, m);
    BigNumber* aHi = Slice(a, m, m);
    BigNumber* bLo = Slice(b, 0, m);
    BigNumber* bHi = Slice(b, m, m);
    BigNumber* z2 = BigMul(BigRetain(aHi), BigRetain(bHi));
    BigNumber* z0 = BigMul(BigRetain(aLo), BigRetain(bLo));
    BigNumber* z1 = BigMul(BigAdd(aHi, aLo), BigAdd(bHi, bLo));
    z1 = BigSub(BigSub(z1, BigRetain(z2)), BigRetain(z0));
    BigNumber* r = Writable(z0);
    Grow(r, std::max(m + z1->used_, z2->used_ + 2 * m));
    for (std::int32_t i = 0; i < z1->used_; ++i) At(r, m + i) += At(z1, i);
    for (std::int32_t i = 0; i < z2->used_; ++i) At(r, 2 * m + i) += At(z2, i);
    Release(z1);
    Release(z2);
    r->sign_ = a->sign_ * b->sign_;
    Normalize(r);
    return r;
  }

  // x with its k lowest limbs dropped (x / B^k).
  static BigNumber* DropLimbs(BigNumber* x, std::int32_t k) {
    x = Writable(x);
    if (k >= x->used_) {
      x->used_ = 1;
      At(x, 0) = 0;
    } else if (k > 0) {
      for (std::int32_t i = k; i < x->used_; ++i) At(x, i - k) = At(x, i);
      x->used_ -= k;
    }
    Normalize(x);
    return x;
  }

  static void FreeAll() {
    State& s = St();
    s.records.clear();
    s.records.shrink_to_fit();
    s.liveHead = nullptr;
    s.poolHead = nullptr;
    s.constants.fill(nullptr);
    s.stats = {};
    s.ready = false;
  }

  static void Init() {
    FreeAll();
    State& s = St();
    s.ready = true;
    // Integer square root of the base by Newton's iteration.
    const std::int64_t n = kBase;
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
    for (std::size_t i = 0; i < values.size(); ++i) {
      s.constants[i] = BigFromInt(values[i]);
      BigMakePermanent(s.constants[i]);
    }
  }

  static void Shutdown() {
    State& s = St();
    if (!s.ready) return;
    for (BigNumber* c : s.constants) {
      BigMakeOrdinary(c);
      Release(c);
    }
    FreeAll();
  }

  static BigNumber* Constant(std::size_t i) { return Ready().constants[i]; }
  static std::int32_t& Count(BigNumber* x) { return x->referenceCount_; }
  static std::int32_t& Sign(BigNumber* x) { return x->sign_; }
  static std::int32_t& Used(BigNumber* x) { return x->used_; }
  static std::int32_t Scale() { return Ready().scale; }
};

namespace {
using A = BigNumberAccess;
thread_local A::State state;
}  // namespace

A::State& A::St() { return state; }

A::State& A::Ready() {
  if (!state.ready) Init();
  return state;
}

std::int64_t BigNumber::Limb(std::int32_t i) const {
  if (i < 0 || i >= used_) return 0;
  return limbs_[static_cast<std::size_t>(i)];
}

void BigInit() { A::Init(); }
void BigShutdown() { A::Shutdown(); }

BigNumber* BigRetain(BigNumber* x) {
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

BigNumber* BigZero() { return A::Constant(0); }
BigNumber* BigOne() { return A::Constant(1); }
BigNumber* BigMinusOne() { return A::Constant(4); }

BigStatistics BigStats() { return A::St().stats; }

BigNumber* BigFromInt(std::int32_t v) {
  BigNumber* x = A::Allocate(1);
  A::At(x, 0) = v;
  A::Normalize(x);
  return x;
}

BigNumber* BigFromBytes(std::span<const std::uint8_t> bytes, std::int16_t n) {
  const std::size_t count = n <= 0 ? 0 : std::min(static_cast<std::size_t>(n), bytes.size());
  BigNumber* x = BigZero();
  for (std::size_t i = 0; i < count; ++i) x = BigAddSmall(BigMulSmall(x, 256), bytes[i]);
  return x;
}

BigNumber* BigFromBytes(std::string_view bytes, std::int16_t n) {
  return BigFromBytes(std::span<const std::uint8_t>(
                          reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                      n);
}

BigNumber* BigFromDecimal(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  BigNumber* x = BigZero();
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
      const std::int64_t t = r * kBase + magnitude[i];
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
    A::Release(x);
    return (negative ? "-" : "") + MagnitudeToDecimal(std::move(magnitude));
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

std::int32_t BigToInt(BigNumber* x) {
  // B^3 = 2^93 vanishes modulo 2^64, so three limbs decide the low bits.
  std::uint64_t sum = 0;
  for (std::int32_t i = 0; i < std::min(A::Used(x), 3); ++i) {
    sum += static_cast<std::uint64_t>(A::At(x, i)) << (31 * i);
  }
  auto low = static_cast<std::uint32_t>(sum);
  if (A::Sign(x) < 0) low = 0u - low;
  A::Release(x);
  return static_cast<std::int32_t>(low);
}

int BigCompare(BigNumber* a, BigNumber* b) {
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
  const int result = static_cast<int>(A::At(x, 0) & 1);
  A::Release(x);
  return result;
}

int BigIsNegative(BigNumber* x) {
  const int result = A::Sign(x) < 0 ? 1 : 0;
  A::Release(x);
  return result;
}

BigNumber* BigNegate(BigNumber* x) {
  x = A::Writable(x);
  // A zero keeps sign +1, so it stays equal to every other zero.
  if (!A::IsZeroMagnitude(x)) A::Sign(x) = -A::Sign(x);
  return x;
}

BigNumber* BigAdd(BigNumber* a, BigNumber* b) { return A::AddOrSub(a, b, false); }
BigNumber* BigSub(BigNumber* a, BigNumber* b) { return A::AddOrSub(a, b, true); }

BigNumber* BigAddSmall(BigNumber* x, std::int32_t v) {
  x = A::Writable(x);
  if (A::Sign(x) > 0)
    A::At(x, 0) += v;
  else
    A::At(x, 0) -= v;
  A::Normalize(x);
  return x;
}

BigNumber* BigMulSmall(BigNumber* x, std::int32_t v) {
  x = A::Writable(x);
  std::int64_t factor = v;
  if (factor < 0) {
    A::Sign(x) = -A::Sign(x);
    factor = -factor;
  }
  for (std::int32_t i = 0; i < A::Used(x); ++i) A::At(x, i) *= factor;
  A::Normalize(x);
  return x;
}

BigNumber* BigDivSmall(BigNumber* x, std::int32_t v) {
  if (v == 0) {
    A::Release(x);
    return BigZero();
  }
  x = A::Writable(x);
  std::int64_t divisor = v;
  if (divisor < 0) {
    A::Sign(x) = -A::Sign(x);
    divisor = -divisor;
  }
  std::int64_t r = 0;
  for (std::int32_t i = A::Used(x) - 1; i >= 0; --i) {
    const std::int64_t t = r * kBase + A::At(x, i);
    A::At(x, i) = t / divisor;
    r = t % divisor;
  }
  A::Normalize(x);
  return x;
}

BigNumber* BigMul(BigNumber* a, BigNumber* b) {
  BigNumber* r =
      std::min(A::Used(a), A::Used(b)) < kKaratsubaLimbs ? A::Schoolbook(a, b) : A::Karatsuba(a, b);
  A::Release(a);
  A::Release(b);
  return r;
}

BigNumber* BigHalve(BigNumber* x) {
  x = A::Writable(x);
  for (std::int32_t i = 0; i < A::Used(x); ++i) {
    if ((A::At(x, i) & 1) != 0 && i > 0) A::At(x, i - 1) += kHalfBase;
    A::At(x, i) >>= 1;
  }
  if (A::Used(x) > 1 && A::Top(x) == 0) --A::Used(x);
  if (A::IsZeroMagnitude(x)) A::Sign(x) = 1;
  return x;
}

BigNumber* BigPow(BigNumber* base, BigNumber* e) {
  if (A::Sign(e) < 0) e = BigNegate(e);
  BigNumber* result = BigOne();
  for (;;) {
    if ((A::At(e, 0) & 1) != 0) result = BigMul(result, BigRetain(base));
    e = BigHalve(e);
    if (A::CompareRaw(e, BigZero()) > 0) {
      base = BigMul(BigRetain(base), base);
      continue;
    }
    A::Release(base);
    A::Release(e);
    return result;
  }
}

BigNumber* BigDiv(BigNumber* a, BigNumber* b) {
  if (A::IsZeroMagnitude(b)) {
    A::Release(a);
    A::Release(b);
    return BigZero();
  }
  int s = 1;
  if (A::Sign(b) < 0) {
    s = -1;
    b = BigNegate(b);
  }
  if (A::Sign(a) < 0) {
    s = -s;
    a = BigNegate(a);
  } else if (A::IsZeroMagnitude(a)) {
    A::Release(a);
    A::Release(b);
    return BigZero();
  }
  const int order = A::CompareRaw(a, b);
  if (order <= 0) {
    A::Release(a);
    A::Release(b);
    return order < 0 ? BigZero() : (s > 0 ? BigOne() : BigMinusOne());
  }
  BigNumber* q = nullptr;
  if (A::Used(b) == 1) {
    const auto divisor = static_cast<std::int32_t>(A::At(b, 0));
    A::Release(b);
    q = BigDivSmall(a, divisor);
  } else {
    // Scaling both by S lifts the divisor's top limb to at least S without a
    // new limb; the estimate below is then off by a small fraction only.
    if (A::Top(b) < A::Scale()) {
      a = BigMulSmall(a, A::Scale());
      b = BigMulSmall(b, A::Scale());
    }
    const auto top = static_cast<std::int32_t>(A::Top(b));
    const std::int32_t limbs = A::Used(b);
    // The estimate floor(a / (top * B^(limbs - 1))) is never below the true
    // quotient. When it overshoots, the quotient is the estimate less
    // ceil(excess / b) = floor((excess + b - 1) / b), a division by the same
    // b whose quotient is smaller by a factor of about S; it is done by the
    // same steps in this loop rather than by recursion, so no dividend can
    // run the stack out. The terms are taken alternately with + and -.
    bool subtract = false;
    for (;;) {
      BigNumber* estimate = A::DropLimbs(BigDivSmall(BigRetain(a), top), limbs - 1);
      BigNumber* excess = BigSub(BigMul(BigRetain(estimate), BigRetain(b)), a);
      q = q == nullptr ? estimate : (subtract ? BigSub(q, estimate) : BigAdd(q, estimate));
      if (A::CompareRaw(excess, BigZero()) <= 0) {
        A::Release(excess);
        break;
      }
      a = BigAddSmall(BigAdd(excess, BigRetain(b)), -1);
      subtract = !subtract;
    }
    A::Release(b);
  }
  if (s < 0) q = BigNegate(q);
  return q;
}

}  // namespace qm
