// Every text of the board and the screen is fully seen at the phone sizes the game is laid out
// for: world texts lie inside the screen, above the ground and in front of every box of the
// scene (nothing solid between the eye and any corner of the text), and screen texts inside
// the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/GameContent.h"
#include "framework/camera/CameraManager.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveMaster.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

// A bold line of digits is about this wide per character, in line heights.
constexpr float kCharWidth = 0.65f;
// Height of a line as a multiple of the font size.
constexpr float kLineHeight = 1.2f;

// Size of the simulated screen, the parameter each test runs with.
struct ScreenSize {
  float width, height;
};

// The casts drop the decimals, giving "540x1170"; a decimal point would not be allowed in a test
// name.
std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(static_cast<int>(info.param.width)) + "x" + std::to_string(static_cast<int>(info.param.height));
}

// Whether the segment a..b passes through the unit box of `box` (a box primitive spans -0.5..0.5).
bool SegmentHitsBox(const Vec3& a, const Vec3& b, const Transform& box) {
  // In the box's own space its rotation and scale vanish, and the faces lie at -0.5 and 0.5 on
  // each axis. The mapping keeps straight lines straight, so the segment can be tested there.
  const Mat4 toLocal = box.WorldToLocal();
  const Vec3 p = Vec3(toLocal * Vec4(a, 1)), q = Vec3(toLocal * Vec4(b, 1));
  const Vec3 d = q - p;
  // t0..t1 is the part of the segment that is inside all axes handled so far. From z = -2 to z = 2
  // through the centre, d is 4, near 0.375 and far 0.625, so a piece remains and the box is hit.
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to these faces would divide by almost zero. It either lies between them,
    // and this axis sets no limit, or misses the box altogether.
    if (std::abs(d[i]) < 1e-9f) {
      if (p[i] < -0.5f || p[i] > 0.5f) return false;
      continue;
    }
    float near = (-0.5f - p[i]) / d[i], far = (0.5f - p[i]) / d[i];
    // Running against the axis, the segment meets the 0.5 face first, so the two values come out
    // swapped.
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    // An empty interval is a miss. Equal ends still count as a hit, so touching an edge is treated
    // as hidden.
    if (t0 > t1) return false;
  }
  return true;
}

// Boots the game at the given screen size and buys items, so that price and level texts both exist
// before a test looks at them.
class TextVisibilityTest : public testkit::EngineTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set before the boot, so the layout and the camera start out with this size.
    Input::SetScreenSize({GetParam().width, GetParam().height});
    content::BootGame();
    StepSeconds(2);
    game::core::SaveMaster::PlayerSave()->Money = 1000;
    // Changing the save does not go through the event, so the new amount is also raised for its
    // listeners.
    game::core::LevelEvents::onUpdateMoney.Raise(1000);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.75f});  // the first touch starts play
    for (float x : {0.0f, 1.0f, 2.0f}) Tap(ScreenOf({x, 0.2f, -1}));  // one item of each kind
    StepSeconds(1);
  }
  void TearDown() override {
    // The screen size is static and would carry over into other tests; it goes back to 540x1170
    // once the engine is down.
    EngineTest::TearDown();
    Input::SetScreenSize({540, 1170});
  }

  static Camera& MainCamera() { return *framework::camera::CameraManager::Instance()->Camera(); }
  static Vec2 ScreenOf(const Vec3& world) {
    const Vec3 s = MainCamera().WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Tap(Vec2 at) {
    Input::InjectDown(0, at);
    Step(2);
    Input::InjectUp(0);
    StepSeconds(0.3);
  }
  // Collects the components of type T from every root of every loaded scene and keeps those that
  // are active and enabled, since a hidden text or box neither needs to be seen nor covers
  // anything.
  template <class T>
  std::vector<T*> Live() {
    std::vector<T*> found;
    for (int i = 0; i < engine().scenes().SceneCount(); ++i) {
      std::vector<SceneObject*> roots;
      engine().scenes().GetSceneAt(i)->GetRootObjects(roots);
      for (SceneObject* root : roots) root->GetComponentsInChildren<T>(found);
    }
    std::erase_if(found, [](T* c) { return !c->IsActiveAndEnabled(); });
    return found;
  }
};

}  // namespace

TEST_P(TextVisibilityTest, EveryWorldTextIsSeenWhole) {
  Camera& camera = MainCamera();
  // The inverse view matrix holds the camera's axes in its columns: 0 is right, 1 is up and 3 is
  // the eye.
  const Mat4 toWorld = glm::inverse(camera.WorldToCameraMatrix());
  const Vec3 eye = Vec3(toWorld[3]);
  const Vec3 right = glm::normalize(Vec3(toWorld[0])), up = glm::normalize(Vec3(toWorld[1]));
  std::vector<MeshRenderer*> boxes = Live<MeshRenderer>();
  // SegmentHitsBox knows only the unit box, so other shapes are left out as possible covers.
  std::erase_if(boxes, [](MeshRenderer* m) { return m->shape != PrimitiveShape::Box; });
  const std::vector<WorldText*> texts = Live<WorldText>();
  // Guards against an empty pass: with no texts the loop below would check nothing and succeed.
  ASSERT_GE(texts.size(), 6u) << "three prices, three item levels";
  for (const WorldText* text : texts) {
    const std::string plain = text->PlainText();
    if (plain.empty()) continue;
    const Transform& t = text->transform();
    const float height = text->fontSize * kLineHeight * std::abs(t.LossyScale().y);
    // Dividing by kLineHeight returns to the scaled font size. Three characters at font size 1 and
    // scale 1 are 1.2 high and 1.95 wide.
    const float width = height / kLineHeight * kCharWidth * static_cast<float>(plain.size());
    const Vec3 centre = t.Position();
    // The corners are spread along the camera's right and up, so the text is measured as a
    // rectangle facing the viewer.
    const std::array<Vec3, 4> corners{centre - right * (width / 2) - up * (height / 2),
                                      centre + right * (width / 2) - up * (height / 2),
                                      centre + right * (width / 2) + up * (height / 2),
                                      centre - right * (width / 2) + up * (height / 2)};
    const std::string what = "\"" + plain + "\" of " + text->sceneObject().Name();
    for (const Vec3& corner : corners) {
      const Vec3 s = camera.WorldToScreenPoint(corner);
      // The depth test comes first because a point behind the camera can still project to
      // coordinates inside the screen.
      EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= GetParam().width && s.y >= 0 && s.y <= GetParam().height)
          << what << " leaves the screen at (" << s.x << ", " << s.y << ")";
      EXPECT_GT(corner.y, 0) << what << " sinks into the ground";
      for (const MeshRenderer* box : boxes)
        EXPECT_FALSE(SegmentHitsBox(eye, corner, box->transform()))
            << what << " is hidden behind " << box->sceneObject().Name() << " at height " << corner.y;
    }
  }
}

TEST_P(TextVisibilityTest, EveryScreenTextLiesInsideTheScreen) {
  for (const platform::Text* text : Live<platform::Text>()) {
    const auto* rect = text->GetComponent<UiRect>();
    if (!rect) continue;
    const Rect r = rect->ScreenRect();
    // Half a unit of slack on each side absorbs rounding in the layout.
    EXPECT_TRUE(r.XMin() >= -0.5f && r.YMin() >= -0.5f && r.XMax() <= GetParam().width + 0.5f &&
                r.YMax() <= GetParam().height + 0.5f)
        << text->sceneObject().Name() << " at (" << r.XMin() << ", " << r.YMin() << ") - (" << r.XMax() << ", "
        << r.YMax() << ")";
  }
}

// Both sizes have the same 6:13 proportions, so the second run checks scaling and not another
// screen shape.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, TextVisibilityTest,
                         ::testing::Values(ScreenSize{540, 1170}, ScreenSize{720, 1560}), SizeName);
