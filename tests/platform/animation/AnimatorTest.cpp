/*
 * Exercises the animator's state machine: transitions and their conditions, clip events,
 * overrides, speed and handling of bad names. Make() puts an animator and an event log on a new
 * object, and tests set parameters, step frames and read the current state or the logged events.
 * Frames last 0.125 s, so expected playhead times and frame numbers can be worked out exactly. A
 * transition is taken during a step, and the new state's playhead is still at 0 in that frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

// Records every event it is offered and the frame it came in.
class EventLog : public Component, public AnimationEventReceiver {
public:
  std::vector<std::pair<std::string, uint64_t>> received;
  std::vector<AnimationEventArgs> args;
  std::string only;  // answers only this method when set
  bool OnAnimationEvent(std::string_view method, const AnimationEventArgs& a) override {
    // Returning false tells the animator that this receiver did not handle the event, and nothing
    // is recorded.
    if (!only.empty() && method != only) return false;
    // The name arrives as a view, so a copy is stored that stays valid after the call.
    received.emplace_back(std::string(method), Time::FrameCount());
    args.push_back(a);
    return true;
  }
  // Gives the frames in the order of arrival. A frame shows up twice if the event fired twice in
  // it, so a duplicate fails the comparisons.
  std::vector<uint64_t> FramesOf(const std::string& method) const {
    std::vector<uint64_t> frames;
    for (const auto& [m, f] : received)
      if (m == method) frames.push_back(f);
    return frames;
  }
};

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  return clip;
}

// A gunner-like controller: looping idle, a one-shot shot back to idle at its end, a reload
// state held by a bool, death from any state.
std::shared_ptr<AnimatorController> GunnerController() {
  auto c = std::make_shared<AnimatorController>("Gunner");
  c->AddTrigger("Gun_shoot");
  c->AddTrigger("Die_trigger");
  c->AddBool("Reload_bool");
  c->AddState("Idle", Clip("Pistol_idle", 1, true));
  c->AddState("Shoot", Clip("Pistol_shoot", 0.5f, false));
  c->AddState("Reload", Clip("Pistol_reload", 1, true));
  c->AddState("Die", Clip("Die", 2, false));
  c->AddTransition("Idle", "Shoot").If("Gun_shoot");
  // Has no condition besides the exit time, which is a share of the clip: 1 means its end,
  // whatever its length in seconds.
  c->AddTransition("Shoot", "Idle").ExitTime(1);
  c->AddTransition("Idle", "Reload").If("Reload_bool");
  c->AddTransition("Reload", "Idle").IfNot("Reload_bool");
  // Without the self transition ban, a second death trigger would start the death clip again.
  c->AddAnyStateTransition("Die").If("Die_trigger").NoSelfTransition();
  return c;
}

class AnimatorTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(8);  // 0.125 s frames: playhead times are exact
  }
  Animator& Make(std::shared_ptr<AnimatorController> controller) {
    SceneObject& o = Create("Model");
    // Points to the log of the object made last. A test that calls Make() twice can no longer
    // reach the first log through it.
    events = &o.AddComponent<EventLog>();
    Animator& a = o.AddComponent<Animator>();
    a.SetController(std::move(controller));
    return a;
  }
  std::string State(const Animator& a) { return std::string(a.GetCurrentStateInfo().name); }
  EventLog* events = nullptr;
};

TEST_F(AnimatorTest, TriggerBoolAndExitTimeTransitions) {
  Animator& a = Make(GunnerController());
  EXPECT_EQ(State(a), "Idle");
  Step(3);
  EXPECT_EQ(State(a), "Idle");

  a.SetTrigger("Gun_shoot");
  Step();
  EXPECT_EQ(State(a), "Shoot");
  EXPECT_FALSE(a.IsTriggerSet(Animator::StringToHash("Gun_shoot"))) << "the transition consumes its trigger";
  // The shot lasts 0.5 s, which is four frames. Three frames put the playhead at 0.375 / 0.5 =
  // 0.75, and the fourth reaches the exit time.
  Step(3);
  EXPECT_EQ(State(a), "Shoot");
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.75f);
  Step();
  EXPECT_EQ(State(a), "Idle") << "back at the end of the shot";

  a.SetBool("Reload_bool", true);
  Step(5);
  EXPECT_EQ(State(a), "Reload") << "a bool holds the state";
  a.SetBool("Reload_bool", false);
  Step();
  EXPECT_EQ(State(a), "Idle");

  // Parameters can be addressed by hash as well as by name, and both forms are used on the same
  // trigger here.
  a.SetTrigger(Animator::StringToHash("Die_trigger"));
  Step();
  EXPECT_EQ(State(a), "Die");
  a.SetTrigger("Die_trigger");  // a second death trigger does not restart the state
  Step(2);
  EXPECT_EQ(State(a), "Die");
  // Two frames are 0.25 s of the 2 s clip, or 0.125. A restart by the second trigger would have
  // given a smaller value.
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.125f);
  EXPECT_TRUE(a.IsTriggerSet(Animator::StringToHash("Die_trigger"))) << "an unused trigger stays set";
}

TEST_F(AnimatorTest, StatesParametersAndTransitionsAddedAfterBindingAreTakenIn) {
  auto controller = GunnerController();
  Animator& a = Make(controller);
  Step();
  // The controller is changed while an animator is already bound to it and has run a frame.
  controller->AddTrigger("Wave");
  controller->AddState("Wave", Clip("Wave", 1, true));
  controller->AddTransition("Idle", "Wave").If("Wave");
  Step();  // takes them in
  a.SetTrigger("Wave");
  Step();
  EXPECT_EQ(State(a), "Wave");
  EXPECT_FALSE(a.IsTriggerSet(Animator::StringToHash("Wave")));
}

TEST_F(AnimatorTest, NumberConditions) {
  struct Case {
    const char* name;
    float speed;
    int mode;
    bool moves;
  };
  const Case cases[] = {
      {"speed above", 0.6f, 0, true}, {"speed at threshold", 0.5f, 0, false}, {"speed below", 0.4f, 0, false},
      {"mode equal", 0, 2, true},     {"mode other", 0, 3, false},
  };
  for (const Case& c : cases) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddFloat("Speed");
    controller->AddInt("Mode");
    controller->AddState("Stand", Clip("Stand", 1, true));
    controller->AddState("Move", Clip("Move", 1, true));
    // Two separate transitions lead to the same state, so either condition is enough by itself.
    // Greater is strict: a speed of exactly 0.5 does not move.
    controller->AddTransition("Stand", "Move").Greater("Speed", 0.5f);
    controller->AddTransition("Stand", "Move").Equals("Mode", 2);
    Animator& a = Make(controller);
    a.SetFloat("Speed", c.speed);
    // Both parameters are set in each case, and the one not under test gets 0, which meets neither
    // condition.
    a.SetInteger("Mode", c.mode);
    Step();
    EXPECT_EQ(State(a) == "Move", c.moves) << c.name;
    EXPECT_EQ(a.GetFloat("Speed"), c.speed);
    EXPECT_EQ(a.GetInteger("Mode"), c.mode);
  }
}

TEST_F(AnimatorTest, FlagsWithNumbersFlagsPastTheSixtyFourthParameterAndOneControllerForTwoAnimators) {
  // Speed is parameter 0, Armed 1, Late 66 (past the first 64), Calm 67.
  auto controller = std::make_shared<AnimatorController>();
  controller->AddFloat("Speed");
  controller->AddBool("Armed");
  // Adds 64 unused parameters, numbers 2 to 65, so that the two flags after them land at 66 and
  // 67.
  for (int i = 2; i < 66; ++i) controller->AddFloat("Pad" + std::to_string(i));
  controller->AddTrigger("Late");
  controller->AddBool("Calm");
  controller->AddState("Stand", Clip("Stand", 1, true));
  controller->AddState("Charge", Clip("Charge", 1, true));
  controller->AddState("Late", Clip("Late", 1, true));
  controller->AddState("Rest", Clip("Rest", 1, true));
  // Conditions chained on one transition must all hold, here a flag together with a number. A slow
  // armed animator therefore stays in "Stand".
  controller->AddTransition("Stand", "Charge").If("Armed").Greater("Speed", 0.5f);
  controller->AddTransition("Stand", "Late").If("Late").IfNot("Armed");
  // Excludes the late trigger, so when both flags are set just the transition to "Late" is open.
  controller->AddTransition("Stand", "Rest").If("Calm").IfNot("Late");
  struct Case {
    const char* name;
    bool armed;
    float speed;
    bool late;
    bool calm;
    const char* state;
  };
  const Case cases[] = {
      {"armed and fast", true, 0.6f, false, false, "Charge"},
      {"armed and slow", true, 0.4f, false, false, "Stand"},
      {"late trigger", false, 0, true, false, "Late"},
      {"late trigger while armed", true, 0, true, false, "Stand"},
      {"calm", false, 0, false, true, "Rest"},
      {"calm but late", false, 0, true, true, "Late"},
  };
  for (const Case& c : cases) {
    Animator& a = Make(controller);
    // Shares the controller but gets no parameters set. It must stay in "Stand", which shows that
    // values are held by the animator and not by the controller.
    Animator& other = Make(controller);
    a.SetBool("Armed", c.armed);
    a.SetFloat("Speed", c.speed);
    if (c.late) a.SetTrigger("Late");
    a.SetBool("Calm", c.calm);
    Step();
    EXPECT_EQ(State(a), c.state) << c.name;
    // The trigger is used up just when its transition is taken. In "late trigger while armed" the
    // transition is blocked, so the trigger remains set.
    EXPECT_EQ(a.IsTriggerSet(Animator::StringToHash("Late")), c.late && State(a) != "Late") << c.name;
    EXPECT_EQ(State(other), "Stand") << c.name << ": the other animator keeps its own parameters";
  }
}

TEST_F(AnimatorTest, ClipEventsFireOnceWhenThePlayheadCrossesThemAndOnEveryLoop) {
  auto walk = Clip("Walk", 1, true);
  // Added before the event at time 0 although it comes later in the clip, so the order of adding
  // does not decide the order of firing.
  walk->AddEvent(0.3f, "Step", {0.5f, 2, "left"});
  walk->AddEvent(0, "LoopStart");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Walk", walk);
  Make(controller);

  Step(20);  // 2.5 s
  // The event at 0.3 s lies between frames 2 and 3 (0.25 s and 0.375 s), so it fires in frame 3,
  // then eight frames later for every loop of 1 s.
  EXPECT_EQ(events->FramesOf("Step"), (std::vector<uint64_t>{3, 11, 19})) << "at 0.375, 1.375, 2.375 s";
  EXPECT_EQ(events->FramesOf("LoopStart"), (std::vector<uint64_t>{1, 8, 16})) << "entry, then each wrap";
  // Index 1 is the first "Step" event, because "LoopStart" fired before it on entry.
  EXPECT_EQ(events->args[1].floatParameter, 0.5f);
  EXPECT_EQ(events->args[1].intParameter, 2);
  EXPECT_EQ(events->args[1].stringParameter, "left");
}

TEST_F(AnimatorTest, EventsOfAOneShotClipFireOnceEvenAtItsEnd) {
  auto attack = Clip("Attack", 0.5f, false);
  attack->AddEvent(0.25f, "InvokeAttackEvent");
  attack->AddEvent(0.5f, "End");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Attack", attack);
  Make(controller);
  // Twelve frames are 1.5 s, three times the clip's length. The events at 0.25 s and 0.5 s fire in
  // frames 2 and 4 and must not repeat while the finished clip stays at its end.
  Step(12);
  EXPECT_EQ(events->FramesOf("InvokeAttackEvent"), std::vector<uint64_t>{2});
  EXPECT_EQ(events->FramesOf("End"), std::vector<uint64_t>{4});
}

TEST_F(AnimatorTest, EventsInOneFrameComeInTimeOrderAndReachEveryReceiver) {
  auto clip = Clip("Burst", 1, false);
  // Both events fall into the first 0.125 s frame and are added in reverse, so the expected order
  // has to come from their times.
  clip->AddEvent(0.1f, "B");
  clip->AddEvent(0.05f, "A");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Burst", clip);
  Make(controller);
  EventLog& second = events->sceneObject().AddComponent<EventLog>();
  Step();
  ASSERT_EQ(events->received.size(), 2u);
  EXPECT_EQ(events->received[0].first, "A");
  EXPECT_EQ(events->received[1].first, "B");
  // The second receiver gets both events even though the first has already answered them.
  EXPECT_EQ(second.received.size(), 2u);
}

TEST_F(AnimatorTest, UnhandledEventIsLogged) {
  auto clip = Clip("Attack", 1, false);
  clip->AddEvent(0, "Nobody");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Attack", clip);
  Make(controller);
  // The log component is still there but now refuses "Nobody". An event that no receiver accepts
  // is reported just as if there were none. Setting this after Make() is early enough, since the
  // event at time 0 fires in the first step.
  events->only = "Somebody";
  Step();
  EXPECT_TRUE(log().Contains("AnimationEvent 'Nobody' on 'Model' has no receiver"));
}

TEST_F(AnimatorTest, OverrideSetSwapsClipsByName) {
  auto controller = GunnerController();
  Animator& a = Make(controller);
  auto rifleShoot = Clip("Rifle_shoot", 1, false);
  rifleShoot->AddEvent(0.75f, "RifleRecoil");
  auto rifle = std::make_shared<AnimatorOverrideController>("Rifle");
  // The key is the name of the clip to be replaced and not the name of the state that plays it.
  rifle->Set("Pistol_shoot", rifleShoot);
  a.SetOverrides(rifle);

  a.SetTrigger("Gun_shoot");
  Step();
  ASSERT_EQ(State(a), "Shoot");
  EXPECT_EQ(a.CurrentClip()->name, "Rifle_shoot");
  EXPECT_EQ(a.GetCurrentStateInfo().length, 1.0f);
  // Shoot was entered in frame 1, so the playhead is now at 0.875 s. The pistol clip would have
  // ended after 0.5 s. The event at 0.75 s came six frames after entry, in frame 7.
  Step(7);
  EXPECT_EQ(State(a), "Shoot") << "the longer rifle clip sets when the exit time comes";
  EXPECT_EQ(events->FramesOf("RifleRecoil"), std::vector<uint64_t>{7});
  Step();
  EXPECT_EQ(State(a), "Idle");

  // A null set brings back the controller's own clips for the next shot.
  a.SetOverrides(nullptr);
  a.SetTrigger("Gun_shoot");
  Step();
  EXPECT_EQ(a.CurrentClip()->name, "Pistol_shoot");
}

TEST_F(AnimatorTest, SpeedScalesAndTimeScaleZeroPauses) {
  Animator& a = Make(GunnerController());
  a.speed = 2;
  // Two frames of 0.125 s at double speed cover 0.5 s of the one-second idle clip.
  Step(2);
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.5f);

  engine().time().timeScale = 0;
  // Set while the game is paused, the trigger stays pending and takes effect in the first frame
  // after time runs again.
  a.SetTrigger("Gun_shoot");
  Step(4);
  EXPECT_EQ(State(a), "Idle") << "paused: nothing moves, no transition";
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.5f);

  engine().time().timeScale = 1;
  Step();
  EXPECT_EQ(State(a), "Shoot");
}

TEST_F(AnimatorTest, BadNamesAreLoggedAndChangeNothing) {
  auto controller = GunnerController();
  // Names a state that does not exist. The controller accepts the call here, and the message is
  // looked for once an animator has been bound.
  controller->AddTransition("Idle", "Nowhere").If("Gun_shoot");
  controller->AddTransition("Idle", "Die").Greater("Reload_bool", 1);
  Animator& a = Make(controller);
  EXPECT_TRUE(log().Contains("Idle -> Nowhere: no such state"));
  EXPECT_TRUE(log().Contains("does not fit the type of parameter 'Reload_bool'"));

  a.SetTrigger("Missing");
  // The parameter is a bool, so a float must not be written to it. The check below finds it still
  // false.
  a.SetFloat("Reload_bool", 3);
  EXPECT_EQ(log().Count(LogType::Warning), 2);
  EXPECT_FALSE(a.GetBool("Reload_bool"));
  a.Play("Nowhere");
  EXPECT_EQ(State(a), "Idle");
  Step();
  EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTime) {
  Animator& a = Make(GunnerController());
  a.Play("Die", 0.5f);
  // Play() takes effect without a step and without a transition from Idle. The 0.5 is a share of
  // the clip, so the playhead starts 1 s into the 2 s death clip.
  EXPECT_EQ(State(a), "Die");
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.5f);
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Die"));
}

}  // namespace
