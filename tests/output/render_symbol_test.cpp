// SPDX-License-Identifier: Apache-2.0
// RenderSymbol draws from the records and target it is handed: workers on
// several threads, each at its own resolution, draw exactly what one thread
// draws alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/recording_surface.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"

namespace qm {
namespace {

// The table of kinds leaves dpi at 0; the loop that builds the jobs sets it before Draw uses it.
struct Job {
  int16_t codeType;
  std::u16string data;
  int32_t dpi;
};

struct Drawn {
  int result = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<RecordingSurface::Fill> fills;
};

// Everything a worker owns: its records, target and surface.
Drawn Draw(const Job& job) {
  // The job's data goes into local copies of the process-wide records, so calls can overlap as
  // long as nothing changes those records meanwhile.
  LinearSettings linear = linearSettings;
  Pdf417Settings pdf417 = pdf417Settings;
  DataMatrixSettings dataMatrix = dataMatrixSettings;
  // Text that came along with the copies is dropped before this job's data is stored.
  pdf417.data.clear();
  dataMatrix.data.clear();
  linear.codeType = job.codeType;
  StoreLinearText(linear, job.data, u"");
  StoreSymbolText(pdf417.data, pdf417.dataLength, job.data);
  StoreSymbolText(dataMatrix.data, dataMatrix.dataLength, job.data);
  RecordingSurface surface(static_cast<float>(job.dpi));
  RenderTarget target;
  target.graphics = &surface;
  target.dpi = job.dpi;
  Drawn d;
  // The settings hold pointers to the local records, and the code type decides which one is drawn.
  d.result = RenderSymbol(target, SymbolSettings{job.codeType, &linear, &pdf417, &dataMatrix});
  d.width = target.width;
  d.height = target.height;
  d.fills = surface.fills;
  ReleaseSymbolText(pdf417.data, pdf417.dataLength);
  ReleaseSymbolText(dataMatrix.data, dataMatrix.dataLength);
  return d;
}

TEST(RenderSymbol, WorkersOnThreadsDrawWhatOneThreadDraws) {
  SetDefaultSettings();
  // Six symbologies at four resolutions, the free-text ones with data of
  // growing length.
  const Job kinds[] = {{kEan8, u"1234567", 0},       {kPostnet, u"12345", 0},
                       {kCode128, u"Quellmark ", 0}, {kCode39, u"QUELLMARK ", 0},
                       {kPdf417, u"Quellmark ", 0},  {kDataMatrix, u"Quellmark ", 0}};
  const int dpis[] = {96, 300, 600, 1200};
  std::vector<Job> jobs;
  for (int i = 0; i < 32; ++i) {
    // Both remainders share the parity of i, so a symbology meets two of the four resolutions:
    // EAN-8, at i = 0, 6, 12 and so on, is drawn at 96 and 600 dpi.
    Job job = kinds[i % 6];
    // EAN-8 and Postnet keep their fixed digits. The others get i sevens, so job 2 encodes
    // "Quellmark 77" as Code 128.
    if (job.codeType != kEan8 && job.codeType != kPostnet) {
      job.data += std::u16string(static_cast<size_t>(i), u'7');
    }
    job.dpi = dpis[i % 4];
    jobs.push_back(job);
  }
  std::vector<Drawn> alone;
  for (const Job& j : jobs) alone.push_back(Draw(j));

  std::vector<Drawn> together(jobs.size());
  std::vector<std::thread> threads;
  for (size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // The stride of four matches the four resolutions, so worker 0 draws at 96 dpi throughout
      // and worker 3 at 1200. No two workers write the same element of the presized vector, so no
      // lock is needed.
      for (size_t i = t; i < jobs.size(); i += 4) together[i] = Draw(jobs[i]);
    });
  }
  for (std::thread& t : threads) t.join();

  for (size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "job " << i << " at " << jobs[i].dpi << " dpi");
    ASSERT_EQ(alone[i].result, 1);
    EXPECT_EQ(together[i].result, 1);
    EXPECT_EQ(together[i].width, alone[i].width);
    EXPECT_EQ(together[i].height, alone[i].height);
    // The sizes must match before the loop below indexes both lists.
    ASSERT_EQ(together[i].fills.size(), alone[i].fills.size());
    for (size_t f = 0; f < alone[i].fills.size(); ++f) {
      EXPECT_EQ(together[i].fills[f].x, alone[i].fills[f].x);
      EXPECT_EQ(together[i].fills[f].width, alone[i].fills[f].width);
    }
  }
}

TEST(RenderSymbol, TheCodeTypeOfTheSettingsChoosesTheRendererAndAMissingRecordRefuses) {
  SetDefaultSettings();
  StoreLinearText(linearSettings, u"1234567", u"");
  RecordingSurface surface;
  RenderTarget target;
  target.graphics = &surface;
  target.dpi = 300;
  // The linear record says EAN-8; the settings ask for 2 of 5 Interleaved.
  ASSERT_EQ(RenderSymbol(target, SymbolSettings{kInterleaved25, &linearSettings}), 1);
  // The copy keeps the surface and dpi but receives its own width, leaving the first result in
  // target for the comparison.
  RenderTarget ean = target;
  ASSERT_EQ(RenderSymbol(ean, SymbolSettings{kEan8, &linearSettings}), 1);
  EXPECT_NE(ean.width, target.width);

  // The linear record does not stand in for the PDF417 one that is left out: the call is refused
  // for lack of data.
  EXPECT_EQ(RenderSymbol(target, SymbolSettings{kPdf417, &linearSettings}), 0);
  EXPECT_EQ(target.refusal.kind, Refusal::kNoData);
  EXPECT_EQ(RenderSymbol(target, SymbolSettings{kDataMatrix}), 0);
  EXPECT_EQ(target.refusal.kind, Refusal::kNoData);
  EXPECT_EQ(RenderSymbol(target, SymbolSettings{kEan8}), 0);
  // Here 300 is a code type, not a resolution. A record is present, so the refusal is for invalid
  // data instead.
  EXPECT_EQ(RenderSymbol(target, SymbolSettings{300, &linearSettings}), 0);
  EXPECT_EQ(target.refusal.kind, Refusal::kInvalidData);
}

}  // namespace
}  // namespace qm
