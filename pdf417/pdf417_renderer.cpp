#include "pdf417/pdf417_renderer.h"

namespace qm {

// Not encoded yet: draws nothing.
int RenderPdf417(RenderTarget&, const Pdf417Settings&) { return 0; }

}  // namespace qm
