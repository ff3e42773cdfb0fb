/*
 * Tests a bus that keeps one event object per event type, found by the type itself. Get() binds a
 * type on first use and returns the same object afterwards, while an explicit Bind() of a known
 * type logs an error and changes nothing. Listeners live in the event object, so the bus and all
 * listeners are dropped together by the static reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/EventBus.h"
#include "platform/core/StaticResets.h"
#include "testkit/EngineTest.h"

namespace bustest {
// The bind error is checked for the qualified name "bustest::OnScoreChanged", so moving or
// renaming this type also changes the expected message.
struct OnScoreChanged : framework::app::EventBusAction<int> {};
struct OnLevelReady : framework::app::EventBusAction<> {};
}  // namespace bustest

namespace {

using framework::app::EventBus;
using framework::app::EventType;

class EventBusTest : public testkit::EngineTest {};

TEST_F(EventBusTest, GetReturnsOneInstancePerTypeAndARepeatedBindLogsAndKeepsTheFirst) {
  auto& first = EventBus::Get<bustest::OnScoreChanged>();
  EXPECT_EQ(&first, &EventBus::Get<bustest::OnScoreChanged>());
  // Neither the binding on first use nor the second lookup logs anything.
  EXPECT_TRUE(log().Messages().empty());

  // The first object is returned and not replaced, so references and listeners that callers
  // already hold stay in use.
  auto& bound = EventBus::Hub().Bind<bustest::OnScoreChanged>();
  EXPECT_EQ(&first, &bound);
  EXPECT_TRUE(log().Contains("EventBusAction already registered for type bustest::OnScoreChanged"));
  EXPECT_EQ(log().Count(platform::LogType::Error), 1);

  // The run-time form binds the same way.
  auto& byType = EventBus::Hub().Bind(EventType::Of<bustest::OnScoreChanged>());
  // Both sides are compared as pointers to the common base, since the run-time form knows no more
  // than that.
  EXPECT_EQ(static_cast<framework::app::BaseEventBusAction*>(&first), &byType);
  EXPECT_EQ(log().Count(platform::LogType::Error), 2);

  // Another type is a different event.
  EXPECT_NE(static_cast<void*>(&EventBus::Get<bustest::OnLevelReady>()), static_cast<void*>(&first));
  EXPECT_EQ(log().Count(platform::LogType::Error), 2);
}

TEST_F(EventBusTest, ListenersRunInAdditionOrderAndCanBeRemovedOneByOneOrAll) {
  auto& event = EventBus::Get<bustest::OnScoreChanged>();
  event.Invoke(1);  // no listener: nothing happens

  std::vector<std::string> calls;
  // Only this connection is kept. The other two are discarded, yet their listeners still run, so
  // letting go of a connection does not end it.
  platform::Connection a = event.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.AddListener([&](int v) { calls.push_back("c" + std::to_string(v)); });
  event.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "c7"}));

  calls.clear();
  a.Disconnect();
  event.Invoke(8);
  EXPECT_EQ(calls, (std::vector<std::string>{"b8", "c8"}));

  calls.clear();
  event.RemoveAllListener();
  event.Invoke(9);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(EventBusTest, EventWithoutArgumentAndStaticResetDropsListeners) {
  int calls = 0;
  EventBus::Get<bustest::OnLevelReady>().AddListener([&] { ++calls; });
  EventBus::Get<bustest::OnLevelReady>().Invoke();
  EXPECT_EQ(calls, 1);

  platform::StaticResets::RunAll();
  // The event is fetched again after the reset instead of through an old reference, because the
  // hub that held it has started over.
  EventBus::Get<bustest::OnLevelReady>().Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(EventBus::Get<bustest::OnLevelReady>().ListenerCount(), 0u);
  // A fresh hub: binding again is a first binding.
  EventBus::Hub().Bind<bustest::OnScoreChanged>();
  EXPECT_EQ(log().Count(platform::LogType::Error), 0);
}

}  // namespace
