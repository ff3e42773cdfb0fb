/*
 * Plays animation settings on UI rectangles through the AnimationService and steps time to compare
 * poses, callbacks and the record of what is being animated. A settings object describes the
 * motion; an instance made from it holds the from and to poses for one rectangle, and the service
 * keeps a record of that rectangle until the run ends, is stopped or is replaced. Most cases use
 * linear settings, so the expected pose follows from the share of the duration that has passed.
 * Tolerances cover the frames on which a run starts or turns.
 */
#include "framework/menus/AnimationService.h"

#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "framework/menus/AnimationExtends.h"
#include "framework/menus/BounceSettings.h"
#include "framework/menus/FadeSettings.h"
#include "framework/menus/ScaleSettings.h"
#include "framework/menus/SlideSettings.h"
#include "framework/menus/SpinScaleSettings.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/Time.h"
#include "platform/ui/AlphaGroup.h"

using namespace framework::menus;
using platform::Vec2;
using platform::Vec3;

namespace {

using Playback = AnimationSettings::AnimationPlayBackType;
using Direction = AnimationSettings::AnimationDirection;

class AnimationServiceTest : public menustest::MenusTest {
protected:
  // One axis stands for the whole scale; y and z are not checked.
  float ScaleX(const platform::UiRect& rect) const { return rect.transform().LocalScale().x; }
};

TEST_F(AnimationServiceTest, SlidePosesFollowDirectionTypeAndDistance) {
  // Unless the offset is absolute, the slide covers twice the rectangle's size: from the top 20 +
  // 2 * 300 = 620, to the left 10 - 2 * 200 = -390. An absolute offset is used as it is, as in 10
  // + 50 = 60. The type decides whether the displaced pose is the from or the to pose.
  struct Case {
    SlideSettings::Direction direction;
    Direction type;
    bool absolute;
    float offset;
    Vec2 from, to;
  };
  // A rectangle 200 wide and 300 high at (10, 20), its anchors at one point.
  const Case cases[] = {
      {SlideSettings::Direction::Top, Direction::In, false, 0, {10, 620}, {10, 20}},
      {SlideSettings::Direction::Bottom, Direction::Out, false, 0, {10, 20}, {10, -580}},
      {SlideSettings::Direction::Right, Direction::In, true, 50, {60, 20}, {10, 20}},
      {SlideSettings::Direction::Left, Direction::Out, false, 0, {10, 20}, {-390, 20}},
      {SlideSettings::Direction::Left, Direction::In, true, 75, {-65, 20}, {10, 20}},
  };
  platform::UiRect& rect = MakeRect("panel", {200, 300}, {10, 20});
  AnimationService& service = *AnimationService::Instance();
  for (const Case& c : cases) {
    auto slide = Linear<SlideSettings>(1);
    slide->_direction = c.direction;
    slide->_type = c.type;
    slide->_absolute = c.absolute;
    slide->_offset = c.offset;
    // Creating an instance only computes poses. It must not move the rectangle, since every
    // following row expects it still at (10, 20).
    auto instance = slide->CreateInstance(service, rect);
    EXPECT_EQ(Vec2(instance->FromPos()), c.from) << static_cast<int>(c.direction);
    EXPECT_EQ(Vec2(instance->ToPos()), c.to) << static_cast<int>(c.direction);
  }

  // Stretched over its parent, the size delta (not the size) sets the distance.
  platform::UiRect& stretched = MakeRect("stretched");
  stretched.SetAnchors({0, 0}, {1, 1});
  stretched.SetSizeDelta({-20, -40});
  stretched.SetAnchoredPosition({0, 0});
  auto top = Linear<SlideSettings>(1);
  auto instance = top->CreateInstance(service, stretched);
  // The size delta keeps its sign, so 2 * -40 puts the start at -80, below the resting place.
  EXPECT_EQ(Vec2(instance->FromPos()), Vec2(0, -80));

  // Played, the panel starts at its from pose and ends where it was.
  auto in = Linear<SlideSettings>(0.5f);
  AnimationService::Play(&rect, in);
  // The from pose is applied inside Play, before any frame is stepped, so the panel never shows at
  // its resting place first.
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(10, 620));
  StepSeconds(0.6);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(10, 20));
  EXPECT_FALSE(AnimationService::IsAnimated(&rect));
  ExpectOnlyInfoLogs();
}

// Each run lasts 1 s. The scale goes 1 to 0 first, then 0 to 1, then back again, so the checks
// fall at about 0.5, 1.05, 1.55 and 2.05 s.
TEST_F(AnimationServiceTest, PingPongStartsReversedAndTurnsAtEachEnd) {
  platform::UiRect& rect = MakeRect("dot");
  auto scale = Linear<ScaleSettings>(1);
  scale->_playBackType = Playback::PingPong;
  int ends = 0;
  auto instance = AnimationService::Play(&rect, scale, [&] { ++ends; });
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->Reversed());
  EXPECT_FLOAT_EQ(ScaleX(rect), 1);  // the first run goes from the end pose back
  StepSeconds(0.5);
  EXPECT_NEAR(ScaleX(rect), 0.5f, 0.03f);
  StepSeconds(0.55);
  EXPECT_FALSE(instance->Reversed());
  // About 0.05 s into the second run the scale is close to 0 and growing again.
  EXPECT_LT(ScaleX(rect), 0.1f);
  EXPECT_EQ(ends, 1);
  StepSeconds(0.5);
  EXPECT_NEAR(ScaleX(rect), 0.5f, 0.05f);
  StepSeconds(0.5);
  EXPECT_TRUE(instance->Reversed());
  EXPECT_GT(ScaleX(rect), 0.85f);
  // The end callback came at the first turn and is not repeated at later ones, although the
  // animation goes on.
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(AnimationService::IsAnimated(&rect));

  // Stopped on a reversed run, it is left at the forward end pose.
  StepSeconds(0.5);
  instance->Stop();
  EXPECT_FLOAT_EQ(ScaleX(rect), 1);
  EXPECT_FALSE(AnimationService::IsAnimated(&rect));
}

// The alpha falls at the same rate wherever it starts, by 1 per second here. From 0.4, a wait of
// 0.2 s leaves 0.2 and a wait of 0.45 s is past the end. Starting every fade at 1 would make a
// half-faded group flash.
TEST_F(AnimationServiceTest, AFadeOutContinuesFromAPartialAlphaForTheRemainingShare) {
  struct Case {
    float startAlpha;
    double after;
    float expected;
  };
  // A full fade takes 1 s; from 0.4 it takes 0.4 s.
  const Case cases[] = {{0.4f, 0.2, 0.2f}, {0.4f, 0.45, 0}, {1, 0.5, 0.5f}, {1, 0.9, 0.1f}, {1, 1.05, 0}};
  for (const Case& c : cases) {
    platform::UiRect& rect = MakeRect("faded");
    auto& group = rect.sceneObject().AddComponent<platform::AlphaGroup>();
    group.SetAlpha(c.startAlpha);
    auto fade = Linear<FadeSettings>(2);
    fade->_fadeDirection = Direction::Out;
    AnimationService::Play(&rect, fade);
    StepSeconds(c.after);
    EXPECT_NEAR(group.Alpha(), c.expected, 0.02f) << "from " << c.startAlpha << " after " << c.after;
    // Clears the records of this case, so no run carries over into the next one.
    AnimationService::StopAllAnimations();
  }
}

TEST_F(AnimationServiceTest, AnimationsRunOnRealTimeWhileTheGameIsPaused) {
  platform::UiRect& rect = MakeRect("paused");
  auto pop = Linear<ScaleSettings>(0.5f);
  platform::Time::SetTimeScale(0);
  bool ended = false, actionRan = false;
  // With a delay of 0.2 s and a duration of 0.5 s, 0.45 s of real time is halfway: (0.45 - 0.2) /
  // 0.5 = 0.5. The run is over at 0.7 s, before the check at 0.75 s.
  AnimationService::Play(&rect, pop, 0.2f, [&] { ended = true; });
  AnimationService::ActionIn([&] { actionRan = true; }, 0.1f);  // game time: held by the pause
  EXPECT_FLOAT_EQ(ScaleX(rect), 0);
  StepSeconds(0.45);
  EXPECT_NEAR(ScaleX(rect), 0.5f, 0.05f);
  StepSeconds(0.3);
  EXPECT_TRUE(ended);
  EXPECT_FLOAT_EQ(ScaleX(rect), 1);
  EXPECT_FALSE(actionRan);
  // Only now does game time move, so the 0.1 s wait of the action begins to count and ends within
  // the next step.
  platform::Time::SetTimeScale(1);
  StepSeconds(0.15);
  EXPECT_TRUE(actionRan);
}

TEST_F(AnimationServiceTest, DelaysHoldTheStartPoseUnlessTheFirstIterationWaitsAsItIs) {
  for (bool delayBeforeFirstIteration : {false, true}) {
    platform::UiRect& rect = MakeRect("delayed");
    // Neither the start pose 0 nor the end pose 1, so the check can tell an untouched rectangle
    // from one already posed.
    rect.transform().SetLocalScale({0.7f, 0.7f, 0.7f});
    auto pop = Linear<ScaleSettings>(1);
    pop->_delay = 0.2f;
    pop->_delayBeforeFirstIteration = delayBeforeFirstIteration;
    AnimationService::Play(&rect, pop);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(ScaleX(rect), delayBeforeFirstIteration ? 0.7f : 0) << delayBeforeFirstIteration;
    StepSeconds(0.2);
    // The flag changes only what is shown during the wait. In both cases the run is 0.1 s old at
    // 0.3 s, hence a scale of 0.1.
    EXPECT_NEAR(ScaleX(rect), 0.1f, 0.03f);
  }
}

TEST_F(AnimationServiceTest, ANewAnimationJumpsTheRunningOneToItsEndAndLoopsCallBackOnce) {
  platform::UiRect& rect = MakeRect("busy", {100, 100}, {0, 0});
  auto pop = Linear<ScaleSettings>(1);
  pop->_playBackType = Playback::Loop;
  int loopEnds = 0;
  auto first = AnimationService::Play(&rect, pop, [&] { ++loopEnds; });
  StepSeconds(1.6);
  // For a loop the end callback marks the end of the first run only.
  EXPECT_EQ(loopEnds, 1);
  EXPECT_NEAR(ScaleX(rect), 0.58f, 0.05f);  // the second run is under way
  EXPECT_EQ(AnimationService::InstancesPlayingSetting(pop.get()).size(), 1u);

  auto slide = Linear<SlideSettings>(1);
  AnimationService::Play(&rect, slide);
  // The running pop is brought to its end pose before the slide takes over; otherwise the
  // rectangle would keep the scale of about 0.58 it had when interrupted.
  EXPECT_FLOAT_EQ(ScaleX(rect), 1);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(0, 200));
  EXPECT_TRUE(AnimationService::InstancesPlayingSetting(pop.get()).empty());
  // The replaced instance stopped late does not drop its successor's record.
  first->Stop();
  EXPECT_TRUE(AnimationService::IsAnimated(&rect));
  StepSeconds(2);
  // Neither the jump to the end nor the late Stop counts as another end for the callback.
  EXPECT_EQ(loopEnds, 1);
}

TEST_F(AnimationServiceTest, CombinedPosesBlendEveryPart) {
  platform::UiRect& rect = MakeRect("spinner");
  auto spinScale = Linear<SpinScaleSettings>(1);
  spinScale->_from = 0;
  spinScale->_to = 90;
  spinScale->_fromScale = 0;
  spinScale->_toScale = 2;
  AnimationService::Play(&rect, spinScale);
  StepSeconds(0.5);
  // Halfway, scale and angle are both blended: 0 to 2 gives 1 and 0 to 90 gives 45 degrees.
  EXPECT_NEAR(ScaleX(rect), 1, 0.05f);
  EXPECT_NEAR(rect.transform().LocalEulerAngles().z, 45, 2);
  // A zero scale in a pose keeps its rotation.
  spinScale->_from = 30;
  // Rotation and scale are read from the instance separately, because a zero scale would wipe out
  // the rotation if both were packed into one matrix.
  auto instance = spinScale->CreateInstance(*AnimationService::Instance(), rect);
  EXPECT_NEAR(glm::degrees(glm::angle(instance->FromRot())), 30, 0.01f);
  EXPECT_EQ(instance->FromScale(), Vec3(0, 0, 0));
}

TEST_F(AnimationServiceTest, MissingPartsWarnAndPlayNothing) {
  platform::UiRect& rect = MakeRect("target");
  auto pop = Linear<ScaleSettings>(1);
  EXPECT_EQ(AnimationService::Play(nullptr, pop), nullptr);
  EXPECT_EQ(AnimationService::Play(&rect, nullptr), nullptr);
  // The cast picks the overload that takes a sequence; a bare nullptr would not say which one is
  // meant.
  EXPECT_EQ(AnimationService::Play(&rect, static_cast<const std::vector<std::shared_ptr<AnimationSettings>>*>(nullptr)),
            nullptr);
  std::vector<std::string> warnings;
  for (const auto& [type, message] : log().Messages())
    if (type == platform::LogType::Warning) warnings.push_back(message);
  // Comparing the whole list checks the order too, and that each call warned exactly once.
  EXPECT_EQ(warnings, (std::vector<std::string>{"Trying to animate a null RectTransform...",
                                                "Trying to play a null AnimationSetting...",
                                                "Trying to play a null AnimationSetting sequence..."}));
  // The warnings above were provoked, so they are cleared before the check that only information
  // was logged.
  log().Clear();

  // A rectangle destroyed mid-run ends its routine quietly.
  AnimationService::Play(&rect, pop);
  platform::Destroy(&rect.sceneObject());
  // Longer than the 1 s run, so the routine would have reached every step that touches the
  // destroyed rectangle.
  StepSeconds(1.2);
  ExpectOnlyInfoLogs();
}

TEST_F(AnimationServiceTest, DispatchPairsByIndexAndSequencesPlayInTurn) {
  platform::UiRect* rects[] = {&MakeRect("a"), &MakeRect("b"), &MakeRect("c")};
  auto pop = Linear<ScaleSettings>(0.2f);
  auto slide = Linear<SlideSettings>(0.2f);
  const std::vector<platform::UiRect*> all(std::begin(rects), std::end(rects));
  // Pairing stops at the shorter list: three rectangles and two settings give two instances, and
  // the third rectangle stays untouched. A single setting, used further down, goes to all three.
  EXPECT_EQ(AnimationExtends::PlayAnimationDispatch(all, {pop, slide}).size(), 2u);
  EXPECT_TRUE(AnimationService::IsAnimated(rects[0]));
  EXPECT_TRUE(AnimationService::IsAnimated(rects[1]));
  EXPECT_FALSE(AnimationService::IsAnimated(rects[2]));
  EXPECT_EQ(AnimationExtends::PlayAnimationDispatch(all, pop).size(), 3u);
  AnimationService::StopAllAnimations();

  auto grow = Linear<ScaleSettings>(0.2f);
  grow->_from = 1;
  grow->_to = 3;
  // The second part starts where the first ends, at scale 1. At 0.1 s the pop is halfway at 0.5,
  // at 0.3 s the growth is halfway from 1 to 3 at 2, and at 0.5 s both parts are over.
  auto sequence = AnimationExtends::PlayAnimationSequence(rects[2], {pop, grow});
  StepSeconds(0.1);
  EXPECT_NEAR(ScaleX(*rects[2]), 0.5f, 0.1f);
  StepSeconds(0.2);
  EXPECT_EQ(sequence->CurrentIndex(), 1);
  EXPECT_NEAR(ScaleX(*rects[2]), 2, 0.3f);
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(ScaleX(*rects[2]), 3);
  EXPECT_TRUE(sequence->Finished());
}

// A loop whose runs take no time would never hand control back if it did not wait for a frame
// between runs, so reaching the checks at all is part of the test.
TEST_F(AnimationServiceTest, ALoopOfNoLengthWaitsAFramePerRun) {
  platform::UiRect& rect = MakeRect("instant");
  auto blink = Linear<ScaleSettings>(0);
  blink->_playBackType = Playback::Loop;
  AnimationService::Play(&rect, blink);
  StepSeconds(0.1);
  EXPECT_FLOAT_EQ(ScaleX(rect), 1);
  EXPECT_TRUE(AnimationService::IsAnimated(&rect));
}

TEST_F(AnimationServiceTest, TheServiceObjectIsMadeOnceAndFadesGroupsOnGameTime) {
  AnimationService* service = AnimationService::Instance();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->sceneObject().Name(), "[Animation Service]");
  // A second call must return the same component, as the running animations are recorded in it.
  EXPECT_EQ(AnimationService::Instance(), service);
  platform::UiRect& rect = MakeRect("panel");
  auto& group = rect.sceneObject().AddComponent<platform::AlphaGroup>();
  bool done = false;
  service->FadeIn(&group, 0.5f, [&] { done = true; });
  // FadeIn sets the group to 0 at once, whatever alpha it had, and then takes the given 0.5 s to
  // reach 1.
  EXPECT_EQ(group.Alpha(), 0);
  StepSeconds(0.25);
  EXPECT_NEAR(group.Alpha(), 0.5f, 0.05f);
  StepSeconds(0.3);
  EXPECT_EQ(group.Alpha(), 1);
  EXPECT_TRUE(done);
}

TEST_F(AnimationServiceTest, TheShippedMenuAnimationsLoadAndPlay) {
  auto pop = platform::SettingsAssets::Load<ScaleSettings>("menus/PopIn");
  auto fadeIn = platform::SettingsAssets::Load<FadeSettings>("menus/FadeIn");
  auto fadeOut = platform::SettingsAssets::Load<FadeSettings>("menus/FadeOut");
  auto slide = platform::SettingsAssets::Load<SlideSettings>("menus/SlideInBottom");
  auto pulse = platform::SettingsAssets::Load<BounceSettings>("menus/ButtonPulse");
  auto press = platform::SettingsAssets::Load<ScaleSettings>("menus/ButtonPress");
  // Stops the test here if an asset is missing, since the lines below read through the pointers.
  ASSERT_TRUE(pop && fadeIn && fadeOut && slide && pulse && press);
  ExpectOnlyInfoLogs();
  EXPECT_EQ(fadeOut->_fadeDirection, Direction::Out);
  EXPECT_EQ(slide->_direction, SlideSettings::Direction::Bottom);
  EXPECT_EQ(pulse->PlayBackType(), Playback::PingPong);

  // The pop overshoots a little and settles at full size.
  platform::UiRect& rect = MakeRect("popped");
  float widest = 0;
  AnimationService::Play(&rect, pop);
  // The scale is sampled before each step, so the start pose is included and the peak in the
  // middle of the run is caught. The 25 frames must outlast the pop, because the settled size is
  // checked right after.
  for (int i = 0; i < 25; ++i, Step()) widest = std::max(widest, ScaleX(rect));
  EXPECT_GT(widest, 1.02f);
  EXPECT_FLOAT_EQ(ScaleX(rect), 1);
  // The press dips and comes back to where it started.
  AnimationService::Play(&rect, press);
  // The first check falls inside the dip and the second 0.2 s after the start, when the press must
  // have returned.
  StepSeconds(0.08);
  EXPECT_LT(ScaleX(rect), 0.95f);
  StepSeconds(0.12);
  EXPECT_NEAR(ScaleX(rect), 1, 1e-4f);
}

}  // namespace
