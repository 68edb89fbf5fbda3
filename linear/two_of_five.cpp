#include "linear/encoders.h"

namespace qm {

// Not encoded yet: draw nothing.
int EncodeInterleaved25(RenderTarget&, const LinearSettings&, int32_t&, int32_t&, std::string&) {
  return 0;
}
int EncodeIndustrial25(RenderTarget&, const LinearSettings&, int32_t&, int32_t&, std::string&) {
  return 0;
}

}  // namespace qm
