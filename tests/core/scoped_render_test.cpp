// SPDX-License-Identifier: Apache-2.0
#include "core/scoped_render.h"

#include <gtest/gtest.h>

#include "core/recording_surface.h"
#include "core/settings.h"

namespace qm {
namespace {

// Points the global render target at one surface, lets a ScopedRender redirect it to another
// inside a block, and checks the globals again once its destructor has run. Surface and origin
// come back, width stays, and resolution depends on the mode.
TEST(ScopedRender, SetsTheTargetAndResolutionAndPutsThemBack) {
  RecordingSurface outer;
  RecordingSurface inner;
  renderTarget.graphics = &outer;
  renderTarget.originX = 1;
  renderTarget.originY = 2;
  renderTarget.dpi = 72;
  renderDpi = 72;
  // kKeep has to come last: it leaves 600 in the globals, which a later kRestore pass would then
  // put back instead of 72.
  for (auto after : {ScopedRender::Resolution::kRestore, ScopedRender::Resolution::kKeep}) {
    {
      ScopedRender render(inner, 600, 5, 6, after);
      EXPECT_EQ(&render.Target(), &renderTarget);
      EXPECT_EQ(renderTarget.graphics, &inner);
      EXPECT_EQ(renderTarget.originX, 5);
      EXPECT_EQ(renderTarget.originY, 6);
      EXPECT_EQ(renderTarget.dpi, 600);
      EXPECT_EQ(renderDpi, 600);
      render.Target().width = 40;  // a result, which stays
    }
    EXPECT_EQ(renderTarget.graphics, &outer);
    EXPECT_EQ(renderTarget.originX, 1);
    EXPECT_EQ(renderTarget.originY, 2);
    EXPECT_EQ(renderTarget.width, 40);
    const int32_t expected = after == ScopedRender::Resolution::kKeep ? 600 : 72;
    EXPECT_EQ(renderTarget.dpi, expected);
    EXPECT_EQ(renderDpi, expected);
  }
  renderTarget.graphics = nullptr;
}

}  // namespace
}  // namespace qm
