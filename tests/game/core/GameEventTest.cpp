/*
 * Checks the typed event used for the game's static channels, first on a local GameEvent and then
 * on the channels themselves. Handlers are stored in subscription order, each under an owner, and
 * are removed by owner and method, by token, or all at once for an owner. Listeners write what
 * they receive to one shared call list, so a test can compare the exact order of calls. The later
 * tests cover lifetime: owners destroyed without unsubscribing, level reloads, and the static
 * reset that empties channels between runs.
 */
#include "game/core/GameEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/FXEvents.h"
#include "game/core/GridEvents.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/WaveEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/StaticResets.h"
#include "testkit/EngineTest.h"

using namespace game::core;

namespace {

// Global so that components and plain structs can write to it without knowing the fixture. SetUp
// clears it, or calls from an earlier test would show up in the next.
std::vector<std::string> g_calls;

// The two methods have the same signature but write different text, so the tests can tell apart
// pairs that share an owner.
struct Listener {
  std::string name;
  void OnValue(int value) { g_calls.push_back(name + ":" + std::to_string(value)); }
  void Other(int value) { g_calls.push_back(name + " other:" + std::to_string(value)); }
};

// Passed together with a method pointer of its base, to check that Subscribe and Unsubscribe
// accept an inherited method.
struct DerivedListener : Listener {};

// A level object that follows the game's rule: subscribe on creation, remove on destruction.
class LevelListener : public platform::Component {
public:
  void OnWin() { g_calls.push_back("win " + sceneObject().Name()); }
  // Does nothing; this channel is checked only through its subscriber count.
  void OnMoney(int32_t) {}

private:
  void OnCreate() override {
    LevelEvents::onLevelWin.Subscribe(this, &LevelListener::OnWin);
    LevelEvents::onUpdateMoney.Subscribe(this, &LevelListener::OnMoney);
  }
  // Repeats the owner and method pairs of OnCreate exactly, since a pair that differs in either
  // would remove nothing.
  void OnDestroy() override {
    LevelEvents::onLevelWin.Unsubscribe(this, &LevelListener::OnWin);
    LevelEvents::onUpdateMoney.Unsubscribe(this, &LevelListener::OnMoney);
  }
};

// Subscribes and never unsubscribes.
class CarelessListener : public platform::Component {
public:
  void OnWin() { g_calls.push_back("careless"); }

private:
  void OnCreate() override { LevelEvents::onLevelWin.Subscribe(this, &CarelessListener::OnWin); }
};

class GameEventTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
  GameEvent<int> event{"test"};
  Listener a{"a"}, b{"b"}, c{"c"};
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(GameEventTest, RaiseCallsPairsInSubscriptionOrderAndUnsubscribeRemovesTheLatestEqualPair) {
  event.Raise(1);  // nobody listens: nothing happens
  event.Subscribe(&a, &Listener::OnValue);
  event.Subscribe(&b, &Listener::OnValue);
  event.Subscribe(&a, &Listener::Other);
  // The same pair may be held twice, and then it is called twice, each time at its own place in
  // the order.
  event.Subscribe(&a, &Listener::OnValue);
  event.Raise(2);
  EXPECT_EQ(g_calls, (Calls{"a:2", "b:2", "a other:2", "a:2"}));

  g_calls.clear();
  // Removes the later of the two equal pairs. Had the first one gone, the next raise would give b,
  // a other, a.
  event.Unsubscribe(&a, &Listener::OnValue);
  event.Unsubscribe(&c, &Listener::OnValue);  // not subscribed: no change
  event.Unsubscribe(&b, &Listener::Other);    // same owner, other method: no change
  event.Raise(3);
  EXPECT_EQ(g_calls, (Calls{"a:3", "b:3", "a other:3"}));

  g_calls.clear();
  // Drops both pairs a still has, OnValue and Other, and leaves b.
  event.RemoveAll(&a);
  event.Raise(4);
  EXPECT_EQ(g_calls, (Calls{"b:4"}));
  // Raising with no listeners and removing pairs that were not there are both silent.
  EXPECT_TRUE(log().Messages().empty());
}

TEST_F(GameEventTest, FunctionHandlersAndInheritedMethods) {
  DerivedListener derived;
  derived.name = "d";
  event.Subscribe(&derived, &Listener::OnValue);
  // Lambdas cannot be compared, so Subscribe returns a token, and that is how they are removed one
  // at a time.
  const int token = event.Subscribe(&a, [](int v) { g_calls.push_back("fn:" + std::to_string(v)); });
  const int second = event.Subscribe(&a, [](int v) { g_calls.push_back("fn2:" + std::to_string(v)); });
  event.Raise(1);
  event.Unsubscribe(token);
  event.Raise(2);
  EXPECT_EQ(g_calls, (Calls{"d:1", "fn:1", "fn2:1", "d:2", "fn2:2"}));
  // Counts only what is held under a. The handler of derived is still subscribed but belongs to
  // another owner.
  EXPECT_EQ(event.SubscriberCount(&a), 1);
  event.Unsubscribe(&derived, &Listener::OnValue);
  event.Unsubscribe(second);
  EXPECT_FALSE(event.HasSubscribers());
}

TEST_F(GameEventTest, ARaiseCallsExactlyTheHandlersPresentWhenItBegan) {
  // Declared before the lambda, which captures it by reference: the value is known only after
  // Subscribe returns, but before the first raise.
  int token = 0;
  token = event.Subscribe(&a, [&](int v) {
    g_calls.push_back("first:" + std::to_string(v));
    // The test on 1 keeps the nested Raise(10) from entering this branch again should this handler
    // still be called.
    if (v == 1) {
      event.Subscribe(&c, &Listener::OnValue);      // waits for the next raise
      event.Unsubscribe(&b, &Listener::OnValue);    // still called by this raise
      event.Unsubscribe(token);                     // removes itself after this call
      event.Raise(10);                              // a nested raise sees the changes
    }
  });
  event.Subscribe(&b, &Listener::OnValue);
  event.Raise(1);
  // The outer raise began with first and b. While first runs, the list becomes just c, so the
  // nested raise gives c:10. The outer one then goes on to b, although b was already removed.
  EXPECT_EQ(g_calls, (Calls{"first:1", "c:10", "b:1"}));
  g_calls.clear();
  event.Raise(2);
  EXPECT_EQ(g_calls, (Calls{"c:2"}));
}

TEST_F(GameEventTest, ClearingDuringARaiseFinishesThatRaise) {
  // Clears the event from inside its own raise. The handler b was present when the raise began and
  // still gets its 5.
  event.Subscribe(&a, [&](int) { event.Clear(); });
  event.Subscribe(&b, &Listener::OnValue);
  event.Raise(5);
  EXPECT_EQ(g_calls, (Calls{"b:5"}));
  EXPECT_FALSE(event.HasSubscribers());
}

TEST_F(GameEventTest, ADestroyedOwnerThatNeverUnsubscribedIsSkippedAndDropped) {
  CarelessListener& careless = Create("careless").AddComponent<CarelessListener>();
  LevelEvents::onLevelWin.Raise();
  platform::Destroy(&careless.sceneObject());
  Step();
  LevelEvents::onLevelWin.Raise();
  // A single entry, from the raise before the object was destroyed. The second raise skips the
  // dead owner, removes its handler and logs the channel's name, so the faulty subscription can be
  // found.
  EXPECT_EQ(g_calls, (Calls{"careless"}));
  EXPECT_EQ(LevelEvents::onLevelWin.SubscriberCount(), 0);
  EXPECT_TRUE(log().Contains("LevelEvents.onLevelWin"));
}

TEST_F(GameEventTest, AfterALevelReloadEachChannelHoldsOnlyTheNewLevelsHandlers) {
  // Every load builds the level anew with two listeners, while keeper is carried over from the
  // scene before.
  platform::SceneRegistry::Register(1, "level", [](platform::Scene& level) {
    level.CreateObject("one").AddComponent<LevelListener>();
    level.CreateObject("two").AddComponent<LevelListener>();
  });
  platform::SceneObject& keeper = Create("keeper");
  keeper.AddComponent<LevelListener>();
  platform::DontDestroyOnLoad(keeper);
  for (int load = 0; load < 3; ++load) {
    engine().scenes().LoadScene("level");
    Step();
  }
  // One for keeper and two for the latest level. Without the removal in OnDestroy, three loads
  // would have left 1 + 3 * 2 = 7.
  EXPECT_EQ(LevelEvents::onLevelWin.SubscriberCount(), 3);
  EXPECT_EQ(LevelEvents::onUpdateMoney.SubscriberCount(), 3);
  LevelEvents::onLevelWin.Raise();
  // The keeper comes first because it subscribed before any level was loaded.
  EXPECT_EQ(g_calls, (Calls{"win keeper", "win one", "win two"}));
  EXPECT_EQ(log().Count(platform::LogType::Error), 0);
}

TEST_F(GameEventTest, TheStaticResetEmptiesEveryChannel) {
  // A local owner for handlers in static channels. Any handler not removed by the reset would
  // outlive it.
  Listener l{"l"};
  GridEvents::onCreateNewItem.Subscribe(&l, [](ITEM_TYPE) {});
  GridEvents::onShakeGrid.Subscribe(&l, [] {});
  LevelEvents::onLevelDefeat.Subscribe(&l, [] {});
  PlayerEvents::onAttackPlayer.Subscribe(&l, [](float) {});
  PlayerEvents::onNewBulletSkin.Subscribe(&l, [](int32_t) {});
  WaveEvents::onKillEnemy.Subscribe(&l, [](game::enemy::EnemyLifeSystem&) {});
  WaveEvents::onGetPrizeFromEnemy.Subscribe(&l, [](int32_t) {});
  FXEvents::onMergeFX.Subscribe(&l, [](platform::Vec3) {});
  platform::StaticResets::RunAll();
  EXPECT_FALSE(GridEvents::onCreateNewItem.HasSubscribers());
  EXPECT_FALSE(GridEvents::onShakeGrid.HasSubscribers());
  EXPECT_FALSE(LevelEvents::onLevelDefeat.HasSubscribers());
  EXPECT_FALSE(PlayerEvents::onAttackPlayer.HasSubscribers());
  EXPECT_FALSE(PlayerEvents::onNewBulletSkin.HasSubscribers());
  EXPECT_FALSE(WaveEvents::onKillEnemy.HasSubscribers());
  EXPECT_FALSE(WaveEvents::onGetPrizeFromEnemy.HasSubscribers());
  EXPECT_FALSE(FXEvents::onMergeFX.HasSubscribers());
}

TEST_F(GameEventTest, ChannelsCarryTheirArguments) {
  std::vector<float> values;
  // Starts with a value other than the one raised, so the check below passes only if the handler
  // ran.
  ITEM_TYPE created = ITEM_TYPE::WEAPON;
  platform::Vec3 merged{0, 0, 0};
  GridEvents::onCreateNewItem.Subscribe(&a, [&](ITEM_TYPE t) { created = t; });
  PlayerEvents::onUpdatePlayerLife.Subscribe(&a, [&](float d) { values.push_back(d); });
  FXEvents::onMergeFX.Subscribe(&a, [&](platform::Vec3 p) { merged = p; });
  GridEvents::onCreateNewItem.Raise(ITEM_TYPE::MAGAZINE);
  PlayerEvents::onUpdatePlayerLife.Raise(2.5f);
  FXEvents::onMergeFX.Raise({1, 2, 3});
  PlayerEvents::onNewBulletSkin.Raise(4);  // nothing listens in the game: no effect
  EXPECT_EQ(created, ITEM_TYPE::MAGAZINE);
  EXPECT_EQ(values, (std::vector<float>{2.5f}));
  EXPECT_EQ(merged, platform::Vec3(1, 2, 3));
  EXPECT_TRUE(log().Messages().empty());
}
