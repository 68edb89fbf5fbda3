// SPDX-License-Identifier: Apache-2.0
#include "datamatrix/datamatrix_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/eci.h"
#include "core/output_geometry.h"
#include "core/text_below.h"
#include "core/text_codec.h"
#include "core/units.h"
#include "datamatrix/encodation.h"
#include "datamatrix/minimal_encodation.h"
#include "datamatrix/placement.h"
#include "datamatrix/reed_solomon.h"
#include "datamatrix/size_table.h"
#include "gs1/digital_link.h"
#include "gs1/gs1.h"

namespace qm {

// Takes the typed data through encoding, choice of symbol size, padding, error correction and
// placement, then fills one square per dark module. Two routes lead to the codewords: the direct
// encoders produce them at once, while the planner used for `smallest` yields a plan that becomes
// codewords only after a size is chosen. Both end in the same `encoding` buffer, so everything
// from padding onwards is shared. The checks, including the measuring of the text, come before the
// first rectangle, and the target's width and height are set only after drawing, so a refused call
// leaves both as they were.
int RenderDataMatrix(RenderTarget& target, const DataMatrixSettings& settings) {
  target.refusal = {};
  target.report = {};
  const std::string_view typed = StoredData(settings.data, settings.dataLength);
  if (typed.empty()) return Refuse(target, Refusal::kNoData);
  if (RefusedForNoSurface(target)) return 0;
  if (settings.moduleSize <= 0) {
    return Refuse(target, Refusal::kModuleSize, "the module size must be above 0 mm");
  }

  bool inputLimit = false;
  std::optional<DataMatrixEncoding> encoding;
  std::optional<MinimalPlan> plan;
  // A Digital Link is plain ASCII data: no FNC1, no ECI. Other data gets
  // ECI 000026 stored as UTF-8, or ECI 000023 when its Windows-1252 bytes
  // would read as C1 controls without it.
  const bool link = settings.gs1DigitalLink != 0;
  const bool utf8 = settings.eci != 0 && !link && settings.gs1 == 0;
  // -1 stands for no ECI. Only the branches for plain data below can change it.
  int eci = -1;
  if (link) {
    gs1::DigitalLinkData made;
    if (std::string refusal = gs1::DigitalLinkFromTyped(typed, settings.dlDomain, made);
        !refusal.empty()) {
      return Refuse(target, Refusal::kInvalidData, std::move(refusal));
    }
    if (settings.smallest != 0) {
      // The plan holds no codewords yet. The empty encoding beside it carries the text until
      // EmitMinimal fills in the codewords.
      plan = PlanMinimalEncodation(made.uri, false);
      encoding = DataMatrixEncoding{};
      encoding->text = std::move(made.text);
    } else {
      encoding = EncodeDataMatrixBytes(made.uri, std::move(made.text));
    }
  } else if (settings.gs1 != 0) {
    gs1::ElementString element;
    if (std::string refusal = gs1::ParseBracketed(typed, element); !refusal.empty()) {
      return Refuse(target, Refusal::kInvalidData, std::move(refusal));
    }
    if (settings.smallest != 0) {
      plan = PlanMinimalEncodation(element.data, true);
      encoding = DataMatrixEncoding{};
      encoding->text = std::move(element.text);
    } else {
      encoding = EncodeGs1DataMatrix(element.data, std::move(element.text));
    }
  } else if (settings.smallest != 0) {
    std::optional<ExpandedData> expanded = ExpandTildeEscapes(typed);
    // Separates the two kinds of failure: escapes that cannot be expanded end in the input limit
    // message, a missing plan in the one about too much data.
    inputLimit = !expanded;
    if (expanded) {
      eci = DataEci(expanded->bytes, utf8, false);
      plan = PlanMinimalEncodation(expanded->bytes, false);
      if (plan) plan->eci = eci;
      encoding = DataMatrixEncoding{};
      encoding->text = std::move(expanded->text);
    }
  } else {
    encoding = EncodeDataMatrix(settings.data.data(), settings.dataLength, &inputLimit);
    if (encoding) {
      // EncodeDataMatrix hands back codewords but not the expanded bytes, so the escapes are
      // expanded a second time to choose the ECI. If the prefix no longer fits in the buffer, the
      // encoding is dropped and the data is refused as too much.
      eci = DataEci(ExpandTildeEscapes(typed)->bytes, utf8, false);
      if (eci >= 0 && !PrependDataMatrixEci(*encoding, eci)) encoding.reset();
    }
  }
  // On the `smallest` route the encoding exists even when planning failed, with text but no
  // codewords. Without this reset it would pass the test below and be measured by its own codeword
  // count.
  if (settings.smallest != 0 && !plan) encoding.reset();
  if (!encoding && inputLimit) {
    return Refuse(target, Refusal::kInputLimit,
                  "Data Matrix takes at most " + std::to_string(kDataMatrixBufferBytes - 1) +
                      " characters (an escape such as ~065 counts as one)");
  }
  const DataMatrixSymbolSize& largest = DataMatrixSizeTable().back();
  const std::string tooMuch =
      "the data needs more than the " + std::to_string(largest.dataCapacity) +
      " codewords of the largest Data Matrix symbol (" + std::to_string(largest.symbolRows) +
      " x " + std::to_string(largest.symbolColumns) + ")";
  if (!encoding) return Refuse(target, Refusal::kTooMuchData, tooMuch);
  const int32_t needed = plan ? MinimalCodewords(*plan) : encoding->codewordCount;
  // A plan is asked about each capacity separately, whereas a direct encoding has one fixed count.
  // `needed` therefore serves only the messages and must not replace this test.
  auto fits = [&](const DataMatrixSymbolSize& s) {
    return plan ? FitsCapacity(*plan, s.dataCapacity) : encoding->codewordCount <= s.dataCapacity;
  };
  const DataMatrixSymbolSize* size = nullptr;
  if (settings.sizeChoice == kDataMatrixFixedSize) {
    size = FindDataMatrixSize(settings.fixedRows, settings.fixedColumns);
    const std::string asked =
        std::to_string(settings.fixedRows) + " x " + std::to_string(settings.fixedColumns);
    if (size == nullptr) {
      return Refuse(target, Refusal::kInvalidData, "Data Matrix has no size " + asked);
    }
    if (!fits(*size)) {
      return Refuse(target, Refusal::kTooMuchData,
                    "the data needs " + std::to_string(needed) + " codewords; the " + asked +
                        " symbol holds " + std::to_string(size->dataCapacity));
    }
  } else {
    // A choice the page never stores is taken as the square default.
    const int32_t choice =
        settings.sizeChoice == kDataMatrixRectangular || settings.sizeChoice == kDataMatrixAnyShape
            ? settings.sizeChoice
            : kDataMatrixSquare;
    const std::vector<const DataMatrixSymbolSize*> candidates =
        DataMatrixCandidates(choice, settings.dmre != 0);
    // The first candidate that fits wins, so the order of the list decides which size is drawn.
    for (const DataMatrixSymbolSize* candidate : candidates) {
      if (fits(*candidate)) {
        size = candidate;
        break;
      }
    }
    if (size == nullptr && choice == kDataMatrixRectangular) {
      const DataMatrixSymbolSize* widest = candidates.back();
      return Refuse(target, Refusal::kTooMuchData,
                    "the data needs " + std::to_string(needed) +
                        " codewords; the largest rectangular size (" +
                        std::to_string(widest->symbolRows) + " x " +
                        std::to_string(widest->symbolColumns) + ") holds " +
                        std::to_string(widest->dataCapacity));
    }
  }
  if (size == nullptr) return Refuse(target, Refusal::kTooMuchData, tooMuch);
  if (plan) {
    // The plan is written out for the capacity of the chosen size, so this has to follow the
    // choice. The result is copied into a zeroed buffer of the same length as the direct encoders
    // use, because the steps below work on that buffer.
    std::optional<std::vector<uint8_t>> codewords = EmitMinimal(*plan, size->dataCapacity);
    if (!codewords) return Refuse(target, Refusal::kTooMuchData, tooMuch);
    encoding->codewords.assign(kDataMatrixBufferBytes, 0);
    std::copy(codewords->begin(), codewords->end(), encoding->codewords.begin());
    encoding->codewordCount = static_cast<int32_t>(codewords->size());
  }
  // Read before PadCodewords, which raises the count to the full capacity. With 5 codewords in a
  // symbol for 12, the report gives 5 used of 12.
  const int32_t used = encoding->codewordCount;
  PadCodewords(*encoding, size->dataCapacity);
  // Error correction is computed over the padded data, so it must come after the padding and
  // before the modules are placed.
  AddErrorCorrection(*encoding, *size, settings.legacy144 != 0);
  std::vector<uint8_t> modules = BuildSymbolModules(*size, encoding->codewords);
  if (modules.empty()) return Refuse(target, Refusal::kTooMuchData, tooMuch);

  const float o = ModulePixels(target, settings.moduleSize);
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  if (!(o > 0)) {
    return Refuse(target, Refusal::kModuleSize, "the resolution must be at least 1 dpi");
  }
  // Two module widths more than the symbol itself, lying right of it and
  // below it.
  const float widthF = static_cast<float>(size->symbolColumns + 2) * o;
  const float heightF = static_cast<float>(size->symbolRows + 2) * o;
  if (!FitsExtent(target.originX, widthF) || !FitsExtent(target.originY, heightF)) {
    return Refuse(target, Refusal::kExtentTooLarge);
  }
  // The conversion drops the fraction: 12 modules of 3.3 pixels make 39.6 and are reported as 39.
  // A tiny module can thus give 0, which the next check refuses.
  const auto width = static_cast<int32_t>(widthF);
  int32_t height = static_cast<int32_t>(heightF);
  if (width <= 0 || height <= 0) return Refuse(target, Refusal::kExtentTooSmall);

  // The text is measured before anything is drawn.
  std::optional<TextBelow> line;
  if (settings.showText == 1) {
    // The UTF-8 reading applies only to plain data with an ECI, since `utf8` is false for Digital
    // Links and GS1 data. Without a measured line the call ends with nothing drawn.
    line = MeasureTextBelow(
        target, utf8 ? DisplayTextFromUtf8(encoding->text) : DisplayText(encoding->text),
        settings.fontFace, settings.fontSize, settings.textAlignment, width, height,
        settings.gs1 != 0);
    if (!line) return 0;
  }

  // Shifted right when the text below is the wider.
  const auto x0 =
      static_cast<float>(static_cast<int64_t>(target.originX) + (line ? line->shift : 0));
  const auto y0 = static_cast<float>(target.originY);
  for (int32_t row = 0; row < size->symbolRows; ++row) {
    for (int32_t col = 0; col < size->symbolColumns; ++col) {
      // Modules lie row by row, and zero is light. Each position is computed from its index rather
      // than by adding up widths, so rounding errors do not accumulate across the symbol.
      if (modules[static_cast<size_t>(row) * size->symbolColumns + col] == 0) continue;
      target.graphics->FillRectangle(x0 + static_cast<float>(col) * o,
                                     y0 + static_cast<float>(row) * o, o, o);
    }
  }

  // With text, the height returned by the drawing call and the width from the measured line
  // replace those of the symbol alone.
  if (line) height = DrawTextBelow(target, *line);
  target.width = line ? line->width : width;
  target.height = height;
  ReportQuietZone(target, kDataMatrix, o);
  target.report = {size->symbolRows, size->symbolColumns, -1, used, size->dataCapacity};
  return 1;
}

}  // namespace qm
