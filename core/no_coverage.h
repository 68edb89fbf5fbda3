// SPDX-License-Identifier: Apache-2.0
// Marks a function whose loops are plain arithmetic over modules or field
// elements: the fuzzers' coverage tracing of every comparison in them would
// cost far more than the function itself and shows no new path.
#pragma once

#if defined(__clang__)
#define QM_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define QM_NO_COVERAGE
#endif
