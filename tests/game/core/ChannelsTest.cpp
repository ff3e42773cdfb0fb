/*
 * Checks the signals that the game's event channels are made of, first on a private one and then
 * on the static channels themselves. Handlers write short strings into the shared g_calls, so a
 * test can compare both which handlers ran and in what order. The static channels outlive any
 * level, so a listener has to drop its connections when it is destroyed; the component tests cover
 * one that does and one that does not. A raise works on the handlers it found at its start, and
 * changes made meanwhile count from the next one.
 */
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

std::vector<std::string> g_calls;

struct Listener {
  std::string name;
  void OnValue(int value) { g_calls.push_back(name + ":" + std::to_string(value)); }
  void Other(int value) { g_calls.push_back(name + " other:" + std::to_string(value)); }
};

struct DerivedListener : Listener {};

// A level object that follows the game's rule: subscribe on creation, remove on destruction.
class LevelListener : public platform::Component {
public:
  void OnWin() { g_calls.push_back("win " + sceneObject().Name()); }
  // Left empty, because the tests count this subscription but never raise the channel.
  void OnMoney(int32_t) {}

private:
  void OnCreate() override {
    _win = LevelEvents::onLevelWin.Subscribe(this, &LevelListener::OnWin);
    _money = LevelEvents::onUpdateMoney.Subscribe(this, &LevelListener::OnMoney);
  }
  void OnDestroy() override {
    _win.Reset();
    _money.Reset();
  }
  platform::ScopedConnection _win, _money;
};

// Subscribes and never unsubscribes.
class CarelessListener : public platform::Component {
public:
  void OnWin() { g_calls.push_back("careless"); }

private:
  // The returned connection is thrown away, and the subscription stays in the channel regardless.
  void OnCreate() override { LevelEvents::onLevelWin.Subscribe(this, &CarelessListener::OnWin); }
};

class ChannelsTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
  platform::Signal<int> event{"test", platform::SignalPolicy::CallPresent};  // as the channels are
  Listener a{"a"}, b{"b"}, c{"c"};
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(ChannelsTest, HandlersRunInSubscriptionOrderAndEachConnectionRemovesExactlyItsOwn) {
  event.Raise(1);  // nobody listens: nothing happens
  DerivedListener derived;
  derived.name = "d";
  event.Subscribe(&a, &Listener::OnValue);
  platform::Connection second = event.Subscribe(&a, &Listener::OnValue);  // the same pair twice: called twice
  event.Subscribe(&b, &Listener::OnValue);
  event.Subscribe(&derived, &Listener::Other);
  platform::ScopedConnection function = event.Subscribe(&a, [](int v) { g_calls.push_back("fn:" + std::to_string(v)); });
  event.Raise(2);
  EXPECT_EQ(g_calls, (Calls{"a:2", "a:2", "b:2", "d other:2", "fn:2"}));

  g_calls.clear();
  // Removes one of the two identical pairs and leaves the other, so a's OnValue is called once
  // from here on.
  second.Disconnect();
  function.Reset();
  event.Raise(3);
  EXPECT_EQ(g_calls, (Calls{"a:3", "b:3", "d other:3"}));
  EXPECT_EQ(event.SubscriberCount(&a), 1u);

  g_calls.clear();
  event.RemoveAll(&a);
  event.Raise(4);
  EXPECT_EQ(g_calls, (Calls{"b:4", "d other:4"}));
  EXPECT_TRUE(log().Messages().empty());
}

TEST_F(ChannelsTest, ARaiseCallsExactlyTheHandlersPresentWhenItBegan) {
  platform::Connection self, bConnection;
  // self and bConnection are captured by reference because they get their values after this
  // handler is built, when Subscribe returns.
  self = event.Subscribe(&a, [&](int v) {
    g_calls.push_back("first:" + std::to_string(v));
    if (v == 1) {
      event.Subscribe(&c, &Listener::OnValue);  // waits for the next raise
      bConnection.Disconnect();                 // still called by this raise
      self.Disconnect();                        // removes itself after this call
      event.Raise(10);                          // a nested raise sees the changes
    }
  });
  bConnection = event.Subscribe(&b, &Listener::OnValue);
  event.Raise(1);
  // The nested raise runs in the middle of the outer one: by then both first and b are
  // disconnected and c has joined, so it calls c alone with 10. The outer raise then goes on to b,
  // which it held from its start. The later raise finds c as the one handler left.
  EXPECT_EQ(g_calls, (Calls{"first:1", "c:10", "b:1"}));
  g_calls.clear();
  event.Raise(2);
  EXPECT_EQ(g_calls, (Calls{"c:2"}));
}

TEST_F(ChannelsTest, ClearingDuringARaiseFinishesThatRaise) {
  event.Subscribe(&a, [&](int) { event.Clear(); });
  event.Subscribe(&b, &Listener::OnValue);
  event.Raise(5);
  // Clear ran in the first handler, yet b, still ahead in the same raise, got its call.
  EXPECT_EQ(g_calls, (Calls{"b:5"}));
  EXPECT_FALSE(event.HasSubscribers());
}

TEST_F(ChannelsTest, ADestroyedOwnerThatNeverUnsubscribedIsSkippedAndDropped) {
  CarelessListener& careless = Create("careless").AddComponent<CarelessListener>();
  LevelEvents::onLevelWin.Raise();
  platform::Destroy(&careless.sceneObject());
  Step();
  // This raise meets the handler of the destroyed owner: it is not called, its entry is removed,
  // and the log names the channel.
  LevelEvents::onLevelWin.Raise();
  EXPECT_EQ(g_calls, (Calls{"careless"}));
  EXPECT_EQ(LevelEvents::onLevelWin.SubscriberCount(), 0u);
  EXPECT_TRUE(log().Contains("LevelEvents.onLevelWin"));
}

TEST_F(ChannelsTest, AfterALevelReloadEachChannelHoldsOnlyTheNewLevelsHandlers) {
  platform::SceneRegistry::Register(1, "level", [](platform::Scene& level) {
    level.CreateObject("one").AddComponent<LevelListener>();
    level.CreateObject("two").AddComponent<LevelListener>();
  });
  platform::SceneObject& keeper = Create("keeper");
  // Subscribes before any level is loaded and survives the loads, so it stays first in the call
  // order, ahead of the level's two objects.
  keeper.AddComponent<LevelListener>();
  platform::DontDestroyOnLoad(keeper);
  for (int load = 0; load < 3; ++load) {
    engine().scenes().LoadScene("level");
    Step();
  }
  // The keeper plus the two objects of the last load. Had the earlier levels kept their
  // connections, three loads would leave 1 + 3 * 2 = 7.
  EXPECT_EQ(LevelEvents::onLevelWin.SubscriberCount(), 3u);
  EXPECT_EQ(LevelEvents::onUpdateMoney.SubscriberCount(), 3u);
  LevelEvents::onLevelWin.Raise();
  EXPECT_EQ(g_calls, (Calls{"win keeper", "win one", "win two"}));
  EXPECT_EQ(log().Count(platform::LogType::Error), 0);
}

TEST_F(ChannelsTest, TheStaticResetEmptiesEveryChannel) {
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
  // One pass of the registered resets must reach all four groups of channels, since static
  // handlers would otherwise carry over into whatever runs next.
  EXPECT_FALSE(GridEvents::onCreateNewItem.HasSubscribers());
  EXPECT_FALSE(GridEvents::onShakeGrid.HasSubscribers());
  EXPECT_FALSE(LevelEvents::onLevelDefeat.HasSubscribers());
  EXPECT_FALSE(PlayerEvents::onAttackPlayer.HasSubscribers());
  EXPECT_FALSE(PlayerEvents::onNewBulletSkin.HasSubscribers());
  EXPECT_FALSE(WaveEvents::onKillEnemy.HasSubscribers());
  EXPECT_FALSE(WaveEvents::onGetPrizeFromEnemy.HasSubscribers());
  EXPECT_FALSE(FXEvents::onMergeFX.HasSubscribers());
}

TEST_F(ChannelsTest, ChannelsCarryTheirArguments) {
  std::vector<float> values;
  // Starts at a value other than the one raised, so a handler that never ran would be noticed.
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
