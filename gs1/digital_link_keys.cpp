// SPDX-License-Identifier: Apache-2.0
// The primary keys of GS1 Digital Link and the qualifiers each takes in the
// path, from the dlpkey attributes of GS1's syntax dictionary.
#include <iterator>
#include <string_view>

#include "gs1/digital_link.h"

namespace qm::gs1 {

const DigitalLinkKey kDigitalLinkKeys[] = {
    {"00", "", "SSCC"},
    {"01", "22,10,21|235", "GTIN"},
    {"253", "", "GDTI"},
    {"255", "", "GCN"},
    {"401", "", "GINC"},
    {"402", "", "GSIN"},
    {"414", "254|7040", "LOC No."},
    {"415", "8020", "PAY TO"},
    {"417", "7040", "PARTY"},
    {"8003", "", "GRAI"},
    {"8004", "7040", "GIAI"},
    {"8006", "22,10,21", "ITIP"},
    {"8010", "8011", "CPID"},
    {"8013", "", "GMN"},
    {"8017", "8019", "GSRN - PROVIDER"},
    {"8018", "8019", "GSRN - RECIPIENT"},
};

const size_t kDigitalLinkKeyCount = std::size(kDigitalLinkKeys);

const DigitalLinkKey* FindDigitalLinkKey(std::string_view ai) {
  for (const DigitalLinkKey& key : kDigitalLinkKeys) {
    if (ai == key.ai) return &key;
  }
  return nullptr;
}

}  // namespace qm::gs1
