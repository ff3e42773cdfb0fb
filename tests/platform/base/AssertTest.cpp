/*
 * Checks what follows a failed assertion: it is logged, counted and handed to the handler if one
 * is set. With no handler the build decides, as a release build goes on and a debug build aborts.
 * The handler, count and log are shared statics, so the fixture resets them around each test.
 */
#include "platform/base/Assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace platform {
namespace {

class AssertTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::Reset();
    // Keeps the expected failures out of the test output; a LogCapture still sees them.
    Log::SetStderrSink(false);
    Assert::Reset();
  }
  void TearDown() override {
    Assert::Reset();
    Log::Reset();
  }
};

TEST_F(AssertTest, AFailureIsLoggedAtTheAssertLevelAndHandedToTheHandler) {
  LogCapture log;
  std::vector<std::string> handled;
  Assert::SetHandler([&](std::string_view m) { handled.emplace_back(m); });

  EXPECT_TRUE(Assert::That(true, "never reported"));
  EXPECT_FALSE(Assert::That(false, "[Grid] The board size -1 x 3 is negative"));
  Assert::Fail("second");

  EXPECT_EQ(handled, (std::vector<std::string>{"[Grid] The board size -1 x 3 is negative", "second"}));
  ASSERT_EQ(log.Messages().size(), 2u);
  EXPECT_EQ(log.Messages()[0].first, LogType::Assert);
  EXPECT_EQ(log.Count(LogType::Assert), 2);
  EXPECT_EQ(Assert::FailureCount(), 2);
  EXPECT_FALSE(log.Contains("never reported"));
}

TEST_F(AssertTest, AHandlerMayReplaceItselfWhileItRuns) {
  int first = 0, second = 0;
  // The running handler must outlive its own replacement. "a" reaches the outer one and "b" the
  // inner, once each.
  Assert::SetHandler([&](std::string_view) {
    ++first;
    Assert::SetHandler([&](std::string_view) { ++second; });
  });
  Assert::Fail("a");
  Assert::Fail("b");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

#ifdef NDEBUG
TEST_F(AssertTest, WithoutAHandlerAReleaseBuildLogsAndGoesOn) {
  LogCapture log;
  EXPECT_FALSE(Assert::That(false, "release goes on"));
  EXPECT_TRUE(log.Contains("release goes on"));
  EXPECT_EQ(log.Count(LogType::Assert), 1);
}
#else
TEST_F(AssertTest, WithoutAHandlerADebugBuildAborts) {
  // The statement runs in a child process whose stderr is matched, so the sink that SetUp turned
  // off is turned on there.
  EXPECT_DEATH(
      {
        Log::SetStderrSink(true);
        Assert::Fail("debug stops here");
      },
      "\\[assert\\] debug stops here");
}
#endif

}  // namespace
}  // namespace platform
