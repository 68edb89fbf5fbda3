// SPDX-License-Identifier: Apache-2.0
// DataBar symbols drawn into grey pixels for the readers.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "databar/databar.h"
#include "output/gray_raster.h"

namespace qm::test {

// Settings of `codeType` holding `data`, without text.
inline DataBarSettings DataBarOf(int16_t codeType, const std::string& data, int32_t moduleWidth) {
  DataBarSettings s;
  s.codeType = codeType;
  s.data.assign(data.begin(), data.end());
  s.data.resize(data.size() + 5, 0);
  s.dataLength = static_cast<int32_t>(data.size());
  s.moduleWidth = moduleWidth;
  s.showText = 0;
  return s;
}

// The symbol drawn at `dpi` with no margin (modules whole pixels when
// `snapToDots`); an empty raster when refused.
inline GrayRaster DrawDataBar(const DataBarSettings& s, int32_t dpi, bool snapToDots = false) {
  GrayRaster raster;
  RefusalReason refusal;
  std::string error;
  const RasterOutcome outcome = RenderSymbolRaster(
      dpi, 0,
      [&](RenderTarget& t) {
        t.snapToDots = snapToDots;
        return RenderDataBar(t, s);
      },
      raster, refusal, error);
  if (outcome != RasterOutcome::kDrawn) return {};
  return raster;
}

inline QImage ImageOf(const GrayRaster& r) {
  QImage image(r.width, r.height, QImage::Format_Grayscale8);
  for (int32_t y = 0; y < r.height; ++y) {
    std::copy(r.Row(y), r.Row(y) + r.width, image.scanLine(y));
  }
  return image;
}

}  // namespace qm::test
