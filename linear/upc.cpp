#include "linear/encoders.h"

namespace qm {

// Not encoded yet: draws nothing.
int EncodeUpc(RenderTarget&, const LinearSettings&, int32_t&, int32_t&, std::string&) { return 0; }

}  // namespace qm
