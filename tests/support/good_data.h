// SPDX-License-Identifier: Apache-2.0
// Data every symbology draws at its start values, for the tests that go
// through every row of the symbology table.
#pragma once

namespace qm::test {

// The data of symbology `code` (an EAN or UPC number, a GS1 element string
// in brackets, a word), empty for a code without a row.
const char* GoodData(int code);

// The add-on the add-on types need ("05" or "90000"), empty for the others.
const char* GoodAddOn(int code);

}  // namespace qm::test
