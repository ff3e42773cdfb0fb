/*
 * Plays menu transitions on a menu that is already shown and compares the body's alpha, scale and
 * position with the values expected at given times. The fixture's Play starts a transition and
 * counts its completions, StepSeconds moves time on, and small readers fetch the state from the
 * menu's body. Since the tests share one menu within a run, starting a transition replaces the one
 * still running there. The tests at the end need no menu: they overwrite transition objects from
 * JSON and check the fields and the total duration.
 */
#include "framework/menus/Transition.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "MenuFixture.h"
#include "framework/menus/Animator.h"
#include "framework/menus/Fade.h"
#include "framework/menus/Move.h"
#include "framework/menus/MoveAndFade.h"
#include "framework/menus/Pop.h"
#include "framework/menus/Scale.h"
#include "framework/menus/Wait.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/base/JsonRecord.h"
#include "platform/core/Time.h"

namespace menutest {
namespace {

using namespace framework::menus;
using platform::Vec2;
using platform::Vec3;

class TransitionTest : public MenuFixture {
protected:
  // Showing the menu immediately leaves its body in place with no opening transition of its own,
  // so that later changes come from the transition a test plays.
  void SetUp() override {
    MenuFixture::SetUp();
    manager = &MakeManager();
    menu = &Get<MenuAlpha>(*manager);
    menu->ShowImmediately();
  }
  Body& body() { return *menu->basics.Body; }
  float alpha() { return body().AlphaGroup()->Alpha(); }
  Vec3 scale() { return body().transform().LocalScale(); }
  Vec2 position() { return body().UiRect()->AnchoredPosition(); }

  // Plays the transition on the menu and counts its completions.
  void Play(Transition& transition) { transition.Play(*menu, [this] { ++completed; }); }

  MenuManager* manager = nullptr;
  Menu* menu = nullptr;
  // Adds up over all transitions played in a test; a test that plays several and wants a count for
  // each has to reset it.
  int completed = 0;
};

// Start, middle and end of each kind; SetToFrom and SetToTo put the panel at the two ends.
TEST_F(TransitionTest, EachKindMovesThePanelFromItsStartToItsEnd) {
  struct Panel {
    float alpha;
    Vec3 scale;
    Vec2 position;
  };
  auto fade = std::make_shared<Fade>();  // 0.25 s, 0 -> 1
  auto grow = std::make_shared<Scale>();
  grow->_from = {0.5f, 0.5f, 1};
  grow->_to = {1.5f, 1.5f, 1};
  auto slide = std::make_shared<Move>();
  slide->_from = {0, -1};  // a 300 high panel starts 300 below its anchor
  auto pop = std::make_shared<Pop>();
  // The fade ends at 0.1 + 0.2 = 0.3 s, inside the 0.4 s that the loop below steps through.
  pop->_popProperties.FadeDelay = 0.1f;
  pop->_popProperties.FadeDuration = 0.2f;
  auto rise = std::make_shared<MoveAndFade>();
  rise->_moveFadeProperties.ToPosition = {0, 1};  // ends one panel height (300) above
  rise->_moveFadeProperties.FromPosition = {-1, 0};
  struct Case {
    const char* name;
    std::shared_ptr<Transition> transition;
    Panel start, end;
  };
  // Move positions are multiples of the panel's own size, 400 wide and 300 high here: a factor of
  // -1 in x becomes -400. Properties a kind does not drive are expected at the values the loop
  // resets them to.
  const Case cases[] = {
      {"Fade", fade, {0, {1, 1, 1}, {0, 0}}, {1, {1, 1, 1}, {0, 0}}},
      {"Scale", grow, {1, {0.5f, 0.5f, 1}, {0, 0}}, {1, {1.5f, 1.5f, 1}, {0, 0}}},
      {"Move", slide, {1, {1, 1, 1}, {0, -300}}, {1, {1, 1, 1}, {0, 0}}},
      {"Pop", pop, {0, {0, 0, 0}, {0, 0}}, {1, {1, 1, 1}, {0, 0}}},
      {"MoveAndFade", rise, {0, {1, 1, 1}, {-400, 0}}, {1, {1, 1, 1}, {0, 300}}},
  };
  auto expectPanel = [this](const Panel& p, const char* where) {
    EXPECT_NEAR(alpha(), p.alpha, 1e-4f) << where;
    EXPECT_NEAR(scale().x, p.scale.x, 1e-4f) << where;
    EXPECT_NEAR(position().x, p.position.x, 1e-3f) << where;
    EXPECT_NEAR(position().y, p.position.y, 1e-3f) << where;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each kind drives only some of these properties. Without the reset, the scale of 1.5 left by
    // Scale would still be there when Move is checked.
    body().AlphaGroup()->SetAlpha(1);
    body().transform().SetLocalScale({1, 1, 1});
    body().UiRect()->SetAnchoredPosition({0, 0});
    completed = 0;
    Play(*c.transition);
    // No frame has passed yet: Play itself must put the panel at its start, or the menu would show
    // one frame in the wrong place.
    expectPanel(c.start, "at the start");
    StepSeconds(0.1);
    EXPECT_EQ(completed, 0);
    StepSeconds(0.3);
    EXPECT_EQ(completed, 1);
    expectPanel(c.end, "at the end");
    // SetToFrom and SetToTo place the panel directly, without a step.
    c.transition->SetToFrom(*menu);
    expectPanel(c.start, "SetToFrom");
    c.transition->SetToTo(*menu);
    expectPanel(c.end, "SetToTo");
  }
}

// With no duration the completion callback runs inside Play, so a caller must have its own state
// ready before it calls Play.
TEST_F(TransitionTest, AZeroLengthFadeEndsBeforePlayReturns) {
  auto fade = MakeFade(0, 0.2f, 0.8f);
  Play(*fade);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(alpha(), 0.8f);
}

TEST_F(TransitionTest, APopHoldsItsScaleOnceReachedUntilTheFadeEnds) {
  Pop pop;
  pop._popProperties.FadeDelay = 0.1f;
  pop._popProperties.FadeDuration = 0.2f;
  pop._popProperties.ScaleDuration = 0.25f;
  // The total is the later of the two ends: the fade's 0.1 + 0.2 = 0.3 s against the scale's 0.25
  // s.
  EXPECT_FLOAT_EQ(pop._popProperties.TotalDuration(), 0.3f);
  Play(pop);
  StepSeconds(0.05);
  EXPECT_EQ(alpha(), 0) << "the fade waits for its delay";
  EXPECT_GT(scale().x, 0);
  // The scale finished at 0.25 s and must hold at 1, while the fade is (0.27 - 0.1) / 0.2 = 85 %
  // through its time. The transition is therefore not complete yet.
  StepSeconds(0.22);  // 0.27 s
  EXPECT_FLOAT_EQ(scale().x, 1);
  EXPECT_GT(alpha(), 0.5f);
  EXPECT_LT(alpha(), 1);
  EXPECT_EQ(completed, 0);
  StepSeconds(0.05);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(alpha(), 1);
}

TEST_F(TransitionTest, ACurveShapesTheBlendAndAlphaStaysWithinItsEnds) {
  Fade fade;
  fade._duration = 0.2f;
  // Overshoots to 2 halfway: the alpha is clamped to 1.
  fade._curve = platform::AnimationCurve({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
  Scale grow;
  grow._duration = 0.2f;
  grow._from = {0, 0, 0};
  grow._to = {1, 1, 1};
  grow._curve = fade._curve;
  Play(fade);
  StepSeconds(0.1);
  EXPECT_FLOAT_EQ(alpha(), 1);
  // Starts from time zero again, so another 0.1 s is halfway through 0.2 s. A blend of 2 between 0
  // and 1 gives a scale of 2, beyond its end value.
  Play(grow);
  StepSeconds(0.1);
  EXPECT_NEAR(scale().x, 2, 0.1f) << "scales are not clamped";
}

TEST_F(TransitionTest, WaitAndAnimatorRunOnGameTime) {
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->AddTrigger("Open");
  controller->AddFloat("Speed");
  // The animator sits on a child of the menu and is not handed to the transitions, so they have to
  // find it through the menu they are played on.
  auto& animator = menu->sceneObject().CreateChild("Rig").AddComponent<platform::Animator>();
  animator.SetController(controller);

  framework::menus::Animator trigger;
  trigger.parameterName = "Open";
  framework::menus::Animator speed;
  speed.parameterType = framework::menus::Animator::ParameterTypes::Float;
  speed.parameterName = "Speed";
  speed.parameterValueFloat = 2.5f;
  Wait wait;
  platform::Time::SetTimeScale(0);
  Play(trigger);
  // The parameter is set during Play even though game time stands still; only the completion waits
  // for time to pass.
  EXPECT_TRUE(animator.IsTriggerSet(platform::Animator::StringToHash("Open")));
  Play(speed);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
  Play(wait);
  StepSeconds(1);
  EXPECT_EQ(completed, 0) << "paused game time holds them";
  platform::Time::SetTimeScale(1);
  StepSeconds(0.3);
  // Three transitions were played but only one completes: a replaced transition drops its callback
  // instead of calling it late.
  EXPECT_EQ(completed, 1) << "the wait replaced the animator transitions of the same menu";
}

// Unlike Wait, a fade advances while the time scale is 0, so menus can still open and close over a
// paused game. The 0.3 s step exceeds the default 0.25 s.
TEST_F(TransitionTest, MotionRunsOnRealTimeWhileTheGameIsPaused) {
  platform::Time::SetTimeScale(0);
  Fade fade;
  Play(fade);
  StepSeconds(0.3);
  EXPECT_EQ(completed, 1);
  // The time scale is static state outside the fixture's members, so it is put back before the
  // test ends.
  platform::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

TEST(TransitionAssetTest, DesignerFilesFillTheTransitionFields) {
  platform::json::Json data;
  // An ASSERT, because the checks that follow mean nothing if the text did not parse.
  ASSERT_TRUE(platform::json::Parse(
      R"({"_popProperties": {"FadeDelay": 0.1, "ToScale": {"x": 2, "y": 2, "z": 1}, "ScaleCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}})",
      data, nullptr));
  framework::menus::Pop pop;
  EXPECT_TRUE(platform::json::Overwrite(pop, data).ok);
  EXPECT_FLOAT_EQ(pop._popProperties.FadeDelay, 0.1f);
  EXPECT_FLOAT_EQ(pop._popProperties.ToScale.x, 2);
  EXPECT_EQ(pop._popProperties.ScaleCurve.Length(), 2);
  EXPECT_FLOAT_EQ(pop._popProperties.FadeDuration, 0.25f) << "missing keys keep their defaults";
  // A value from the file and a default combine: FadeDelay 0.1 + FadeDuration 0.25 = 0.35 s.
  EXPECT_FLOAT_EQ(pop._popProperties.TotalDuration(), 0.35f);
}

// MoveAndFade shares Pop's code: its own file names (the record and its Move* fields) still fill it.
TEST(TransitionAssetTest, DesignerFilesFillTheMoveAndFadeFields) {
  platform::json::Json data;
  ASSERT_TRUE(platform::json::Parse(
      R"({"_moveFadeProperties": {"MoveDelay": 0.2, "MoveDuration": 0.5, "FromPosition": {"x": -1, "y": 0}, "ToPosition": {"x": 0, "y": 1}, "MoveCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}})",
      data, nullptr));
  framework::menus::MoveAndFade rise;
  EXPECT_TRUE(platform::json::Overwrite(rise, data).ok);
  const auto& p = rise._moveFadeProperties;
  EXPECT_FLOAT_EQ(p.MoveDelay, 0.2f);
  EXPECT_EQ(p.FromPosition, platform::Vec2(-1, 0));
  EXPECT_EQ(p.ToPosition, platform::Vec2(0, 1));
  EXPECT_EQ(p.MoveCurve.Length(), 2);
  EXPECT_FLOAT_EQ(p.FadeDuration, 0.25f) << "missing keys keep their defaults";
  // The move ends last, at 0.2 + 0.5 = 0.7 s, and so sets the total.
  EXPECT_FLOAT_EQ(p.TotalDuration(), 0.7f);
}

}  // namespace
}  // namespace menutest
