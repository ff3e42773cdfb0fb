/*
 * Checks what reaches the log's listeners: the type and text of each message, when debug lines
 * pass, and what happens as listeners come, go or log in turn. Log is driven through static calls,
 * so its settings outlive a test; the fixture resets them before and after each one. Most tests
 * read the messages back through a LogCapture, which gathers what is logged while it is in scope.
 */
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

class LogTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::Reset();
    Log::SetStderrSink(false);
  }
  void TearDown() override { Log::Reset(); }
};

TEST_F(LogTest, HelpersWriteTheirTypes) {
  LogCapture capture;
  Log::Info("info");
  Log::Warning("warn");
  Log::Error("err");
  Log::Write(LogType::Exception, "boom");
  Log::Write(LogType::Assert, "assert");

  // Info arrives under LogType::Log, and the messages keep the order of the calls.
  const std::vector<std::pair<LogType, std::string>> expected = {
      {LogType::Log, "info"},
      {LogType::Warning, "warn"},
      {LogType::Error, "err"},
      {LogType::Exception, "boom"},
      {LogType::Assert, "assert"}};
  EXPECT_EQ(capture.Messages(), expected);
  EXPECT_EQ(capture.Count(LogType::Error), 1);
  // "oo" occurs only inside "boom", so this shows that Contains matches part of a message.
  EXPECT_TRUE(capture.Contains("oo"));
  EXPECT_FALSE(capture.Contains("missing"));
  capture.Clear();
  EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(LogTest, DebugOnlyWhenEnabled) {
  LogCapture capture;
  Log::Debug("hidden");
  Log::SetDebugEnabled(true);
  Log::Debug("shown");
  ASSERT_EQ(capture.Messages().size(), 1u);
  EXPECT_EQ(capture.Messages()[0].first, LogType::Log);
  EXPECT_EQ(capture.Messages()[0].second, "shown");
  Log::Reset();
  LogCapture after;
  Log::Debug("hidden again");
  EXPECT_TRUE(after.Messages().empty());
}

// The formatted helpers replace string concatenation with std::to_string; the text must not move.
TEST_F(LogTest, FormattedHelpersKeepTheConcatenatedText) {
  LogCapture capture;
  const float dpi = 0.5f;
  const double time = -12.25;
  const std::size_t entries = 7;
  const long long big = -9000000000LL;
  // {:f} prints six decimals as std::to_string does, so 0.5 becomes 0.500000; a plain {} would
  // give 0.5.
  Log::Errorf("Input::SetDpi: {:f} is not a dpi", dpi);
  Log::Warningf("at {:f}, {} entries, {} and {}", time, entries, big, -3);
  Log::Infof("[Victory] +{}", 150);
  Log::Debugf("hidden {}", 1);
  Log::SetDebugEnabled(true);
  Log::Debugf("shown {}", 2);

  const std::vector<std::pair<LogType, std::string>> expected = {
      {LogType::Error, "Input::SetDpi: " + std::to_string(dpi) + " is not a dpi"},
      {LogType::Warning, "at " + std::to_string(time) + ", " + std::to_string(entries) + " entries, " +
                             std::to_string(big) + " and " + std::to_string(-3)},
      {LogType::Log, "[Victory] +150"},
      {LogType::Log, "shown 2"}};
  EXPECT_EQ(capture.Messages(), expected);
}

TEST_F(LogTest, RemovedListenerStopsReceiving) {
  int calls = 0;
  LogListener listener = Log::AddListener([&](LogType, std::string_view) { ++calls; });
  Log::Info("a");
  listener.Reset();
  listener.Reset();
  EXPECT_FALSE(listener.IsListening());
  Log::Info("b");
  EXPECT_EQ(calls, 1);
  {
    LogListener scoped = Log::AddListener([&](LogType, std::string_view) { ++calls; });
    Log::Info("c");
  }
  Log::Info("d");
  EXPECT_EQ(calls, 2);
}

TEST_F(LogTest, ChangesDuringNotificationDoNotDisturbIt) {
  std::vector<std::string> order;
  LogListener first, second, added;
  first = Log::AddListener([&](LogType, std::string_view m) {
    order.push_back("first:" + std::string(m));
    first.Reset();
    second.Reset();
    if (!added.IsListening())
      added = Log::AddListener([&](LogType, std::string_view m2) { order.push_back("added:" + std::string(m2)); });
  });
  second = Log::AddListener([&](LogType, std::string_view m) { order.push_back("second:" + std::string(m)); });
  LogListener third = Log::AddListener([&](LogType, std::string_view m) { order.push_back("third:" + std::string(m)); });

  // On "1" first removes itself and second before second's turn, so only third still runs; added
  // joined during that message and waits for the next. On "2" third comes ahead of added, in order
  // of subscription.
  Log::Info("1");
  Log::Info("2");
  const std::vector<std::string> expected = {"first:1", "third:1", "third:2", "added:2"};
  EXPECT_EQ(order, expected);
}

TEST_F(LogTest, ListenerMayLogAndCaptureScopesNest) {
  LogCapture outer;
  LogListener listener = Log::AddListener([](LogType type, std::string_view m) {
    // The Info sent here comes back to this same listener; the check on the type stops it there,
    // where without it each message would log another without end.
    if (type == LogType::Error) Log::Info("saw " + std::string(m));
  });
  {
    LogCapture inner;
    Log::Error("x");
    // Both captures get "x" and "saw x"; only the outer one lives on to take "y" as its third.
    EXPECT_EQ(inner.Messages().size(), 2u);
  }
  listener.Reset();
  Log::Info("y");
  EXPECT_EQ(outer.Messages().size(), 3u);
  EXPECT_TRUE(outer.Contains("saw x"));
}

}  // namespace
}  // namespace platform
