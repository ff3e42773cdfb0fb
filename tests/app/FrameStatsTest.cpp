/*
 * Checks how frame durations are binned and read back as percentiles, and that the summary stays
 * empty while no frame has counted. Percentiles come back as a bin's upper edge, so expected
 * values lie slightly above the recorded ones.
 */
#include <gtest/gtest.h>

#include "app/FrameStats.h"

using app::FrameStats;

TEST(FrameStatsTest, PercentilesAreTheUpperEdgeOfTheBinHoldingTheRank) {
  FrameStats::Histogram h;
  EXPECT_EQ(h.Percentile(0.5), 0);  // nothing recorded
  // The extra 0.01 keeps values off the bin edges: 50.01 falls between 50.00 and 50.05, so 50.05
  // is reported.
  for (int ms = 1; ms <= 100; ++ms) h.Add(ms + 0.01);
  EXPECT_EQ(h.count, 100);
  EXPECT_NEAR(h.Percentile(0.5), 50.05, 1e-9);   // the 50th of 100
  EXPECT_NEAR(h.Percentile(0.99), 99.05, 1e-9);  // the 99th
  EXPECT_NEAR(h.Percentile(1.0), 100.05, 1e-9);

  // One long hitch among steady frames shows in the 99th percentile only past 1 %.
  FrameStats::Histogram steady;
  for (int i = 0; i < 99; ++i) steady.Add(16.6);
  steady.Add(120);
  EXPECT_NEAR(steady.Percentile(0.5), 16.65, 1e-9);
  // Rank 99 of 100 is still a steady frame.
  EXPECT_NEAR(steady.Percentile(0.99), 16.65, 1e-9);
  EXPECT_NEAR(steady.Percentile(1.0), 120.05, 1e-9);
}

TEST(FrameStatsTest, OutOfRangeDurationsLandInTheEndBins) {
  FrameStats::Histogram h;
  h.Add(-3);
  h.Add(1e9);
  EXPECT_NEAR(h.Percentile(0.5), FrameStats::kBinMs, 1e-9);
  EXPECT_NEAR(h.Percentile(1.0), FrameStats::kBins * FrameStats::kBinMs, 1e-9);
}

TEST(FrameStatsTest, ASummaryGetsNoFieldsBeforeAnyFrameCounted) {
  FrameStats stats;
  stats.BeginFrame();
  stats.EndFrame(10, 20);  // inside the warm-up
  nlohmann::ordered_json summary = nlohmann::ordered_json::object();
  stats.AddTo(summary);
  EXPECT_TRUE(summary.empty());
  EXPECT_EQ(stats.CountedFrames(), 0);
}
