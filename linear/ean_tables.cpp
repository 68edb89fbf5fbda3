// SPDX-License-Identifier: Apache-2.0
#include "linear/ean_tables.h"

namespace qm {

// Each row adds up to seven modules, which the encoders' width sums rely on. A set B row is the
// set A row reversed: digit 0 is 3, 2, 1, 1 in A and 1, 1, 2, 3 in B.
const unsigned char kEanNumberSets[30][4] = {
    // Set A
    {3, 2, 1, 1},
    {2, 2, 2, 1},
    {2, 1, 2, 2},
    {1, 4, 1, 1},
    {1, 1, 3, 2},
    {1, 2, 3, 1},
    {1, 1, 1, 4},
    {1, 3, 1, 2},
    {1, 2, 1, 3},
    {3, 1, 1, 2},
    // Set B
    {1, 1, 2, 3},
    {1, 2, 2, 2},
    {2, 2, 1, 2},
    {1, 1, 4, 1},
    {2, 3, 1, 1},
    {1, 3, 2, 1},
    {4, 1, 1, 1},
    {2, 1, 3, 1},
    {3, 1, 2, 1},
    {2, 1, 1, 3},
    // Set C
    {3, 2, 1, 1},
    {2, 2, 2, 1},
    {2, 1, 2, 2},
    {1, 4, 1, 1},
    {1, 1, 3, 2},
    {1, 2, 3, 1},
    {1, 1, 1, 4},
    {1, 3, 1, 2},
    {1, 2, 1, 3},
    {3, 1, 1, 2},
};
const unsigned char kGuardNormal[3] = {1, 1, 1};
// Five elements from a space end on a space, so the right half can open with a bar.
const unsigned char kGuardCentre[5] = {1, 1, 1, 1, 1};
const unsigned char kAddOnStart[3] = {1, 1, 2};
const unsigned char kAddOnDelineator[2] = {1, 1};
const unsigned char kGuardUpcEEnd[6] = {1, 1, 1, 1, 1, 1};

}  // namespace qm
