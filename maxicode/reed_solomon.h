// SPDX-License-Identifier: Apache-2.0
// Reed-Solomon check codewords over GF(64) for MaxiCode: the field of
// x^6 + x + 1 with alpha = x, generator roots alpha^1 to alpha^n.
#pragma once

#include <cstdint>
#include <span>

namespace qm {

// The `out.size()` check codewords of `data` (6-bit values, the first the
// highest power), highest power first: the remainder of data(x) x^n by the
// generator. n is at most 63.
void MaxiCodeCheckWords(std::span<const uint8_t> data, std::span<uint8_t> out);

}  // namespace qm
