// SPDX-License-Identifier: Apache-2.0
// The one way an output of the window sets up a render: the process-wide
// target gets the surface, origin and resolution, renderDpi the resolution,
// and all of it is put back when the scope ends, so no target keeps
// pointing at a surface that is gone.
#pragma once

#include <cstdint>

#include "core/render_target.h"
#include "core/surface.h"

namespace qm {

class ScopedRender {
 public:
  // What happens to renderDpi at the end: the preview and the bitmaps leave
  // their resolution behind as the window's state, a print or a dry run
  // puts the earlier one back.
  enum class Resolution { kRestore, kKeep };

  ScopedRender(Surface& surface, int32_t dpi, int32_t originX = 0, int32_t originY = 0,
               Resolution after = Resolution::kRestore);
  ~ScopedRender();
  ScopedRender(const ScopedRender&) = delete;
  ScopedRender& operator=(const ScopedRender&) = delete;

  // The process-wide target, set up for this render (its extent and refusal
  // are the renderer's results and stay after the scope).
  RenderTarget& Target() { return renderTarget; }

 private:
  Surface* savedGraphics_;
  int32_t savedOriginX_;
  int32_t savedOriginY_;
  int32_t savedTargetDpi_;
  int32_t savedDpi_;
  Resolution after_;
};

}  // namespace qm
