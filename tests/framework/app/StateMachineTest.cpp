/*
 * Checks a component state machine: how it collects its states, switches between them and forwards
 * frame calls to the current one. States are components on the same object as the machine and are
 * added before it, because the machine gathers them when it is created. Each state writes its
 * initialize, start and end hooks to one shared trace, which lets a test compare the exact order
 * of calls across states, while per-frame hooks only raise counters. The last test covers a
 * separate updater object that relays the engine's frame phases as events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/SingletonBootstrap.h"
#include "framework/app/StateMachine.h"
#include "framework/app/StateMachineUpdater.h"
#include "testkit/EngineTest.h"

namespace {

using framework::app::State;
using framework::app::StateMachineComponent;

// Kept at file scope because the states write to it from their own hooks, without access to the
// fixture. It outlives a single test, so SetUp clears it.
std::vector<std::string> g_trace;

class Machine : public StateMachineComponent<Machine> {};

class TracedState : public State<Machine> {
public:
  explicit TracedState(std::string name) : _name(std::move(name)) {}
  const std::string& StateName() const { return _name; }
  // Stays null until the machine initializes the state, so it shows both that the hook ran and
  // which machine was passed.
  Machine* initializedWith = nullptr;
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;

private:
  void InitializeState(Machine& machine) override {
    initializedWith = &machine;
    g_trace.push_back(_name + ".Initialize");
  }
  // The suffix records the Activate flag at the moment of the hook. The flag is already set when a
  // state starts and already cleared when it ends, giving "Walk.Start(active)" but plain
  // "Walk.End".
  void StartState() override { g_trace.push_back(_name + ".Start" + (Activate() ? "(active)" : "")); }
  void EndState() override { g_trace.push_back(_name + ".End" + (Activate() ? "(active)" : "")); }
  void UpdateState() override { ++updates; }
  void FixedUpdateState() override { ++fixedUpdates; }
  void LateUpdateState() override { ++lateUpdates; }
  std::string _name;
};

class Walk : public TracedState {
public:
  Walk() : TracedState("Walk") {}
};
class Idle : public TracedState {
public:
  Idle() : TracedState("Idle") {}
};
// Inherits the name "Idle" as well, so its trace entries look the same as those of Idle. Tests
// tell the two apart by address.
class DeepIdle : public Idle {};

class StateMachineTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_trace.clear();
  }
};

TEST_F(StateMachineTest, CollectsTheStatesOfItsObjectInComponentOrderWhenCreated) {
  auto& object = Create("Zombie");
  auto& deep = object.AddComponent<DeepIdle>();  // a subtype of Idle, listed first
  auto& walk = object.AddComponent<Walk>();
  auto& idle = object.AddComponent<Idle>();
  // Added last so that all three states are already on the object when the machine collects them.
  auto& machine = object.AddComponent<Machine>();

  ASSERT_EQ(machine.States().size(), 3u);
  EXPECT_EQ(machine.States()[0].Get(), &deep);
  EXPECT_EQ(machine.States()[1].Get(), &walk);
  EXPECT_EQ(machine.States()[2].Get(), &idle);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"Idle.Initialize", "Walk.Initialize", "Idle.Initialize"}));
  EXPECT_EQ(walk.Context(), &machine);
  EXPECT_EQ(walk.initializedWith, &machine);
  EXPECT_EQ(machine.State(), nullptr);

  // Lookups by type match the exact type only.
  EXPECT_EQ(machine.GetState<Idle>(), &idle);
  EXPECT_EQ(machine.GetState<DeepIdle>(), &deep);
  machine.SwitchToState<Idle>();
  EXPECT_EQ(machine.State(), &idle);
}

TEST_F(StateMachineTest, SwitchingEndsTheOldStateBeforeStartingTheNewOne) {
  auto& object = Create("Zombie");
  auto& walk = object.AddComponent<Walk>();
  auto& idle = object.AddComponent<Idle>();
  auto& machine = object.AddComponent<Machine>();
  // Creating the machine has already traced two Initialize entries; dropping them leaves just the
  // switches to compare.
  g_trace.clear();

  machine.SwitchToState<Walk>();
  EXPECT_TRUE(walk.Activate());
  machine.SwitchToState(&idle);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"Walk.Start(active)", "Walk.End", "Idle.Start(active)"}));
  EXPECT_FALSE(walk.Activate());
  EXPECT_TRUE(idle.Activate());

  // Switching to the current state does not restart it.
  g_trace.clear();
  machine.SwitchToState(&idle);
  // EnableState on a state that is already current must be as silent as SwitchToState: no End and
  // no second Start.
  idle.EnableState();
  EXPECT_TRUE(g_trace.empty());

  // An unknown type changes nothing.
  struct Unlisted : TracedState {
    Unlisted() : TracedState("Unlisted") {}
  };
  machine.SwitchToState<Unlisted>();
  EXPECT_EQ(machine.GetState<Unlisted>(), nullptr);
  EXPECT_EQ(machine.State(), &idle);

  // Switching to none ends the current state and starts nothing.
  idle.DisableState();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"Idle.End"}));
  EXPECT_EQ(machine.State(), nullptr);
  EXPECT_FALSE(idle.Activate());

  walk.EnableState();
  EXPECT_EQ(machine.State(), &walk);
}

TEST_F(StateMachineTest, OnlyTheCurrentStateGetsTheFrameCalls) {
  SetFrameRate(50);  // one physics step per frame
  auto& object = Create("Zombie");
  auto& walk = object.AddComponent<Walk>();
  auto& idle = object.AddComponent<Idle>();
  auto& machine = object.AddComponent<Machine>();

  // These two frames must pass without a current state to call. They also leave walk's counters at
  // 0, so the counts below cover the three later frames alone.
  Step(2);  // no state: nothing to forward
  machine.SwitchToState(&walk);
  Step(3);
  EXPECT_EQ(walk.updates, 3);
  EXPECT_EQ(walk.fixedUpdates, 3);
  EXPECT_EQ(walk.lateUpdates, 3);
  EXPECT_EQ(idle.updates + idle.fixedUpdates + idle.lateUpdates, 0);

  // A removed state leaves the list but stays current.
  machine.RemoveState(walk);
  EXPECT_EQ(machine.GetState<Walk>(), nullptr);
  EXPECT_EQ(machine.States().size(), 1u);
  Step();
  EXPECT_EQ(walk.updates, 4);
}

TEST_F(StateMachineTest, UpdaterIsMadeBeforeTheFirstSceneAndRelaysTheFrame) {
  // Stands in for engine start-up here: the updater must exist after this call, on an object in
  // the persistent scene.
  framework::app::SingletonBootstrap::BeforeFirstScene();
  auto* updater = framework::app::StateMachineUpdater::Instance();
  ASSERT_NE(updater, nullptr);
  EXPECT_EQ(updater->sceneObject().Name(), "framework::app::StateMachineUpdater");
  EXPECT_TRUE(updater->sceneObject().GetScene()->IsPersistent());

  SetFrameRate(50);
  std::vector<std::string> calls;
  updater->OnUpdate.Subscribe([&] { calls.push_back("update"); });
  updater->OnFixedUpdate.Subscribe([&] { calls.push_back("fixed"); });
  updater->OnLateUpdate.Subscribe([&] { calls.push_back("late"); });
  Step();
  // The fixed step comes before the update within a frame. At 50 frames per second each phase
  // appears exactly once.
  EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "late"}));
}

}  // namespace
