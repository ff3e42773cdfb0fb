#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

using namespace platform;

namespace {

class CanvasTest : public uitest::UiTest {};

// A canvas, a rectangle and a button answer from what they found above them on earlier frames:
// each change to the parts above (or on the same object) must reach the next answer, whether it
// counts as a change of the scenes' shape or is only a part marked for destruction.
TEST_F(CanvasTest, RootsScalesAndButtonsFollowEveryChangeAboveAfterQuietFrames) {
  struct Scene {
    SceneObject* top;     // a plain object holding the UI
    Canvas* outer;        // on `top`, with a scaler of 2
    SceneObject* middle;  // under the outer canvas, with a group
    Canvas* inner;        // under `middle`
    Button* button;       // under the inner canvas
    SceneObject* blocker;  // apart, with a group that stops interaction
  };
  struct Case {
    const char* change;
    void (*apply)(Scene&);
    bool innerIsRoot;
    float innerScale;
    bool interactable;
  };
  const Case cases[] = {
      {"nothing", [](Scene&) {}, false, 2, true},
      {"the outer canvas disabled", [](Scene& s) { s.outer->SetEnabled(false); }, true, 1, true},
      {"the outer canvas destroyed", [](Scene& s) { Destroy(s.outer); }, true, 1, true},
      {"the outer scaler destroyed", [](Scene& s) { Destroy(s.outer->GetComponent<CanvasScaler>()); }, false, 1, true},
      {"the outer scaler disabled",
       [](Scene& s) { s.outer->GetComponent<CanvasScaler>()->SetEnabled(false); }, false, 1, true},
      {"the outer scaler changed",
       [](Scene& s) { s.outer->GetComponent<CanvasScaler>()->SetScaleFactor(3); }, false, 3, true},
      {"the inner canvas moved out",
       [](Scene& s) { s.inner->sceneObject().SetParent(nullptr); }, true, 1, true},
      {"a canvas added above the outer one",
       [](Scene& s) {
         auto& scaler = s.top->AddComponent<CanvasScaler>();
         scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
         scaler.SetScaleFactor(4);
         s.top->AddComponent<Canvas>();
       },
       false, 4, true},
      {"the middle group not interactable",
       [](Scene& s) { s.middle->GetComponent<AlphaGroup>()->SetInteractable(false); }, false, 2, false},
      {"the middle group disabled after it stopped interaction",
       [](Scene& s) {
         auto* group = s.middle->GetComponent<AlphaGroup>();
         group->SetInteractable(false);
         group->SetEnabled(false);
       },
       false, 2, true},
      {"a blocking group added on the button",
       [](Scene& s) { s.button->sceneObject().AddComponent<AlphaGroup>().SetInteractable(false); }, false, 2, false},
      {"the middle group destroyed, a second one there blocks",
       [](Scene& s) {
         AlphaGroup* first = s.middle->GetComponent<AlphaGroup>();
         s.middle->AddComponent<AlphaGroup>().SetInteractable(false);
         EXPECT_TRUE(s.button->IsInteractable());  // the first group is the one that counts
         Destroy(first);
       },
       false, 2, false},
      {"the outer canvas destroyed, a second one there takes over",
       [](Scene& s) {
         s.outer->SetEnabled(false);
         s.outer->sceneObject().AddComponent<Canvas>();
         EXPECT_TRUE(s.inner->IsRootCanvas());  // the first canvas is the one that counts
         Destroy(s.outer);
       },
       false, 2, true},
      {"the whole tree moved under a blocking group",
       [](Scene& s) { s.top->SetParent(s.blocker, false); },
       false, 2, false},
      {"the middle group ignores a blocking group above it",
       [](Scene& s) {
         s.top->AddComponent<AlphaGroup>().SetInteractable(false);
         s.middle->GetComponent<AlphaGroup>()->SetIgnoreParentGroups(true);
       },
       false, 2, true},
  };

  for (const Case& c : cases) {
    Scene s{};
    s.top = &Create("Top");
    SceneObject& outerObject = s.top->CreateChild("Outer");
    s.outer = &outerObject.AddComponent<Canvas>();
    auto& scaler = outerObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(2);
    outerObject.AddComponent<UiRect>();
    s.middle = &MakeRect(outerObject, "Middle", {0, 0, 200, 200});
    s.middle->AddComponent<AlphaGroup>();
    SceneObject& innerObject = MakeRect(*s.middle, "Inner", {0, 0, 100, 100});
    s.inner = &innerObject.AddComponent<Canvas>();
    s.button = &MakeImage(innerObject, "Button", {0, 0, 50, 50}).sceneObject().AddComponent<Button>();
    s.blocker = &Create("Blocker");
    s.blocker->AddComponent<AlphaGroup>().SetInteractable(false);

    for (int frame = 0; frame < 2; ++frame) {
      Step();
      ASSERT_FALSE(s.inner->IsRootCanvas());
      ASSERT_EQ(s.inner->RootCanvas(), s.outer);
      ASSERT_FLOAT_EQ(s.inner->ScaleFactor(), 2);
      ASSERT_TRUE(s.button->IsInteractable());
    }
    c.apply(s);
    EXPECT_EQ(s.inner->IsRootCanvas(), c.innerIsRoot) << c.change;
    EXPECT_EQ(s.inner->RootCanvas() == s.inner, c.innerIsRoot) << c.change;
    EXPECT_FLOAT_EQ(s.inner->ScaleFactor(), c.innerScale) << c.change;
    EXPECT_EQ(s.button->IsInteractable(), c.interactable) << c.change;
    Step();  // destructions done: the same answers
    EXPECT_EQ(s.inner->IsRootCanvas(), c.innerIsRoot) << c.change;
    EXPECT_FLOAT_EQ(s.inner->ScaleFactor(), c.innerScale) << c.change;
    EXPECT_EQ(s.button->IsInteractable(), c.interactable) << c.change;
    Destroy(s.top);
    Destroy(s.blocker);
    if (!s.inner->sceneObject().Parent()) Destroy(&s.inner->sceneObject());
    Step();
  }
}

// A root overlay is placed from counts and its transform's version: after quiet frames each
// thing that moves or sizes it must reach the next frame's layout and the next hit test, which
// find it covering the screen again (its centre at the screen's, scaled by its factor).
TEST_F(CanvasTest, AnOverlayRootIsPlacedAgainAfterQuietFramesWhateverMovedIt) {
  struct Scene {
    SceneObject* holder;
    Canvas* canvas;
    CanvasScaler* scaler;
  };
  struct Case {
    const char* change;
    void (*apply)(Scene&);
    float scale;
  };
  const Case cases[] = {
      {"nothing", [](Scene&) {}, 2},
      {"the root moved", [](Scene& s) { s.canvas->transform().SetLocalPosition({5, 6, 7}); }, 2},
      {"the root turned", [](Scene& s) { s.canvas->transform().SetLocalRotation(math::Euler({0, 0, 30})); }, 2},
      {"the holder moved", [](Scene& s) { s.holder->transform().SetLocalPosition({-40, 90, 0}); }, 2},
      {"the holder scaled", [](Scene& s) { s.holder->transform().SetLocalScale({3, 3, 3}); }, 2},
      {"the scaler changed", [](Scene& s) { s.scaler->SetScaleFactor(4); }, 4},
      {"the scaler disabled", [](Scene& s) { s.scaler->SetEnabled(false); }, 1},
      {"the screen resized", [](Scene&) { Input::SetScreenSize({720, 1560}); }, 2},
  };
  for (const Case& c : cases) {
    Input::SetScreenSize({540, 1170});
    Scene s{};
    s.holder = &Create("Holder");
    SceneObject& root = s.holder->CreateChild("Root");
    s.canvas = &root.AddComponent<Canvas>();
    s.scaler = &root.AddComponent<CanvasScaler>();
    s.scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    s.scaler->SetScaleFactor(2);
    root.AddComponent<UiRect>();
    // A full-screen image: hit anywhere on the screen while the root covers it.
    auto& cover = root.CreateChild("Cover").AddComponent<UiRect>();
    cover.StretchToParent();
    cover.sceneObject().AddComponent<Image>();
    const auto expectPlaced = [&](const char* when) {
      const Vec2 screen = Input::ScreenSize();
      const UiElement* corner = UiLayout::Get().HitTestNow(screen - Vec2(1, 1));  // places the root first
      EXPECT_TRUE(corner && corner->object->Name() == "Cover") << c.change << when;
      const Transform& t = root.transform();
      EXPECT_NEAR(glm::distance(t.Position(), Vec3(screen * 0.5f, 0)), 0, 1e-3f) << c.change << when;
      EXPECT_NEAR(glm::distance(t.LossyScale(), Vec3(c.scale)), 0, 1e-4f) << c.change << when;
    };
    for (int frame = 0; frame < 2; ++frame) {
      Step();
      UiLayout::Get().HitTestNow({1, 1});
    }
    c.apply(s);
    expectPlaced(", at once");
    Step();
    expectPlaced(", the next frame");
    Destroy(s.holder);
    Step();
  }
}

}  // namespace
