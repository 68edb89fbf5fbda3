// SPDX-License-Identifier: Apache-2.0
// The core tests' entry point: core is tested alone, without Qt or any
// other library of the project.
#include <gtest/gtest.h>

#include "core/settings.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qm::SetDefaultSettings();
  return RUN_ALL_TESTS();
}
