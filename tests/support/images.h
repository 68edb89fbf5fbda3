// SPDX-License-Identifier: Apache-2.0
// Helpers for tests that look at pixels.
#pragma once

#include <QImage>
#include <QRect>
#include <string>

#include "core/recording_surface.h"

namespace qm::test {

// The image with a white border of `pixels` on every side.
QImage Padded(const QImage& image, int pixels);

// True when the pixel is dark (below half intensity).
bool IsDark(const QImage& image, int x, int y);

// The smallest rectangle holding every dark pixel (empty when none is).
QRect DarkBounds(const QImage& image);

// The active symbol rendered as the TIFF export renders it; a null image
// when nothing was drawn.
QImage RenderActive(int dpi);

// The active symbol drawn on a recording surface at `dpi`; returns the
// renderer's result and leaves its extent and refusal in renderTarget.
int RecordActive(RecordingSurface& surface, int dpi);

// A unique path in a fresh temporary folder of this test run.
std::string TempPath(const std::string& name);

}  // namespace qm::test
