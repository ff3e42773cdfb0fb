/*
 * Drives UI hit testing and pointer events with injected input. ElementAt answers which element is
 * on top at a point, and the tests on order, masks and groups query it by object name through At.
 * Tests on presses inject down, move, up or cancel and then run a frame with Step, because the
 * handlers are called from that frame and not from the injection. Results are read from click
 * counters, button tints and a PointerLog, which keeps the calls it received in order.
 */
#include "platform/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Records pointer calls as strings such as "down@10,10", so one vector comparison checks kind,
// place and order together. Up and click are stored without a position. Each drag also adds its
// movement to deltas, so the two lists line up drag by drag.
class PointerLog : public Component, public IPointerHandler {
public:
  std::vector<std::string> events;
  std::vector<Vec2> deltas;
  // When set, the component runs ProcessFrame once more from inside its own update, to show that
  // input already handled in a frame is not delivered twice.
  bool processAgainInUpdate = false;

private:
  void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
  void OnPointerDrag(const PointerEvent& e) override {
    Add("drag", e);
    deltas.push_back(e.delta);
  }
  void OnPointerUp(const PointerEvent&) override { events.push_back("up"); }
  void OnPointerClick(const PointerEvent&) override { events.push_back("click"); }
  void OnUpdate() override {
    if (processAgainInUpdate) UiEventSystem::Get().ProcessFrame();
  }
  void Add(const char* what, const PointerEvent& e) {
    // The cast drops the fraction, so 10.9 would be logged as 10. The tests inject whole numbers.
    events.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(e.position.x)) + "," +
                     std::to_string(static_cast<int>(e.position.y)));
  }
};

class UiEventSystemTest : public uitest::UiTest {
protected:
  // The object of the top-most element taking rays at a point, by name ("" for none).
  std::string At(Vec2 p) {
    SceneObject* o = UiEventSystem::ElementAt(p);
    return o ? o->Name() : "";
  }
};

TEST_F(UiEventSystemTest, HitOrderFollowsSortingOrderThenHierarchyOrder) {
  Canvas& low = MakeCanvas("Low", 0);
  Canvas& high = MakeCanvas("High", 5);
  Canvas& late = MakeCanvas("Late", 0);
  MakeImage(high, "HighImage", {0, 0, 100, 100});
  MakeImage(low, "LowImage", {0, 0, 300, 300});
  MakeImage(late, "LateImage", {50, 50, 200, 200});
  // Parent covers x 200 to 300 and y 0 to 100. Child is placed relative to Parent and covers 200
  // to 250 by 0 to 50. Sibling covers 225 to 235 by 0 to 10, so the point (228, 5) lies in all
  // three.
  Image& parent = MakeImage(late, "Parent", {200, 0, 100, 100});
  MakeImage(parent.sceneObject(), "Child", {0, 0, 50, 50});
  MakeImage(late, "Sibling", {225, 0, 10, 10});
  // Higher sorting order wins over hierarchy order.
  EXPECT_EQ(At({60, 60}), "HighImage");
  // Same sorting order: the later canvas in the hierarchy is on top.
  EXPECT_EQ(At({150, 150}), "LateImage");
  // LateImage ends at 250 on both axes, so this point falls through to the lower canvas.
  EXPECT_EQ(At({290, 290}), "LowImage");
  // Inside a canvas: children above their parents, later siblings above both.
  EXPECT_EQ(At({210, 10}), "Child");
  EXPECT_EQ(At({228, 5}), "Sibling");
  EXPECT_EQ(At({290, 90}), "Parent");
  EXPECT_EQ(At({400, 400}), "");

  // Raising the low canvas puts it over everything.
  low.SetSortingOrder(10);
  // No Step comes between the setter and this query, so the new order has to count at once.
  EXPECT_EQ(At({60, 60}), "LowImage");
}

TEST_F(UiEventSystemTest, NestedCanvasDrawsWithItsRootUnlessItOverridesSorting) {
  Canvas& root = MakeCanvas("Root", 0);
  Canvas& other = MakeCanvas("Other", 3);
  MakeImage(other, "OtherImage", {0, 0, 100, 100});
  SceneObject& nestedObject = MakeRect(root.sceneObject(), "Nested", {0, 0, 100, 100});
  // Without the override the nested canvas goes by its root's order of 0 and loses to Other at 3.
  // With it, its own order of 4 wins.
  Canvas& nested = nestedObject.AddComponent<Canvas>();
  MakeImage(nestedObject, "NestedImage", {0, 0, 100, 100});
  EXPECT_EQ(At({10, 10}), "OtherImage");
  nested.SetOverrideSorting(true);
  nested.SetSortingOrder(4);
  EXPECT_EQ(At({10, 10}), "NestedImage");
  EXPECT_EQ(nested.EffectiveSortingOrder(), 4);
}

TEST_F(UiEventSystemTest, OnlyActiveEnabledRayTargetsInsideTheirMasksAreHit) {
  Canvas& canvas = MakeCanvas("Canvas");
  // Lies under all the images that must not be hit, so getting its name at (10, 10) proves that
  // each of them let the ray through.
  Image& below = MakeImage(canvas, "Below", {0, 0, 500, 500});
  Image& off = MakeImage(canvas, "Off", {0, 0, 100, 100});
  off.SetRaycastTarget(false);
  Image& disabled = MakeImage(canvas, "Disabled", {0, 0, 100, 100});
  disabled.SetEnabled(false);
  MakeImage(canvas, "Inactive", {0, 0, 100, 100}).sceneObject().SetActive(false);
  MakeRect(canvas.sceneObject(), "Label", {0, 0, 100, 100}).AddComponent<Text>();  // texts take no rays by default
  EXPECT_EQ(At({10, 10}), "Below");

  SceneObject& window = MakeRect(canvas.sceneObject(), "Window", {200, 200, 100, 100});
  window.AddComponent<RectMask>();
  // Relative to the window at 200 this covers 150 to 350 on both axes, while the mask leaves 200
  // to 300. The point (160, 160) is therefore inside the image but outside the mask.
  MakeImage(window, "Content", {-50, -50, 200, 200});
  EXPECT_EQ(At({250, 250}), "Content");
  EXPECT_EQ(At({160, 160}), "Below");  // outside the mask the content is not there
  // With the fallback gone the answer must be empty, which shows that the clipped content is not
  // hit and neither is the window, which has no graphic.
  below.SetEnabled(false);
  EXPECT_EQ(At({160, 160}), "");
}

TEST_F(UiEventSystemTest, TransparentFullScreenBlockerSwallowsEveryTouch) {
  Canvas& menus = MakeCanvas("Menus", 10);
  Image& image = MakeImage(menus, "ButtonImage", {100, 100, 200, 100});
  auto& button = image.sceneObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  // The blocker: an overlay canvas at 999999 carrying an invisible image, which covers the
  // whole canvas (no rectangle of its own is needed).
  SceneObject& blocker = Create("Blocker");
  auto& blockerCanvas = blocker.AddComponent<Canvas>();
  blockerCanvas.SetSortingOrder(999999);
  blocker.AddComponent<CanvasScaler>();
  // An alpha of 0 does not stop an image from taking rays; the hit test goes by the ray flag and
  // not by the colour.
  blocker.AddComponent<Image>().SetColor({0, 0, 0, 0});

  EXPECT_EQ(At({150, 150}), "Blocker");
  EXPECT_EQ(At({539, 1169}), "Blocker");
  EXPECT_EQ(At({0, 0}), "Blocker");
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  // Down and up are injected separately here because IsPointerOverUI has to be asked while the
  // finger is still on the screen.
  Input::InjectDown(0, {150, 150});
  Step();
  EXPECT_TRUE(UiEventSystem::IsPointerOverUI(0));
  Input::InjectUp(0);
  Step();

  blocker.SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, AlphaGroupsLetRaysThroughAndDisableButtonsBelow) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& back = MakeImage(canvas, "Back", {0, 0, 300, 300});
  SceneObject& panel = MakeRect(canvas.sceneObject(), "Panel", {0, 0, 300, 300});
  auto& group = panel.AddComponent<AlphaGroup>();
  Image& image = MakeImage(panel, "Yes", {0, 0, 100, 100});
  auto& button = image.sceneObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  (void)back;

  // The group switches off rays for the whole panel, so the touch lands on Back, which has no
  // button, and nothing is clicked.
  group.SetBlocksRaycasts(false);
  EXPECT_EQ(At({50, 50}), "Back");
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);

  group.SetBlocksRaycasts(true);
  // Unlike blocked rays, this leaves the image hit. The button still receives the touch in place
  // of Back but does not click.
  group.SetInteractable(false);
  EXPECT_EQ(At({50, 50}), "Yes");
  // IsInteractable also takes the groups above into account, while Interactable is just the
  // button's own flag and stays true.
  EXPECT_FALSE(button.IsInteractable());
  EXPECT_TRUE(button.Interactable());
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(image.Tint(), button.disabledColor);

  // A group that ignores its parents is not held back by them.
  auto& inner = image.sceneObject().AddComponent<AlphaGroup>();
  inner.SetIgnoreParentGroups(true);
  EXPECT_TRUE(button.IsInteractable());
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image.Tint(), button.normalColor);
}

TEST_F(UiEventSystemTest, ButtonListenersAddedOrRemovedDuringAClickDoNotDisturbIt) {
  Canvas& canvas = MakeCanvas("Canvas");
  auto& button = MakeImage(canvas, "Button", {0, 0, 100, 100}).sceneObject().AddComponent<Button>();
  std::vector<std::string> calls;
  // Declared before the first listener, which captures it by reference and is added before the
  // connection exists. It is filled in below, ahead of the tap that uses it.
  platform::Connection second;
  button.onClick.AddListener([&] {
    calls.push_back("first");
    // The first listener runs while the click is being handed out. The second must then be skipped
    // in this same click, and the one added here must not be called until a later click, so the
    // result is first and third.
    second.Disconnect();
    button.onClick.AddListener([&] { calls.push_back("added"); });
  });
  second = button.onClick.AddListener([&] { calls.push_back("second"); });
  button.onClick.AddListener([&] { calls.push_back("third"); });
  Tap({50, 50});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();

  // A listener that removes every listener (a screen's "End") runs once; nothing after it runs.
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([&] {
    calls.push_back("end");
    button.onClick.RemoveAllListeners();
  });
  button.onClick.AddListener([&] { calls.push_back("late"); });
  Tap({50, 50});
  // The second tap shows that the list stays empty after the click, and not just that the late
  // listener was skipped once.
  Tap({50, 50});
  EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
  EXPECT_EQ(button.onClick.ListenerCount(), 0u);
}

TEST_F(UiEventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  Canvas& canvas = MakeCanvas("Canvas");
  auto& a = MakeImage(canvas, "A", {0, 0, 100, 100}).sceneObject().AddComponent<Button>();
  auto& b = MakeImage(canvas, "B", {200, 0, 100, 100}).sceneObject().AddComponent<Button>();
  int aClicks = 0, bClicks = 0;
  a.onClick.AddListener([&] { ++aClicks; });
  b.onClick.AddListener([&] { ++bClicks; });

  Input::InjectDown(0, {50, 50});
  Step();
  EXPECT_EQ(a.TargetGraphic()->Tint(), a.pressedColor);
  // The press belongs to A and the release happens over B, so neither gets a click. A must still
  // return to its normal tint.
  Input::InjectMove(0, {250, 50});
  Step();
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(aClicks, 0);
  EXPECT_EQ(bClicks, 0);
  EXPECT_EQ(a.TargetGraphic()->Tint(), a.normalColor);

  // Sliding off and back onto the same button still clicks.
  Input::InjectDown(0, {50, 50});
  Step();
  Input::InjectMove(0, {250, 50});
  Step();
  Input::InjectMove(0, {60, 50});
  Step();
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(aClicks, 1);

  a.SetInteractable(false);
  // No frame has run since the setter, so the tint has to change right away.
  EXPECT_EQ(a.TargetGraphic()->Tint(), a.disabledColor);
  Tap({50, 50});
  EXPECT_EQ(aClicks, 1);
}

TEST_F(UiEventSystemTest, PressDragReleaseAndClickReachTheNearestHandlerAbove) {
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& surface = MakeRect(canvas.sceneObject(), "Surface", {0, 0, 540, 600});
  // The handler sits on the parent while the image that is hit is its child, so events must climb
  // from the hit element to the nearest object with a handler.
  auto& log = surface.AddComponent<PointerLog>();
  MakeImage(surface, "Pad", {0, 0, 540, 600});  // the hit element has no handler: it bubbles up
  log.processAgainInUpdate = true;             // a second ProcessFrame in the frame adds nothing

  Input::InjectDown(0, {10, 10});
  Step();
  Step();  // held still: no drag
  Input::InjectMove(0, {15, 10});
  Step();
  Input::InjectMove(0, {20, 12});
  Input::InjectMove(0, {15, 30});  // two moves in a frame: one drag with the whole movement
  Step();
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"down@10,10", "drag@15,10", "drag@15,30", "up", "click"}));
  // The first drag goes from (10, 10) to (15, 10), which is (5, 0). The second frame passes
  // through (20, 12) but ends at (15, 30), so its drag is (0, 20), measured from the last frame's
  // position.
  EXPECT_EQ(log.deltas, (std::vector<Vec2>{{5, 0}, {0, 20}}));

  // Released outside the handler: no click. Canceled: no click either.
  log.events.clear();
  Input::InjectDown(0, {10, 10});
  Step();
  // The surface is 600 high, so 900 lies outside it. The press still holds its handler, which gets
  // the drag and the up but no click.
  Input::InjectMove(0, {10, 900});
  Step();
  EXPECT_EQ(UiEventSystem::Get().PressedObject(0), &surface);
  Input::InjectUp(0);
  Step();
  Input::InjectDown(1, {10, 10});
  Step();
  Input::InjectCancel(1);
  Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"down@10,10", "drag@10,900", "up", "down@10,10", "up"}));
}

TEST_F(UiEventSystemTest, HandlerDeactivatedMidPressGetsNothingMore) {
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& surface = MakeRect(canvas.sceneObject(), "Surface", {0, 0, 540, 600});
  auto& log = surface.AddComponent<PointerLog>();
  surface.AddComponent<Image>();
  Input::InjectDown(0, {10, 10});
  Step();
  // After this neither drag nor up is delivered. A handler that starts something on down must
  // therefore not count on an up to end it when it can be deactivated in between.
  surface.SetActive(false);
  Input::InjectMove(0, {20, 10});
  Step();
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"down@10,10"}));
}

TEST_F(UiEventSystemTest, IsPointerOverUIFollowsEachFinger) {
  Canvas& canvas = MakeCanvas("Canvas");
  MakeImage(canvas, "Bar", {0, 1000, 540, 170});
  Input::InjectDown(0, {100, 1100});
  Input::InjectDown(1, {100, 100});
  Step();
  EXPECT_TRUE(UiEventSystem::IsPointerOverUI(0));
  EXPECT_FALSE(UiEventSystem::IsPointerOverUI(1));
  EXPECT_FALSE(UiEventSystem::IsPointerOverUI(2));  // no such finger
  // The bar begins at y 1000, so the finger leaves it while still pressed. The answer goes by
  // where the finger is now and not by where the press began.
  Input::InjectMove(0, {100, 500});
  Step();
  EXPECT_FALSE(UiEventSystem::IsPointerOverUI(0));
}

}  // namespace
