// SPDX-License-Identifier: Apache-2.0
// Makes a symbology the active one, with its data stored as its page
// stores it, from the start values.
#pragma once

#include <string_view>

namespace qm::test {

void SelectSymbol(int codeType, std::u16string_view data, std::u16string_view addOn = u"");

}  // namespace qm::test
