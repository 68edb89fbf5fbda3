// SPDX-License-Identifier: Apache-2.0
#include <dmtx.h>

#include <vector>

#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm::test {

// Has libdmtx search the padded grey pixels and decode the first region found; if that region
// fails, no other is tried.
std::optional<Decoded> DecodeDmtx(const QImage& image, int quiet) {
  QImage padded = Padded(image, quiet);
  std::vector<uint8_t> grey = GreyPixels(padded);
  DmtxImage* img = dmtxImageCreate(grey.data(), padded.width(), padded.height(), DmtxPack8bppK);
  if (img == nullptr) return std::nullopt;
  std::optional<Decoded> out;
  DmtxDecode* dec = dmtxDecodeCreate(img, 1);
  if (dec != nullptr) {
    // The search gives up 20000 ms from now and then yields a null region.
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 20000);
    DmtxRegion* reg = dmtxRegionFindNext(dec, &timeout);
    if (reg != nullptr) {
      DmtxMessage* msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined);
      if (msg != nullptr) {
        // The explicit length keeps zero bytes inside the message from ending the string early.
        std::string bytes(reinterpret_cast<const char*>(msg->output), msg->outputIdx);
        out = Decoded{bytes, bytes, "DataMatrix"};
        dmtxMessageDestroy(&msg);
      }
      dmtxRegionDestroy(&reg);
    }
    dmtxDecodeDestroy(&dec);
  }
  // Frees the image last, since dec refers to it.
  dmtxImageDestroy(&img);
  return out;
}

}  // namespace qm::test
