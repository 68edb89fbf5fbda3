// SPDX-License-Identifier: Apache-2.0
// The arithmetic of BigNumber; records and the pool are in big_number.cpp.
#include <algorithm>

#include "pdf417/big_number.h"
#include "pdf417/big_number_internal.h"

namespace qm {

namespace {

using A = BigNumberAccess;

// Below this many limbs in the smaller operand, multiplication is schoolbook.
constexpr std::int32_t kKaratsubaLimbs = 12;

}  // namespace

BigNumber* A::AddOrSub(BigNumber* a, BigNumber* b, bool subtract) {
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
BigNumber* A::Slice(BigNumber* x, std::int32_t from, std::int32_t m) {
  BigNumber* y = Allocate(Owner(x), m);
  for (std::int32_t k = 0; k < m; ++k) {
    const std::int32_t i = from + k;
    At(y, k) = i < x->used_ ? At(x, i) : 0;
  }
  Normalize(y);
  return y;
}

BigNumber* A::Schoolbook(BigNumber* a, BigNumber* b) {
  const std::int32_t total = a->used_ + b->used_;
  BigNumber* r = Allocate(Owner(a), total);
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

BigNumber* A::Karatsuba(BigNumber* a, BigNumber* b) {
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
BigNumber* A::DropLimbs(BigNumber* x, std::int32_t k) {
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
    BigNumber* zero = A::Constant(A::Owner(x), 0);
    A::Release(x);
    return zero;
  }
  x = A::Writable(x);
  std::int64_t divisor = v;
  if (divisor < 0) {
    A::Sign(x) = -A::Sign(x);
    divisor = -divisor;
  }
  std::int64_t r = 0;
  for (std::int32_t i = A::Used(x) - 1; i >= 0; --i) {
    const std::int64_t t = r * kBigBase + A::At(x, i);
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
    if ((A::At(x, i) & 1) != 0 && i > 0) A::At(x, i - 1) += kBigHalfBase;
    A::At(x, i) >>= 1;
  }
  if (A::Used(x) > 1 && A::Top(x) == 0) --A::Used(x);
  if (A::IsZeroMagnitude(x)) A::Sign(x) = 1;
  return x;
}

BigNumber* BigPow(BigNumber* base, BigNumber* e) {
  if (A::Sign(e) < 0) e = BigNegate(e);
  A::State& s = A::Owner(base);
  BigNumber* result = A::Constant(s, 1);
  for (;;) {
    if ((A::At(e, 0) & 1) != 0) result = BigMul(result, BigRetain(base));
    e = BigHalve(e);
    if (A::CompareRaw(e, A::Constant(s, 0)) > 0) {
      base = BigMul(BigRetain(base), base);
      continue;
    }
    A::Release(base);
    A::Release(e);
    return result;
  }
}

BigNumber* BigDiv(BigNumber* a, BigNumber* b) {
  A::State& state = A::Owner(a);
  BigNumber* zero = A::Constant(state, 0);
  if (A::IsZeroMagnitude(b)) {
    A::Release(a);
    A::Release(b);
    return zero;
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
    return zero;
  }
  const int order = A::CompareRaw(a, b);
  if (order <= 0) {
    A::Release(a);
    A::Release(b);
    return order < 0 ? zero : A::Constant(state, s > 0 ? 1 : 4);
  }
  BigNumber* q = nullptr;
  if (A::Used(b) == 1) {
    const auto divisor = static_cast<std::int32_t>(A::At(b, 0));
    A::Release(b);
    q = BigDivSmall(a, divisor);
  } else {
    // Scaling both by S lifts the divisor's top limb to at least S without a
    // new limb; the estimate below is then off by a small fraction only.
    const std::int32_t scale = state.scale;
    if (A::Top(b) < scale) {
      a = BigMulSmall(a, scale);
      b = BigMulSmall(b, scale);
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
      if (A::CompareRaw(excess, zero) <= 0) {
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
