#include "platform/base/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "allockit/AllocationCounter.h"
#include "platform/base/Log.h"

using platform::Connection;
using platform::ScopedConnection;
using platform::Signal;
using platform::SignalPolicy;

namespace {

using Calls = std::vector<std::string>;

// An owner with the engine object's shape (Id() and a static IsAlive), alive until killed.
struct FakeObject {
  struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
  };
  static inline std::vector<bool> alive;
  Handle id;
  FakeObject() : id{static_cast<uint32_t>(alive.size()), 7} { alive.push_back(true); }
  Handle Id() const { return id; }
  static bool IsAlive(Handle h) { return h.generation == 7 && h.index < alive.size() && alive[h.index]; }
  void Kill() { alive[id.index] = false; }
};

// The three rules for a handler removed, or added, while a raise runs: one script, one expected
// outcome per policy. "a" removes "b" and itself, adds "late", and raises again once.
struct ChangeCase {
  SignalPolicy policy;
  Calls firstRaise;
  Calls secondRaise;
};

class SignalPolicyTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(SignalPolicyTest, HandlersChangedDuringARaiseFollowThePolicy) {
  Signal<int> signal{GetParam().policy};
  Calls calls;
  Connection a, b;
  bool nested = false;
  a = signal.Subscribe([&](int v) {
    calls.push_back("a" + std::to_string(v));
    b.Disconnect();
    a.Disconnect();
    signal.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    if (!nested) {
      nested = true;
      signal.Raise(v * 10);
    }
  });
  b = signal.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  signal.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });

  signal.Raise(1);
  EXPECT_EQ(calls, GetParam().firstRaise);
  calls.clear();
  signal.Raise(2);
  EXPECT_EQ(calls, GetParam().secondRaise);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, SignalPolicyTest,
    testing::Values(
        // Removed: not called after its removal. The nested raise sees the changes.
        ChangeCase{SignalPolicy::SkipRemoved, {"a1", "c10", "late10", "c1"}, {"c2", "late2"}},
        // Present when the raise began: called by that raise, even after its removal.
        ChangeCase{SignalPolicy::CallPresent, {"a1", "c10", "late10", "b1", "c1"}, {"c2", "late2"}},
        // Once: every handler present is taken by the raise; the nested raise takes the late one,
        // and nothing is left for the next raise.
        ChangeCase{SignalPolicy::Once, {"a1", "late10", "b1", "c1"}, {}}),
    [](const testing::TestParamInfo<ChangeCase>& info) {
      switch (info.param.policy) {
        case SignalPolicy::SkipRemoved: return std::string("SkipRemoved");
        case SignalPolicy::CallPresent: return std::string("CallPresent");
        case SignalPolicy::Once: return std::string("Once");
      }
      return std::string("Unknown");
    });

TEST(SignalTest, ConnectionsNameOneSubscriptionAndScopedOnesEndIt) {
  Signal<> signal;
  int calls = 0;
  Connection plain = signal.Subscribe([&] { ++calls; });
  {
    ScopedConnection scoped = signal.Subscribe([&] { calls += 10; });
    EXPECT_TRUE(scoped.IsConnected());
    signal.Raise();
  }
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(signal.SubscriberCount(), 1u);

  // Move keeps one subscription; reassignment ends the one held before.
  ScopedConnection first = signal.Subscribe([&] { calls += 100; });
  ScopedConnection moved = std::move(first);
  EXPECT_FALSE(first.IsConnected());
  moved = signal.Subscribe([&] { calls += 1000; });
  EXPECT_EQ(signal.SubscriberCount(), 2u);
  calls = 0;
  signal.Raise();
  EXPECT_EQ(calls, 1001);

  // Released, it no longer ends the subscription; disconnecting twice is harmless.
  Connection released = moved.Release();
  moved.Reset();
  EXPECT_TRUE(released.IsConnected());
  released.Disconnect();
  released.Disconnect();
  plain.Disconnect();
  EXPECT_FALSE(signal.HasSubscribers());
  EXPECT_FALSE(signal.Subscribe(nullptr).IsConnected()) << "an empty handler subscribes nothing";
}

TEST(SignalTest, ASignalGoneBeforeItsConnectionsLeavesThemHarmless) {
  std::optional<Signal<>> signal{std::in_place};
  ScopedConnection scoped = signal->Subscribe([] {});
  Connection plain = signal->Subscribe([] {});
  signal.reset();
  EXPECT_FALSE(scoped.IsConnected());
  plain.Disconnect();
  scoped.Reset();  // and again at destruction: neither touches the dead signal
}

TEST(SignalTest, AHandlerMayDestroyTheSignalItIsCalledBy) {
  auto signal = std::make_unique<Signal<int>>();
  int calls = 0;
  signal->Subscribe([&](int) {
    ++calls;
    signal.reset();
  });
  signal->Subscribe([&](int) { ++calls; });
  signal->Raise(1);
  EXPECT_EQ(calls, 1) << "the raise stops with the signal";
  EXPECT_EQ(signal, nullptr);
}

TEST(SignalTest, MovedSignalsTakeTheirSubscriptionsAlong) {
  Signal<> from;
  int calls = 0;
  ScopedConnection connection = from.Subscribe([&] { ++calls; });
  Signal<> to = std::move(from);
  to.Raise();
  EXPECT_EQ(calls, 1);
  connection.Reset();
  EXPECT_FALSE(to.HasSubscribers());
}

TEST(SignalTest, OwnersAreCountedRemovedAndSkippedOnceDead) {
  Signal<int> signal{"TestSignal", SignalPolicy::CallPresent};
  FakeObject live, dead;
  int plainOwner = 0;
  Calls calls;
  struct Target {
    Calls* calls;
    void On(int v) { calls->push_back("method" + std::to_string(v)); }
  } target{&calls};
  signal.Subscribe(&live, [&](int v) { calls.push_back("live" + std::to_string(v)); });
  signal.Subscribe(&dead, [&](int v) { calls.push_back("dead" + std::to_string(v)); });
  signal.Subscribe(&plainOwner, [&](int v) { calls.push_back("plain" + std::to_string(v)); });
  signal.Subscribe(&target, &Target::On);
  EXPECT_EQ(signal.SubscriberCount(&live), 1u);

  dead.Kill();
  platform::Log::SetStderrSink(false);
  platform::LogCapture log;
  signal.Raise(1);
  platform::Log::SetStderrSink(true);
  EXPECT_EQ(calls, (Calls{"live1", "plain1", "method1"}));
  EXPECT_TRUE(log.Contains("TestSignal: dropped handlers of a destroyed object"));
  EXPECT_EQ(signal.SubscriberCount(), 3u) << "the dead owner's handler is dropped";

  signal.RemoveAll(&plainOwner);
  signal.RemoveAll(&target);
  calls.clear();
  signal.Raise(2);
  EXPECT_EQ(calls, (Calls{"live2"}));
}

TEST(SignalTest, ARaiseAllocatesNothing) {
  Signal<int> skip;
  Signal<int> present{SignalPolicy::CallPresent};
  int sum = 0;
  for (int i = 0; i < 8; ++i) {
    skip.Subscribe([&](int v) { sum += v; });
    present.Subscribe([&](int v) { sum += v; });
  }
  testkit::AllocationCounter counter;
  for (int i = 0; i < 100; ++i) {
    skip.Raise(1);
    present.Raise(1);
  }
  EXPECT_EQ(counter.Stop(), 0);
  EXPECT_EQ(sum, 1600);
}

}  // namespace
