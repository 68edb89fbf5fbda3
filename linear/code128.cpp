#include "linear/encoders.h"

namespace qm {

// Not encoded yet: draws nothing.
int EncodeCode128(RenderTarget&, const LinearSettings&, int32_t&, int32_t&, std::string&, int) {
  return 0;
}

}  // namespace qm
