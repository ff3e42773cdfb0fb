/*
 * Presses, moves and releases a pointer at points of a small scene and checks which pointer calls
 * reach the components of the boxes there. The fixture sets up a camera looking down at the
 * ground, and a test puts recording boxes before it. Input is injected first and takes effect in
 * the Step that follows, so the checks come after a Step. World points are turned into screen
 * positions through the same camera, which ties the aim to the scene and not to pixel numbers.
 */
#include "platform/pointer/VolumePointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

// Holds the event by value, so an early event can still be checked after later frames have run.
struct Received {
  std::string kind;
  PointerEvent event;
};

class PointerRecorder : public Component {
public:
  std::vector<Received> events;
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const Received& r : events) out.push_back(r.kind);
    return out;
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (const Received& r : events) n += r.kind == kind;
    return n;
  }

private:
  void OnPointerDown(const PointerEvent& e) override { events.push_back({"down", e}); }
  void OnPointerDrag(const PointerEvent& e) override { events.push_back({"drag", e}); }
  void OnPointerUp(const PointerEvent& e) override { events.push_back({"up", e}); }
  void OnPointerClick(const PointerEvent& e) override { events.push_back({"click", e}); }
};

using Kinds = std::vector<std::string>;

class VolumePointerTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    VolumePointer::Get();
    SceneObject& cam = Create("Main Camera");
    cam.SetTag("MainCamera");
    // The view runs along (0, -10, 12), about 40 degrees below the horizontal, in the plane x = 1.
    // The point (1, 1, 2) lies about 50 degrees down from the camera, so it shows below the middle
    // of the screen; the UI test needs that.
    cam.transform().SetPosition({1, 10, -5.5f});
    cam.transform().LookAt({1, 0, 6.5f});
    _camera = &cam.AddComponent<Camera>();
  }

  // A unit box standing on the ground at (x, 0.5, z).
  PointerRecorder& Box(const char* name, float x, float z, bool trigger = false) {
    SceneObject& o = Create(name);
    o.transform().SetPosition({x, 0.5f, z});
    o.AddComponent<BoxCollider>().isTrigger = trigger;
    return o.AddComponent<PointerRecorder>();
  }

  Vec2 ScreenOf(const Vec3& world) const {
    Vec3 p = _camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  Camera* _camera = nullptr;
};

TEST_F(VolumePointerTest, PressDragAndReleaseOverTheVolumeEndWithAClick) {
  PointerRecorder& box = Box("box", 1, 2);
  const Vec2 onTop = ScreenOf({1, 1, 2});
  Input::InjectDown(0, onTop);
  Step();
  ASSERT_EQ(box.Kinds(), Kinds{"down"});
  const PointerEvent& down = box.events[0].event;
  EXPECT_EQ(down.position, onTop);
  EXPECT_EQ(down.pressPosition, onTop);
  EXPECT_FALSE(down.dragging);
  EXPECT_NEAR(down.worldPoint.y, 1, 1e-3f);  // the top face, nearest the camera
  EXPECT_EQ(VolumePointer::Get().PressedObject(), &box.sceneObject());

  // The frame of the press gave only the down; these two frames give the drags at indices 1 and 2,
  // the move after them the one at 3. A drag call alone therefore does not mean the pointer moved:
  // the dragging flag tells.
  Step(2);  // held still: a drag every frame
  Input::InjectMove(0, onTop + Vec2(4, 6));
  Step();
  ASSERT_EQ(box.Kinds(), (Kinds{"down", "drag", "drag", "drag"}));
  EXPECT_EQ(box.events[1].event.delta, Vec2(0, 0));
  EXPECT_FALSE(box.events[1].event.dragging);
  EXPECT_EQ(box.events[3].event.delta, Vec2(4, 6));
  EXPECT_TRUE(box.events[3].event.dragging);

  Input::InjectUp(0);
  Step();
  // Up and click come in the same frame, in this order, and the release frame adds no drag. Having
  // dragged does not rule out the click, as the pointer is still over the box.
  ASSERT_EQ(box.Kinds(), (Kinds{"down", "drag", "drag", "drag", "up", "click"}));
  // The release is injected without a position, so the event carries the last one moved to.
  EXPECT_EQ(box.events[4].event.position, onTop + Vec2(4, 6));
  EXPECT_EQ(box.events[4].event.pressPosition, onTop);
  EXPECT_EQ(VolumePointer::Get().PressedObject(), nullptr);
  Step(3);
  EXPECT_EQ(box.events.size(), 6u);
}

TEST_F(VolumePointerTest, DragFollowsTheFingerOffTheVolumeAndReleasingElsewhereIsNoClick) {
  PointerRecorder& box = Box("box", 1, 2);
  PointerRecorder& other = Box("other", 0, 0);
  Input::InjectDown(0, ScreenOf({1, 1, 2}));
  Step();
  // A point on the ground behind the box: the ray passes about 3 units high over its far edge, so
  // it hits neither box.
  const Vec2 offVolume = ScreenOf({2, 0, 6});
  Input::InjectMove(0, offVolume);
  Step();
  Input::InjectMove(0, ScreenOf({0, 1, 0}));  // over another volume
  Step();
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(box.Kinds(), (Kinds{"down", "drag", "drag", "up"}));
  EXPECT_EQ(box.events[1].event.position, offVolume);
  EXPECT_TRUE(other.events.empty());
}

TEST_F(VolumePointerTest, TheRayIgnoresTriggersAndMissesGiveNothing) {
  PointerRecorder& box = Box("box", 1, 2);
  PointerRecorder& trigger = Box("trigger", 1, 0.5f, true);
  // The scaled trigger spans y from -2.5 to 3.5 and z from -1 to 2. The ray to the top of the box
  // comes down through y = 3.5 at about z = -0.1, so it must pass through the trigger first.
  trigger.sceneObject().transform().SetLocalScale({3, 6, 3});  // between the camera and the box
  // Press and release injected together are both delivered, with no drag between them.
  Input::InjectDown(0, ScreenOf({1, 1, 2}));
  Input::InjectUp(0);
  Step(2);
  EXPECT_EQ(box.Kinds(), (Kinds{"down", "up", "click"}));
  EXPECT_TRUE(trigger.events.empty());

  Input::InjectDown(0, ScreenOf({3, 0, 9}));  // bare ground
  Step();
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(box.events.size(), 3u);
  EXPECT_EQ(VolumePointer::Get().PressedObject(), nullptr);
}

TEST_F(VolumePointerTest, OnlyTheBeginningOfAPressPicksAVolume) {
  PointerRecorder& box = Box("box", 1, 2);
  Input::InjectDown(0, ScreenOf({3, 0, 9}));
  Step();
  Input::InjectMove(0, ScreenOf({1, 1, 2}));  // slides onto the volume while held
  Step(2);
  Input::InjectUp(0);
  Step();
  EXPECT_TRUE(box.events.empty());
}

TEST_F(VolumePointerTest, DestroyedOrDeactivatedPressedObjectEndsThePressQuietly) {
  PointerRecorder& box = Box("box", 1, 2);
  const Vec2 onTop = ScreenOf({1, 1, 2});
  Input::InjectDown(0, onTop);
  Step(2);
  // Deactivating the object ends the press for good: neither the frames still held nor the release
  // below reach the recorder.
  box.sceneObject().SetActive(false);
  Step(2);
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(box.Kinds(), (Kinds{"down", "drag"}));

  box.sceneObject().SetActive(true);
  Input::InjectDown(0, onTop);
  Step();
  EXPECT_EQ(box.Count("down"), 2);
  // The recorder goes with its object, so from here on the test asks VolumePointer and leaves the
  // box alone.
  Destroy(&box.sceneObject());
  Step(2);
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(VolumePointer::Get().PressedObject(), nullptr);

  PointerRecorder& next = Box("next", 1, 2);  // a fresh press works again
  Input::InjectDown(0, onTop);
  Input::InjectUp(0);
  Step(2);
  EXPECT_EQ(next.Kinds(), (Kinds{"down", "up", "click"}));
}

TEST_F(VolumePointerTest, DisabledComponentsOfThePressedObjectGetNothing) {
  PointerRecorder& box = Box("box", 1, 2);
  PointerRecorder& second = box.sceneObject().AddComponent<PointerRecorder>();
  second.SetEnabled(false);
  Input::InjectDown(0, ScreenOf({1, 1, 2}));
  Input::InjectUp(0);
  Step(2);
  EXPECT_EQ(box.Kinds(), (Kinds{"down", "up", "click"}));
  EXPECT_TRUE(second.events.empty());
}

TEST_F(VolumePointerTest, UiUnderThePointerBlocksThePressOfAVolume) {
  PointerRecorder& box = Box("box", 1, 2);
  SceneObject& canvas = Create("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& panel = canvas.CreateChild("Panel");
  UiRect& rect = panel.AddComponent<UiRect>();
  rect.SetAnchors({0, 0}, {1, 0.5f});  // the lower half of the screen
  rect.SetSizeDelta({0, 0});
  Image& image = panel.AddComponent<Image>();
  image.SetColor({1, 1, 1, 0});  // invisible, still takes rays

  const Vec2 onTop = ScreenOf({1, 1, 2});
  // Checks the setup before the press: with the point outside the panel, the box would be pressed
  // and the failure would look like one of blocking.
  ASSERT_LT(onTop.y, 585);
  Input::InjectDown(0, onTop);
  Step();
  Input::InjectUp(0);
  Step();
  EXPECT_TRUE(box.events.empty());

  // The same press now gets through, so it is this flag that makes the panel block, whatever its
  // colour.
  image.SetRaycastTarget(false);
  Input::InjectDown(0, onTop);
  Step();
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(box.Kinds(), (Kinds{"down", "up", "click"}));
}

}  // namespace
