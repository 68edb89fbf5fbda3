// SPDX-License-Identifier: Apache-2.0
// One layout for every format: the text under a linear symbol has the same
// lines in a PNG as in an SVG, and the file is as tall in both, whatever the
// hinting of the bitmap's text makes its lines measure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text_codec.h"
#include "linear/linear_frame.h"
#include "output/export.h"

namespace qm {
namespace {

struct Case {
  const char* name;
  int16_t type;
  std::u16string data;
  int32_t fontSize;
  int32_t moduleWidth;  // 1/100 mm
  std::vector<std::string> lines;
};

// The texts drawn, with the figures the renderer gives, on any surface.
class CapturedText : public Surface {
 public:
  explicit CapturedText(Surface& real) : real_(real) {}
  void FillRectangle(float x, float y, float w, float h) override {
    real_.FillRectangle(x, y, w, h);
  }
  SizeF MeasureString(std::u16string_view t, const FontSpec& f, const RectF& l,
                      StringAlignment a) override {
    return real_.MeasureString(t, f, l, a);
  }
  void DrawString(std::u16string_view t, const FontSpec& f, const RectF& l,
                  StringAlignment a) override {
    drawn.emplace_back(t);
    real_.DrawString(t, f, l, a);
  }
  void DrawStringAt(std::u16string_view t, const FontSpec& f, float x, float y) override {
    real_.DrawStringAt(t, f, x, y);
  }
  std::vector<std::u16string> drawn;

 private:
  Surface& real_;
};

// The lines of the last text drawn, as UTF-8 (the data here is ASCII).
std::vector<std::string> LinesOf(const std::u16string& text) {
  std::vector<std::string> lines(1);
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(static_cast<char>(c));
    }
  }
  return lines;
}

struct Made {
  std::string bytes;
  std::vector<std::string> lines;  // of the text drawn in the last pass
};

Made Make(const Case& c, FileFormat format) {
  LinearSettings record = linearSettings;
  record.codeType = c.type;
  record.fontSize = c.fontSize;
  record.moduleWidth = c.moduleWidth;
  record.showText = 1;
  record.showChecksum = c.type == kCode128EanUcc ? 1 : 0;
  StoreLinearText(record, c.data, u"");
  Made made;
  const std::string error = RenderSymbolFile(
      ExportOptions{format, 300, 24}, 10,
      [&](RenderTarget& target) {
        CapturedText capture(*target.graphics);
        Surface* real = target.graphics;
        target.graphics = &capture;
        const int drawn = RenderLinear(target, record);
        target.graphics = real;
        if (!capture.drawn.empty()) made.lines = LinesOf(capture.drawn.back());
        return drawn;
      },
      made.bytes);
  EXPECT_EQ(error, "") << c.name;
  return made;
}

TEST(LinearTextFormats, PngAndSvgShowTheSameLinesAtTheSameHeight) {
  SetDefaultSettings();
  // GS1-128 is asked for its check character and never shows it.
  const Case cases[] = {
      {"gs1-128",
       kCode128EanUcc,
       u"(01)09501101530003(17)250630(10)ABC123",
       10,
       50,
       {"(01)09501101530003(17)250630(10)ABC123"}},
      // Narrower bars: the element strings that fit share a line, whole.
      {"gs1-128 narrow",
       kCode128EanUcc,
       u"(01)09501101530003(17)250630(10)ABC123",
       10,
       33,
       {"(01)09501101530003(17)250630", "(10)ABC123"}},
      {"gs1-128 large",
       kCode128EanUcc,
       u"(01)09501101530003(17)250630(10)ABC123",
       20,
       25,
       {"(01)09501101530003", "(17)250630", "(10)ABC123"}},
      // Where the bitmap's hinted text wrapped and the outlines did not.
      {"code 128 dashes", kCode128, u"a-b-c-d-e-f-g-h", 30, 33, {"a-b-c-d-e-f-g-h"}},
      {"code 128 words",
       kCode128,
       u"HELLO_WORLD and more words",
       30,
       33,
       {"HELLO_WORLD and more words"}},
      {"code 128 typed lines",
       kCode128,
       u"1234567890\n1234567890",
       36,
       33,
       {"1234567890", "1234567890"}},
  };
  const std::regex svgHeight("height=\"([0-9.]+)mm\"");
  const std::regex svgText("<text [^>]*>([^<]*)</text>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Made png = Make(c, FileFormat::kPng);
    const Made svg = Make(c, FileFormat::kSvg);
    ASSERT_GT(png.bytes.size(), 24u);
    EXPECT_EQ(png.lines, c.lines);
    EXPECT_EQ(svg.lines, c.lines);

    // The SVG's own lines, one text element each.
    std::vector<std::string> written;
    for (auto it = std::sregex_iterator(svg.bytes.begin(), svg.bytes.end(), svgText);
         it != std::sregex_iterator(); ++it) {
      written.push_back((*it)[1].str());
    }
    EXPECT_EQ(written, c.lines);

    const auto* p = reinterpret_cast<const unsigned char*>(png.bytes.data());
    const uint32_t pngHeight = (p[20] << 24) | (p[21] << 16) | (p[22] << 8) | p[23];
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg.bytes, m, svgHeight));
    // The bitmap's lines are whole pixels high, as Qt rounds them up, and
    // its em a whole pixel: each line may take up to one pixel more.
    const double pixel = 25.4 / 300;
    EXPECT_NEAR(pngHeight * pixel, std::stod(m[1].str()), pixel * c.lines.size());
  }
}

}  // namespace
}  // namespace qm
