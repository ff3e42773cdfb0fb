#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

std::vector<std::string> g_calls;

// Updates are counted and not listed, so the list holds only the hooks that mark a change of state
// and can be compared whole.
class Recorder : public Component {
public:
  explicit Recorder(std::string tag = "r") : _tag(std::move(tag)) {}
  std::string _tag;
  int updates = 0;
  int fixedUpdates = 0;

private:
  void Add(const char* hook) { g_calls.push_back(_tag + "." + hook); }
  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void OnStart() override { Add("start"); }
  void OnUpdate() override { ++updates; }
  void OnFixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }
};

// Lower values are created first. Recorder declares no priority of its own, and the test shows
// that it comes after both of these.
class Early : public Recorder {
public:
  static constexpr int CreationPriority = -1000;
  using Recorder::Recorder;
};
class Earliest : public Recorder {
public:
  static constexpr int CreationPriority = -1100;
  using Recorder::Recorder;
};

class LifecycleTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
};

}  // namespace

TEST_F(LifecycleTest, ComponentOnLiveObjectIsCreatedAndEnabledAtOnceAndStartsBeforeItsFirstUpdate) {
  auto& r = Create("a").AddComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable"}));
  Step();
  EXPECT_EQ(g_calls.back(), "a.start");
  EXPECT_EQ(r.updates, 1);
  // Three frames have now run, and the start hook still counts once.
  Step(2);
  EXPECT_EQ(r.updates, 3);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.start"), 1);
}

TEST_F(LifecycleTest, CreationPrioritiesOrderOneInstantiation) {
  // Added in the order plain, early, earliest, and created in reverse. The priorities rank the
  // whole tree, so the child's component comes before the root's plain one, and each component is
  // enabled before the next is created.
  ObjectTemplates::Register("T", [](SceneObject& root) {
    root.AddComponent<Recorder>("plain");
    root.CreateChild("child").AddComponent<Early>("early");
    root.AddComponent<Earliest>("earliest");
  });
  ObjectTemplates::Instantiate("T");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"earliest.create", "earliest.enable", "early.create", "early.enable",
                                               "plain.create", "plain.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivationOnly) {
  SceneObject& o = Create("o");
  // Has to come before the component is added, since on an active object the create hook would
  // already have run.
  o.SetActive(false);
  o.AddComponent<Recorder>("o");
  Step();
  EXPECT_TRUE(g_calls.empty());
  o.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"o.create", "o.enable"}));
  // Creation happens once in a lifetime; later switches bring only disable and enable.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"o.create", "o.enable", "o.disable", "o.enable"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsTheParent) {
  SceneObject& parent = Create("p");
  auto& child = parent.CreateChild("c").AddComponent<Recorder>("c");
  // ActiveSelf is the object's own switch and stays on, while ActiveInHierarchy also asks the
  // parents.
  parent.SetActive(false);
  EXPECT_FALSE(child.IsActiveAndEnabled());
  EXPECT_FALSE(child.sceneObject().ActiveInHierarchy());
  EXPECT_TRUE(child.sceneObject().ActiveSelf());
  parent.SetActive(true);
  EXPECT_TRUE(child.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndNoStartUntilEnabled) {
  auto& r = Create("a").AddComponent<Recorder>("a");
  // Switched off before any frame has run, so the start hook is still owed. It stays owed over the
  // three frames, and updates begin with the first frame after enabling.
  r.SetEnabled(false);
  Step(3);
  EXPECT_EQ(r.updates, 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.start"), 0);
  r.SetEnabled(true);
  Step();
  EXPECT_EQ(r.updates, 1);
}

// A pass over the update hooks sees the switches its own hooks make: a component switched off
// further on is not updated, one switched on further on is, one switched on behind the pass waits
// for the next frame, and one destroyed is never visited again; across many components, and
// after the registry has closed the holes of destroyed ones.
class Switcher : public Component {
public:
  std::vector<std::pair<Component*, bool>> switches;  // made in the next update, then cleared
  Component* destroy = nullptr;

private:
  void OnUpdate() override {
    for (auto [c, on] : switches) c->SetEnabled(on);
    // Each request is carried out once; without the clearing, the same switches would be made
    // again in the next frame.
    switches.clear();
    if (destroy) Destroy(destroy);
    // The component is gone after this frame, so the pointer must not be used a second time.
    destroy = nullptr;
  }
};

TEST_F(LifecycleTest, AnUpdatePassSeesTheSwitchesItsHooksMake) {
  std::vector<Recorder*> r;
  Switcher* front = nullptr;
  Switcher* back = nullptr;
  // On objects 0 and 150 the switcher is added before the recorder. The front one therefore runs
  // ahead of every recorder, and the back one after r0 to r149 but before r150.
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = Create(("o" + std::to_string(i)).c_str());
    if (i == 0) front = &o.AddComponent<Switcher>();
    if (i == 150) back = &o.AddComponent<Switcher>();
    r.push_back(&o.AddComponent<Recorder>("r" + std::to_string(i)));
  }
  Step();
  // These three start switched off, so that the pass under test has something to switch on.
  r[70]->SetEnabled(false);
  r[20]->SetEnabled(false);
  r[2]->SetEnabled(false);
  Step();
  auto updates = [&] {
    std::vector<int> u;
    for (Recorder* x : r) u.push_back(x->updates);
    return u;
  };
  std::vector<int> before = updates();
  // All of these lie ahead of the front switcher, so each switch must already count in this very
  // pass.
  front->switches = {{r[100], false}, {r[70], true}, {r[63], false}, {r[64], true}, {r[1], false}, {r[2], true}};
  // Seen from slot 150, r20 has been passed and r199 is still to come, so the first takes effect
  // in the next frame and the second in this one.
  back->switches = {{r[20], true}, {r[199], false}};
  Step();
  std::vector<int> after = updates();
  EXPECT_EQ(after[100], before[100]);      // switched off ahead of the pass
  EXPECT_EQ(after[70], before[70] + 1);    // switched on ahead of the pass
  EXPECT_EQ(after[63], before[63]);        // the last of one word of slots...
  EXPECT_EQ(after[64], before[64] + 1);    // ...and the first of the next
  EXPECT_EQ(after[1], before[1]);          // close behind the switcher too
  EXPECT_EQ(after[2], before[2] + 1);
  EXPECT_EQ(after[20], before[20]);        // switched on behind the pass: next frame
  EXPECT_EQ(after[199], before[199]);
  // A neighbour that no switch touches is updated as usual.
  EXPECT_EQ(after[150], before[150] + 1);
  Step();
  EXPECT_EQ(r[20]->updates, after[20] + 1);

  // Destroyed ones leave holes, closed at the end of the frame; the rest keep their order.
  front->destroy = r[5];
  Destroy(&r[6]->sceneObject());
  Step();
  std::vector<Recorder*> kept;
  for (size_t i = 0; i < r.size(); ++i)
    if (i != 5 && i != 6) kept.push_back(r[i]);
  before.clear();
  // The counts are taken after the destroying frame. Two more frames must then add exactly 2 to
  // the enabled ones and nothing to r1, r63, r100 and r199, which were left switched off.
  for (Recorder* x : kept) before.push_back(x->updates);
  Step(2);
  for (size_t i = 0; i < kept.size(); ++i) {
    const bool enabled = kept[i]->Enabled();
    EXPECT_EQ(kept[i]->updates, before[i] + (enabled ? 2 : 0)) << kept[i]->_tag;
  }
}

// Sleeps in its late update once told to; updates keep coming either way.
class Sleeper : public Component {
public:
  int updates = 0;
  int lateUpdates = 0;
  bool sleepNext = false;
  // Touches the late update only, so the update counter goes on and serves as the comparison.
  void Sleep(bool asleep) { SetFrameHookAsleep(FrameHook::LateUpdate, asleep); }

private:
  void OnUpdate() override { ++updates; }
  void OnLateUpdate() override {
    ++lateUpdates;
    // Called from within the hook it puts to sleep, so the running call still counts and the next
    // frame is the first without one.
    if (sleepNext) Sleep(true);
    sleepNext = false;
  }
};

// Wakes a sleeper from its own update or late update.
class Waker : public Component {
public:
  Sleeper* sleeper = nullptr;
  bool inLate = false;
  bool wake = false;

private:
  void OnUpdate() override {
    if (wake && !inLate) sleeper->Sleep(false);
  }
  void OnLateUpdate() override {
    if (wake && inLate) sleeper->Sleep(false);
    // Cleared here in both modes: the late update follows the update of the same frame, so the
    // request has been acted on by now either way.
    wake = false;
  }
};

TEST_F(LifecycleTest, AFrameHookPutToSleepIsPassedOverUntilWoken) {
  // Many objects, so the frame's eight-at-once pass over idle slots sees sleepers too.
  std::vector<Sleeper*> sleepers;
  for (int i = 0; i < 20; ++i) sleepers.push_back(&Create(("s" + std::to_string(i)).c_str()).AddComponent<Sleeper>());
  Step();
  for (Sleeper* s : sleepers) s->sleepNext = true;
  Step();
  Step(3);
  for (Sleeper* s : sleepers) {
    // One late update in the first frame and one in the frame that put it to sleep make 2. The
    // updates ran in all five frames.
    EXPECT_EQ(s->lateUpdates, 2) << "asleep after the call that put it to sleep";
    EXPECT_EQ(s->updates, 5) << "the other hooks run on";
  }

  // Woken by a component created later: in an update, the late update of the same frame
  // calls it; in a late update, the next frame's does (the sleeper's slot was passed already).
  Waker& waker = Create("w").AddComponent<Waker>();
  waker.sleeper = sleepers[3];
  // A frame with no wake request, after which the sleeper's count is still 2.
  Step();
  waker.wake = true;
  Step();
  EXPECT_EQ(sleepers[3]->lateUpdates, 3) << "woken in an update";
  // Back to sleep for the second case: this frame's call brings the count to 4 and is the last
  // until it is woken again.
  sleepers[3]->sleepNext = true;
  Step();
  EXPECT_EQ(sleepers[3]->lateUpdates, 4);
  waker.wake = true;
  waker.inLate = true;
  Step();
  EXPECT_EQ(sleepers[3]->lateUpdates, 4) << "woken after its slot was passed";
  Step();
  EXPECT_EQ(sleepers[3]->lateUpdates, 5);
  EXPECT_EQ(sleepers[4]->lateUpdates, 2) << "the others sleep on";

  // Asleep across disabling and enabling; put to sleep before it is created, it never runs.
  sleepers[5]->SetEnabled(false);
  sleepers[5]->SetEnabled(true);
  SceneObject& inactive = Create("inactive");
  inactive.SetActive(false);
  Sleeper& early = inactive.AddComponent<Sleeper>();
  // The object is inactive and its component not yet created, so the sleep set here has to last
  // through creation and enabling.
  early.Sleep(true);
  inactive.SetActive(true);
  Step(2);
  EXPECT_EQ(sleepers[5]->lateUpdates, 2);
  EXPECT_EQ(early.lateUpdates, 0);
  EXPECT_EQ(early.updates, 2);
  // Waking it brings the late updates after all, so the earlier sleep held the hook back and did
  // not remove it.
  early.Sleep(false);
  Step();
  EXPECT_EQ(early.lateUpdates, 1);
}

// Numbered components that log every frame hook they get, so that the order of a pass can be
// read after some of them are gone.
struct PassLog {
  std::vector<int> updates, fixedUpdates, lateUpdates, starts;
  void Clear() { *this = {}; }
};
PassLog g_passes;

class Numbered : public Component {
public:
  explicit Numbered(int n) : _n(n) {}

private:
  void OnStart() override { g_passes.starts.push_back(_n); }
  void OnUpdate() override { g_passes.updates.push_back(_n); }
  void OnFixedUpdate() override { g_passes.fixedUpdates.push_back(_n); }
  void OnLateUpdate() override { g_passes.lateUpdates.push_back(_n); }
  int _n;
};

// Every pass goes in creation order, over thousands of slots, while many of them are emptied by
// destruction and closed up again, and with the new ones after.
TEST_F(LifecycleTest, EveryPassKeepsCreationOrderWhileHolesOpenAndClose) {
  SetFrameRate(50);  // one physics step a frame
  g_passes.Clear();
  std::vector<SceneObject*> objects;
  std::vector<int> live;
  for (int i = 0; i < 4300; ++i) {
    objects.push_back(&Create("n"));
    objects.back()->AddComponent<Numbered>(i);
    live.push_back(i);
  }
  Step();
  EXPECT_EQ(g_passes.starts, live);
  auto expectPasses = [&](const std::vector<int>& order, const char* when) {
    g_passes.Clear();
    Step();
    EXPECT_EQ(g_passes.updates, order) << when;
    EXPECT_EQ(g_passes.fixedUpdates, order) << when;
    EXPECT_EQ(g_passes.lateUpdates, order) << when;
    EXPECT_TRUE(g_passes.starts.empty()) << when;
  };
  expectPasses(live, "all of them");

  // A few holes stay open a while; many are closed at the end of the frame that made them.
  // Both times the passes skip what is gone and keep the order of the rest.
  for (int round = 0; round < 2; ++round) {
    std::vector<int> kept;
    for (int i : live) {
      const bool goes = round == 0 ? (i == 3 || i == 4095) : (i % 3 == 0 || i < 70);
      if (goes) Destroy(objects[static_cast<size_t>(i)]);
      else kept.push_back(i);
    }
    live = kept;
    Step();
    expectPasses(live, round == 0 ? "two holes" : "many holes");
  }

  // New ones come after the rest, and start once.
  for (int i = 4300; i < 4310; ++i) {
    objects.push_back(&Create("n"));
    objects.back()->AddComponent<Numbered>(i);
    live.push_back(i);
  }
  g_passes.Clear();
  Step();
  EXPECT_EQ(g_passes.starts, (std::vector<int>{4300, 4301, 4302, 4303, 4304, 4305, 4306, 4307, 4308, 4309}));
  expectPasses(live, "with new ones");
}

// The start pass sees the enables its own OnStart calls make: one enabled further on starts in
// the same pass, one behind it or created by it in the next.
TEST_F(LifecycleTest, AStartPassSeesTheEnablesItsStartsMake) {
  struct Starter : Component {
    Recorder* behind = nullptr;
    Recorder* ahead = nullptr;
    void OnStart() override {
      g_calls.push_back("s.start");
      behind->SetEnabled(true);
      ahead->SetEnabled(true);
      sceneObject().AddComponent<Recorder>("new");
    }
  };
  Recorder& behind = Create("behind").AddComponent<Recorder>("behind");
  Starter& starter = Create("starter").AddComponent<Starter>();
  Recorder& ahead = Create("ahead").AddComponent<Recorder>("ahead");
  behind.SetEnabled(false);
  ahead.SetEnabled(false);
  starter.behind = &behind;
  starter.ahead = &ahead;
  g_calls.clear();
  Step();  // no physics step at 60 frames per second: one start pass, before the updates
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s.start", "behind.enable", "ahead.enable", "new.create", "new.enable",
                                               "ahead.start"}));
  EXPECT_EQ(ahead.updates, 1);
  EXPECT_EQ(behind.updates, 0);
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"behind.start", "new.start"}));
  EXPECT_EQ(behind.updates, 1);
}

// A scene loaded by an update hook takes the old scene's components away in the middle of the
// pass: those further on are not visited, and the new scene's run from the next frame on.
TEST_F(LifecycleTest, ComponentsUnloadedByAnUpdateAreNotVisitedAgain) {
  struct Loader : Component {
    void OnUpdate() override {
      g_calls.push_back("loader.update");
      GetEngine()->scenes().LoadScene("Next");  // destroys this component too: nothing after it
    }
  };
  struct Counted : Component {
    std::string tag;
    explicit Counted(std::string t) : tag(std::move(t)) {}
    void OnUpdate() override { g_calls.push_back(tag + ".update"); }
  };
  SceneRegistry::Register(1, "Next", [](Scene& s) { s.CreateObject("n").AddComponent<Counted>("next"); });
  Create("before").AddComponent<Counted>("before");
  Create("loader").AddComponent<Loader>();
  for (int i = 0; i < 70; ++i) Create("after").AddComponent<Counted>("after");
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"before.update", "loader.update"}));
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"next.update"}));
}

// Closing the registry's holes keeps what each component runs: asleep, disabled and running ones
// across several words of slots, and one created this frame, not yet started.
TEST_F(LifecycleTest, ClosingTheRegistryHolesKeepsWhatEachComponentRuns) {
  std::vector<Sleeper*> s;
  for (int i = 0; i < 150; ++i) s.push_back(&Create(("s" + std::to_string(i)).c_str()).AddComponent<Sleeper>());
  Step();
  for (int i : {3, 64, 65, 130}) s[static_cast<size_t>(i)]->Sleep(true);
  for (int i : {10, 63, 128}) s[static_cast<size_t>(i)]->SetEnabled(false);
  // Enough holes (a sixth of the registry) that they are closed at the end of the next frame.
  const auto destroyed = [](int i) { return i == 0 || i == 1 || i == 70 || i == 149 || i % 7 == 5; };
  for (int i = 0; i < 150; ++i)
    if (destroyed(i)) Destroy(&s[static_cast<size_t>(i)]->sceneObject());
  Sleeper& fresh = Create("fresh").AddComponent<Sleeper>();  // starts next frame
  Step();  // the holes close at its end
  std::vector<std::pair<int, int>> before(s.size());
  for (int i = 0; i < 150; ++i)
    if (!destroyed(i)) before[static_cast<size_t>(i)] = {s[static_cast<size_t>(i)]->updates, s[static_cast<size_t>(i)]->lateUpdates};
  Step(2);
  for (int i = 0; i < 150; ++i) {
    if (destroyed(i)) continue;
    const Sleeper& x = *s[static_cast<size_t>(i)];
    const bool enabled = i != 10 && i != 63 && i != 128;
    const bool asleep = i == 3 || i == 64 || i == 65 || i == 130;
    EXPECT_EQ(x.updates - before[static_cast<size_t>(i)].first, enabled ? 2 : 0) << i;
    EXPECT_EQ(x.lateUpdates - before[static_cast<size_t>(i)].second, enabled && !asleep ? 2 : 0) << i;
  }
  EXPECT_EQ(fresh.updates, 3);
  EXPECT_EQ(fresh.lateUpdates, 3);
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsGoEmpty) {
  SceneObject& o = Create("o");
  auto& r = o.AddComponent<Recorder>("o");
  o.CreateChild("kid").AddComponent<Recorder>("kid");
  Ref<Recorder> ref(&r);
  Ref<SceneObject> objectRef(&o);
  // Only marks the object. The references r and o stay usable until the step ends the frame; after
  // it, only the two Refs may be asked.
  Destroy(&o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "o.destroy"), 0);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(ref.Get(), nullptr);
  // The last four entries are enough, as the create, enable and start hooks come before them in
  // the list.
  std::vector<std::string> tail(g_calls.end() - 4, g_calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"o.disable", "kid.disable", "o.destroy", "kid.destroy"}));
  EXPECT_EQ(scene().RootCount(), 0);
}

// Destroys its targets from its own destroy hook.
class DestroysOnDestroy : public Recorder {
public:
  using Recorder::Recorder;
  std::vector<Object*> targets;

private:
  void OnDestroy() override {
    g_calls.push_back(_tag + ".destroy");
    for (Object* target : targets) {
      if (auto* object = dynamic_cast<SceneObject*>(target)) Destroy(object);
      else if (auto* component = dynamic_cast<Component*>(target)) Destroy(component);
    }
  }
};

TEST_F(LifecycleTest, ADestroyAskedForInADestroyHookIsDoneInTheSameFlush) {
  // first -> (second, a component of third's object) -> second -> fourth: each asked from a hook.
  SceneObject& first = Create("first");
  SceneObject& second = Create("second");
  SceneObject& third = Create("third");
  SceneObject& fourth = Create("fourth");
  auto& firstHook = first.AddComponent<DestroysOnDestroy>("first");
  auto& secondHook = second.AddComponent<DestroysOnDestroy>("second");
  auto& thirdPart = third.AddComponent<Recorder>("third");
  fourth.AddComponent<Recorder>("fourth");
  firstHook.targets = {&second, &thirdPart};
  secondHook.targets = {&fourth};
  Ref<SceneObject> secondRef(&second), thirdRef(&third), fourthRef(&fourth);
  Ref<Recorder> thirdPartRef(&thirdPart);
  Step();
  g_calls.clear();

  Destroy(&first);
  Step();
  EXPECT_FALSE(secondRef) << "destroyed from a destroy hook, yet still alive after the frame";
  EXPECT_FALSE(fourthRef) << "destroyed from a hook run by the same flush";
  EXPECT_FALSE(thirdPartRef);
  EXPECT_TRUE(thirdRef) << "only the component was asked for";
  for (const char* hook : {"first.destroy", "second.destroy", "third.destroy", "fourth.destroy"})
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), hook), 1) << hook;
  EXPECT_EQ(scene().RootCount(), 1);
}

TEST_F(LifecycleTest, DestroyingATreeDisablesAllOfItBeforeDestroyingAnyOfIt) {
  SceneObject& root = Create("root");
  root.AddComponent<Recorder>("r1");
  SceneObject& a = root.CreateChild("a");
  a.AddComponent<Recorder>("a");
  a.CreateChild("a.x").AddComponent<Recorder>("ax");
  // Added after the child "a" and its subtree, yet expected right after r1: an object's own
  // components come first, then its children in depth, each subtree finished before the next
  // child.
  root.AddComponent<Recorder>("r2");
  root.CreateChild("b").AddComponent<Recorder>("b");
  Step();
  // Drops the hooks of the setup, so the comparison below covers the destruction alone.
  g_calls.clear();
  Destroy(&root);
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r1.disable", "r2.disable", "a.disable", "ax.disable", "b.disable",
                                               "r1.destroy", "r2.destroy", "a.destroy", "ax.destroy", "b.destroy"}));
}

TEST_F(LifecycleTest, EveryWayOfAttachingATreeBringsItAliveWhenItBecomesLive) {
  // Kept across scene loads from inside a scene builder: dormant there, alive once kept.
  SceneRegistry::Register(1, "Boot", [](Scene& s) {
    SceneObject& keeper = s.CreateObject("keeper");
    keeper.AddComponent<Recorder>("kept");
    DontDestroyOnLoad(keeper);
  });
  SceneRegistry::Register(2, "Next", [](Scene&) {});
  engine().scenes().LoadScene("Boot");
  // One creation in all: being built in the scene and then kept must not run the hook twice.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "kept.create"), 1);
  engine().scenes().LoadScene("Next");
  Step();
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "kept.destroy"), 0);
  // The kept object is a root of the persistent scene, which loading another scene does not empty.
  EXPECT_EQ(engine().scenes().PersistentScene().RootCount(), 1);

  // A tree moved from under an inactive parent to an active one, and back.
  SceneObject& off = Create("off");
  off.SetActive(false);
  SceneObject& on = Create("on");
  SceneObject& moved = off.CreateChild("moved");
  moved.AddComponent<Recorder>("m");
  // The component sits below an inactive parent and has not been created yet, so its first hooks
  // can only come from the move below.
  g_calls.clear();
  moved.SetParent(&on);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"m.create", "m.enable"}));
  // Going back under the inactive parent disables the component but does not destroy it.
  moved.SetParent(&off);
  EXPECT_EQ(g_calls.back(), "m.disable");
  EXPECT_FALSE(moved.ActiveInHierarchy());
}

TEST_F(LifecycleTest, AnAttachThatCannotBeDoneLogsAndLeavesTheTreeAsItWas) {
  // A child of a tree being built cannot become a root: the tree belongs to no scene yet.
  ObjectTemplates::Register("Rig", [](SceneObject& root) {
    SceneObject& arm = root.CreateChild("arm");
    arm.CreateChild("hand");
    // Both calls in this builder are refused: the first has no scene to put a root into, and the
    // second would make "hand" its own parent. The tree has to come out as it was built.
    arm.SetParent(nullptr);
    root.Find("arm/hand")->SetParent(root.Find("arm/hand"));
  });
  SceneObject* rig = ObjectTemplates::Instantiate("Rig");
  ASSERT_NE(rig, nullptr);
  ASSERT_NE(rig->Find("arm/hand"), nullptr);
  EXPECT_EQ(rig->Find("arm")->Parent(), rig);
  EXPECT_TRUE(log().Contains("\"arm\" cannot become a root: its tree belongs to no scene"));
  EXPECT_TRUE(log().Contains("\"hand\" cannot become a child of itself or of its own descendant"));

  SceneObject& top = Create("top");
  SceneObject& child = top.CreateChild("child");
  // This would close a loop of parents. The move is refused as a whole, so both links below stay
  // as they were.
  top.SetParent(&child);
  EXPECT_EQ(top.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &top);
  EXPECT_EQ(scene().RootCount(), 2);  // "top" and the rig
}

TEST_F(LifecycleTest, TheCurrentEngineIsNeverADestroyedOne) {
  Engine* base = &engine();
  struct Case {
    const char* what;
    bool newestFirst;
  };
  for (const Case c : {Case{"newest first", true}, Case{"out of turn", false}}) {
    SCOPED_TRACE(c.what);
    log().Clear();
    // Time reads the current engine's clock: the older one runs at 30 frames per second.
    struct Clocked : Component {
      float delta = 0;
      void OnUpdate() override { delta = Time::DeltaTime(); }
    };
    auto older = std::make_unique<Engine>(std::make_unique<VirtualClock>(30));
    Clocked& clocked = older->scenes().GetActiveScene()->CreateObject("c").AddComponent<Clocked>();
    auto newer = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), newer.get());
    older->Step();  // current while it steps, then the newest again
    EXPECT_EQ(Engine::Current(), newer.get());
    EXPECT_FLOAT_EQ(clocked.delta, 1.0f / 30);
    EXPECT_EQ(Time::FrameCount(), 0u);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    if (c.newestFirst) {
      newer.reset();
      EXPECT_EQ(Engine::Current(), older.get());
      EXPECT_EQ(Time::FrameCount(), 1u);
      EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 30);
      older.reset();
    } else {
      older.reset();
      EXPECT_TRUE(log().Contains("engines must be torn down newest first"));
      EXPECT_EQ(Engine::Current(), newer.get());
      newer.reset();
    }
    EXPECT_EQ(Engine::Current(), base);
    EXPECT_EQ(Time::FrameCount(), base->time().frameCount);
    EXPECT_EQ(log().Contains("engines must be torn down newest first"), !c.newestFirst);
  }
  Create("still works").AddComponent<Recorder>("w");
  Step();
  EXPECT_EQ(g_calls.back(), "w.start");
}

TEST_F(LifecycleTest, DestroyingAComponentAloneKeepsItsObject) {
  SceneObject& o = Create("o");
  auto& r = o.AddComponent<Recorder>("o");
  // Destroys the component and not its object: after the frame the object is still a root of the
  // scene, with no components left.
  Destroy(&r);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);  // pending components are not found
  Step();
  EXPECT_EQ(o.ComponentCount(), 0);
  EXPECT_EQ(scene().RootCount(), 1);
}

TEST_F(LifecycleTest, InterfaceLookupAndRefToInterface) {
  // The interface does not derive from Component, so lookup and reference both have to find it
  // through the object's dynamic type.
  struct IDamageable {
    virtual ~IDamageable() = default;
    virtual void Hit() = 0;
  };
  struct Zombie : Component, IDamageable {
    int hits = 0;
    void Hit() override { ++hits; }
  };
  SceneObject& o = Create("z");
  o.CreateChild("body").AddComponent<Zombie>();
  IDamageable* found = o.GetComponentInChildren<IDamageable>();
  ASSERT_NE(found, nullptr);
  // Made from the interface pointer alone, yet it has to go empty with the component behind it, as
  // the last check shows.
  Ref<IDamageable> ref(found);
  ref->Hit();
  Destroy(&o);
  Step();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
  SceneObject& o = Create("o");
  SceneObject& hidden = o.CreateChild("hidden");
  hidden.AddComponent<Recorder>("h");
  hidden.SetActive(false);
  EXPECT_EQ(o.GetComponentInChildren<Recorder>(), nullptr);
  // The argument asks for inactive objects too.
  EXPECT_NE(o.GetComponentInChildren<Recorder>(true), nullptr);
  // The search towards the parents starts at the object itself and finds its own component,
  // although the object is inactive.
  EXPECT_EQ(hidden.GetComponentInParent<Recorder>(), hidden.GetComponent<Recorder>());
}

TEST_F(LifecycleTest, TemplatesKeepADormantPrototypeAndNameInstancesWithClone) {
  int builds = 0;
  ObjectTemplates::Register("Zombie", [&builds](SceneObject& root) {
    ++builds;
    root.AddComponent<Recorder>("z");
  });
  const SceneObject* proto = ObjectTemplates::Prototype("Zombie");
  ASSERT_NE(proto, nullptr);
  EXPECT_NE(proto->GetComponent<Recorder>(), nullptr);
  // The prototype carries its components, but their create hooks have not run.
  EXPECT_FALSE(proto->GetComponent<Recorder>()->IsCreated());
  EXPECT_EQ(ObjectTemplates::Prototype("Zombie"), proto);
  SceneObject* parent = &Create("holder");
  SceneObject* a = ObjectTemplates::Instantiate("Zombie", parent);
  SceneObject* b = ObjectTemplates::Instantiate("Zombie", Vec3(1, 2, 3), math::Euler(0, 90, 0));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Name(), "Zombie(Clone)");
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_EQ(b->transform().Position(), Vec3(1, 2, 3));
  EXPECT_TRUE(a->GetComponent<Recorder>()->IsCreated());
  // One build for the prototype and one for each of the two instances: an instance runs the
  // builder again, while asking for the prototype a second time does not.
  EXPECT_EQ(builds, 3);
  // An unknown name gives null and a log entry that names it.
  EXPECT_EQ(ObjectTemplates::Instantiate("Missing"), nullptr);
  EXPECT_TRUE(log().Contains("Missing"));
}

TEST_F(LifecycleTest, ObjectsKeptAcrossSceneLoadsSurviveASingleLoad) {
  SceneRegistry::Register(1, "Level", [](Scene& s) { s.CreateObject("levelThing").AddComponent<Recorder>("l"); });
  SceneObject& keeper = Create("keeper");
  keeper.AddComponent<Recorder>("k");
  DontDestroyOnLoad(keeper);
  Create("temp").AddComponent<Recorder>("t");
  engine().scenes().LoadScene("Level");
  Ref<SceneObject> k(&keeper);
  Step();
  EXPECT_TRUE(k);
  // The object left in the old scene is destroyed with it, while the kept one sees no destroy
  // hook.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "t.destroy"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "k.destroy"), 0);
  EXPECT_EQ(engine().scenes().GetActiveScene()->Name(), "Level");
}

TEST_F(LifecycleTest, AKeptObjectMovedBackIntoTheActiveSceneGoesWithIt) {
  SceneRegistry::Register(1, "Level", [](Scene& s) { s.CreateObject("levelThing"); });
  SceneObject& keeper = Create("keeper");
  keeper.CreateChild("child").AddComponent<Recorder>("c");
  DontDestroyOnLoad(keeper);
  // Takes back what DontDestroyOnLoad did: the whole tree belongs to the active scene again and
  // shares its fate at the next load.
  engine().scenes().MoveObjectToScene(keeper, scene());
  EXPECT_EQ(keeper.GetScene(), &scene());
  EXPECT_EQ(keeper.GetChild(0)->GetScene(), &scene());
  engine().scenes().MoveObjectToScene(*keeper.GetChild(0), engine().scenes().PersistentScene());
  EXPECT_EQ(keeper.GetChild(0)->GetScene(), &scene()) << "a child stays in its tree";
  Ref<SceneObject> k(&keeper);
  engine().scenes().LoadScene("Level");
  Step();
  EXPECT_FALSE(k);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.destroy"), 1);
}

TEST_F(LifecycleTest, AdditiveAsyncLoadReportsProgressOverFramesThenLoads) {
  int loaded = 0;
  SceneRegistry::Register(2, "Extra", [](Scene& s) { s.CreateObject("x"); });
  // Counts only loads of "Extra", so a total of 1 means that the event came exactly once.
  engine().scenes().onSceneLoaded.Subscribe([&](Scene& s, LoadSceneMode) { loaded += s.Name() == "Extra"; });
  auto op = engine().scenes().LoadSceneAsync("Extra", LoadSceneMode::Additive);
  std::vector<float> progress;
  while (!op->IsDone()) {
    Step();
    progress.push_back(op->Progress());
    // Bounds the loop, so a load that never finishes fails the test and does not hang it.
    ASSERT_LT(progress.size(), 20u);
  }
  ASSERT_GE(progress.size(), 2u);
  // Until the load is done the progress stays at 0.9 or below, and only the last value read is 1.
  // The check for at least two values shows that the load spans several frames.
  for (size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LE(progress[i], 0.9f);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(engine().scenes().SceneCount(), 2);
  ASSERT_NE(op->GetScene(), nullptr);
  EXPECT_NE(op->GetScene()->Find("x"), nullptr);

  auto unload = engine().scenes().UnloadSceneAsync(op->GetScene());
  // Bounded like the load above; the check after the loop tells whether the unload finished in
  // time.
  for (int i = 0; i < 20 && !unload->IsDone(); ++i) Step();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(engine().scenes().SceneCount(), 1);
}

TEST_F(LifecycleTest, EngineShutdownRunsDestroyHooks) {
  Create("a").AddComponent<Recorder>("a");
  // No frame is stepped after the object is made, so the destroy hook comes from the shutdown
  // itself.
  RestartEngine();
  EXPECT_EQ(g_calls.back(), "a.destroy");
}

TEST_F(LifecycleTest, HooksMayActivateAndDeactivateOtherTreesWhileATreeComesAlive) {
  struct Toggler : Component {
    void OnCreate() override {
      // Deep nesting of activations from inside a creation hook.
      SceneObject& other = SceneObject::Create("other");
      for (int i = 0; i < 8; ++i) other.CreateChild("c").AddComponent<Recorder>("n");
      other.SetActive(false);
      other.SetActive(true);
      // Switches off its own object while the tree is still coming alive, so the recorder behind
      // it must be skipped and not created on an inactive object.
      sceneObject().SetActive(false);
    }
  };
  ObjectTemplates::Register("T", [](SceneObject& root) {
    root.AddComponent<Toggler>();
    root.AddComponent<Recorder>("after");
  });
  SceneObject* t = ObjectTemplates::Instantiate("T");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->ActiveSelf());
  EXPECT_FALSE(t->GetComponent<Recorder>()->IsCreated());  // its object went inactive first
  // The creation that was skipped is made up for at the next activation.
  t->SetActive(true);
  EXPECT_TRUE(t->GetComponent<Recorder>()->IsCreated());
}

TEST_F(LifecycleTest, OnlyRootObjectsAreKeptAcrossSceneLoads) {
  SceneRegistry::Register(1, "Next", [](Scene&) {});
  SceneObject& root = Create("root");
  SceneObject& child = root.CreateChild("child");
  DontDestroyOnLoad(child);
  EXPECT_TRUE(log().Contains("DontDestroyOnLoad only works for root scene objects"));
  // Taken before the load, because the plain references must not be used once the objects are
  // destroyed.
  Ref<SceneObject> rootRef(&root), childRef(&child);
  engine().scenes().LoadScene("Next");
  Step();
  EXPECT_FALSE(childRef);  // it went with its tree
  EXPECT_FALSE(rootRef);
}
