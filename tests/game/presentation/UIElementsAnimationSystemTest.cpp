/*
 * Checks that a panel's elements jump off screen when it is activated and then slide back to their
 * places one after another. The panel is built inactive and the system's list, easing and duration
 * are filled in before a test activates it, because activation is what reads the positions and
 * moves the elements out.
 */
#include "game/presentation/UIElementsAnimationSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

using game::presentation::UIElementsAnimationSystem;
using platform::Vec2;

namespace {

class UIElementsAnimationSystemTest : public testkit::EngineTest {
protected:
  // A panel, built inactive, with elements right of, left of and on the centre line.
  void SetUp() override {
    EngineTest::SetUp();
    panel = &Create("Panel");
    panel->SetActive(false);
    panel->AddComponent<platform::UiRect>();
    for (Vec2 at : {Vec2{100, 50}, Vec2{-200, 0}, Vec2{0, -80}}) {
      auto& rect = panel->CreateChild("Element").AddComponent<platform::UiRect>();
      rect.SetAnchoredPosition(at);
      rects.push_back(&rect);
    }
    system = &panel->AddComponent<UIElementsAnimationSystem>();
    for (platform::UiRect* rect : rects) system->_uiRectsList.emplace_back(rect);
    // Linear easing makes the distance covered proportional to the time elapsed, which the
    // comparison of the two elements' progress builds on.
    system->_showEasing = platform::Ease::Linear;
    system->_showTime = 0.5f;
  }
  float X(int i) const { return rects[static_cast<size_t>(i)]->AnchoredPosition().x; }

  platform::SceneObject* panel = nullptr;
  std::vector<platform::UiRect*> rects;
  UIElementsAnimationSystem* system = nullptr;
};

}  // namespace

TEST_F(UIElementsAnimationSystemTest, ElementsWaitOffScreenOnTheirSideAndSlideInOneAfterAnother) {
  panel->SetActive(true);
  // No frame has been stepped yet, so the positions are stored and the elements moved out during
  // activation itself. A frame drawn before that would show them in place.
  ASSERT_EQ(system->initPos().size(), 3u);
  EXPECT_EQ(system->initPos()[0], platform::Vec3(100, 50, 0));
  EXPECT_EQ(system->initPos()[2], platform::Vec3(0, -80, 0));
  EXPECT_EQ(X(0), 1500);
  EXPECT_EQ(X(1), -1500);
  EXPECT_EQ(X(2), -1500) << "the centre line goes left";
  EXPECT_EQ(rects[0]->AnchoredPosition().y, 50) << "only x moves";

  StepSeconds(0.05);
  EXPECT_EQ(X(0), 1500) << "the first waits 0.1 s";
  StepSeconds(0.1);  // 0.15 s
  EXPECT_LT(X(0), 1500);
  EXPECT_GT(X(0), 100);
  EXPECT_EQ(X(1), -1500);
  StepSeconds(0.1);  // 0.25 s
  EXPECT_GT(X(1), -1500);
  EXPECT_EQ(X(2), -1500);
  StepSeconds(0.1);  // 0.35 s
  EXPECT_GT(X(2), -1500);
  // Each distance is divided by its full path: 1500 - 100 = 1400 and -200 + 1500 = 1300. At 0.35 s
  // the first has moved for 0.25 s of its 0.5 s and the second for 0.15 s, so about 0.5 stands
  // against 0.3.
  const float firstDone = (1500 - X(0)) / 1400, secondDone = (X(1) + 1500) / 1300;
  EXPECT_GT(firstDone, secondDone) << "the first is further on its way than the second";

  StepSeconds(0.5);  // 0.85 s: the last left at 0.3 s and took 0.5 s
  EXPECT_NEAR(X(0), 100, 1e-3f);
  EXPECT_NEAR(X(1), -200, 1e-3f);
  EXPECT_NEAR(X(2), 0, 1e-3f);
}
