/*
 * Checks a keyframe curve: its values between and outside the keys, the order and uniqueness of
 * keys as they are added, and saving to and loading from JSON. A key lists time, value, in tangent
 * and out tangent. Between keys the curve follows a cubic Hermite segment, except that an infinite
 * tangent makes the segment hold its left value.
 */
#include "platform/base/AnimationCurve.h"

#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

TEST(AnimationCurveTest, ValuesAtKnownPoints) {
  const float inf = std::numeric_limits<float>::infinity();
  // The first segment holds 1 until the key at time 1 takes over with 5. The second has zero
  // tangents on both sides and passes 4 halfway down to 3.
  AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}, {2.0f, 3.0f, 0.0f, 0.0f}});
  AnimationCurve hermite({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, -1.0f, 0.0f}});
  struct Case {
    const char* name;
    // A reference, so the curves must outlive the table of cases.
    const AnimationCurve& curve;
    float time;
    float expected;
  };
  const AnimationCurve linear = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
  // Zero slope at both ends gives 3s^2 - 2s^3; at s = 0.25 that is 0.1875 - 0.03125 = 0.15625.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  const AnimationCurve constant = AnimationCurve::Constant(0.0f, 4.0f, 2.5f);
  const AnimationCurve empty;
  const AnimationCurve single({{3.0f, 7.0f}});
  const Case cases[] = {
      {"linear before", linear, 0.0f, 10.0f},
      {"linear start", linear, 1.0f, 10.0f},
      {"linear quarter", linear, 1.5f, 12.5f},
      {"linear middle", linear, 2.0f, 15.0f},
      {"linear end", linear, 3.0f, 20.0f},
      {"linear after", linear, 9.0f, 20.0f},
      {"ease middle", ease, 0.5f, 0.5f},
      {"ease quarter", ease, 0.25f, 0.15625f},
      {"constant", constant, 1.7f, 2.5f},
      {"empty", empty, 1.0f, 0.0f},
      {"single before", single, -1.0f, 7.0f},
      {"single after", single, 10.0f, 7.0f},
      {"step holds left", step, 0.99f, 1.0f},
      {"step on key", step, 1.0f, 5.0f},
      {"step after key smooth", step, 1.5f, 4.0f},
      // s = 0.5, d = 2: 0.5*0 + 0.125*(2*2) + 0.5*1 + (-0.125)*(-1*2)
      {"tangents scaled by interval", hermite, 1.0f, 1.25f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurveTest, KeysStaySortedAndUnique) {
  AnimationCurve curve;
  // AddKey returns the index the key takes in time order, so 0 comes back twice: the key at time 0
  // goes in front of the one at time 2.
  EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
  EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
  // A second key at the same time is refused with -1, and the first value of 10 stays.
  EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Keys()[1].value, 10.0f);
  curve.RemoveKey(1);
  Log::SetStderrSink(false);
  {
    LogCapture log;
    // An index past the end logs one error and leaves the keys as they are.
    curve.RemoveKey(7);
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
  Log::Reset();
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve.Keys()[1].time, 2.0f);
}

TEST(AnimationCurveTest, JsonRoundTripSortsLoadedKeys) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve original({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 0.5f, inf, 0.25f}});
  // JSON has no number for infinity, so an infinite tangent is written as a string and must be
  // read back from it.
  EXPECT_EQ(json::Dump(original),
            R"({"keys":[{"time":0.0,"value":1.0,"inTangent":0.0,"outTangent":"Infinity"},)"
            R"({"time":1.0,"value":0.5,"inTangent":"Infinity","outTangent":0.25}]})");
  AnimationCurve loaded;
  EXPECT_TRUE(json::Overwrite(loaded, json::ToJson(original)).ok);
  EXPECT_EQ(loaded.Keys(), original.Keys());
  EXPECT_EQ(loaded.Evaluate(0.5f), 1.0f);

  json::Json unsorted;
  ASSERT_TRUE(json::Parse(R"({"keys":[{"time":2,"value":4},{"time":0,"value":0}]})", unsorted, nullptr));
  AnimationCurve designer;
  // Loading sorts the keys by time. With the tangents left out, the midpoint at time 1 is 2, half
  // of the way from 0 to 4.
  json::Overwrite(designer, unsorted);
  ASSERT_EQ(designer.Length(), 2);
  EXPECT_EQ(designer.Keys()[0].time, 0.0f);
  EXPECT_NEAR(designer.Evaluate(1.0f), 2.0f, 1e-5f);
}

}  // namespace
}  // namespace platform
