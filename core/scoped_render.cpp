// SPDX-License-Identifier: Apache-2.0
#include "core/scoped_render.h"

#include "core/settings.h"

namespace qm {

ScopedRender::ScopedRender(Surface& surface, int32_t dpi, int32_t originX, int32_t originY,
                           Resolution after)
    : savedGraphics_(renderTarget.graphics),
      savedOriginX_(renderTarget.originX),
      savedOriginY_(renderTarget.originY),
      savedTargetDpi_(renderTarget.dpi),
      savedDpi_(renderDpi),
      after_(after) {
  renderTarget.graphics = &surface;
  renderTarget.originX = originX;
  renderTarget.originY = originY;
  renderTarget.dpi = dpi;
  renderDpi = dpi;
}

ScopedRender::~ScopedRender() {
  renderTarget.graphics = savedGraphics_;
  renderTarget.originX = savedOriginX_;
  renderTarget.originY = savedOriginY_;
  if (after_ == Resolution::kRestore) {
    renderTarget.dpi = savedTargetDpi_;
    renderDpi = savedDpi_;
  }
}

}  // namespace qm
