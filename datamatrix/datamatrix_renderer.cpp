#include "datamatrix/datamatrix_renderer.h"

namespace qm {

// Not encoded yet: draws nothing.
int RenderDataMatrix(RenderTarget&, const DataMatrixSettings&) { return 0; }

}  // namespace qm
