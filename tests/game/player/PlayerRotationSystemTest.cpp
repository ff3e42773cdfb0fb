/*
 * Turns an object by dragging on its collider, one degree of yaw per horizontal pixel. A camera
 * faces the box so that the first press lands on it, and each later move turns it by the distance
 * from the last pointer position.
 */
#include "game/player/PlayerRotationSystem.h"

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/pointer/VolumePointer.h"
#include "testkit/EngineTest.h"

namespace {

class PlayerRotationSystemTest : public testkit::EngineTest {};

TEST_F(PlayerRotationSystemTest, HorizontalDragsOnTheVolumeTurnItOneDegreePerPixel) {
  platform::VolumePointer::Get();
  platform::SceneObject& camera = Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 0, -10});
  camera.AddComponent<platform::Camera>();

  platform::SceneObject& turned = Create("Turned");
  turned.AddComponent<platform::BoxCollider>().SetSize({2, 2, 2});
  auto& rotation = turned.AddComponent<game::player::PlayerRotationSystem>();

  platform::Input::InjectDown(0, {270, 585});
  Step();
  EXPECT_EQ(rotation.lastMousePosition, platform::Vec3(270, 585, 0));
  platform::Input::InjectMove(0, {300, 600});
  Step();
  // Moving 30 pixels right gives 30 degrees; moving 10 back then leaves 20, whatever the vertical
  // distance.
  EXPECT_NEAR(turned.transform().EulerAngles().y, 30, 1e-3f);
  platform::Input::InjectMove(0, {290, 400});  // far off the volume, still the same press
  Step();
  EXPECT_NEAR(turned.transform().EulerAngles().y, 20, 1e-3f);
  EXPECT_NEAR(turned.transform().EulerAngles().x, 0, 1e-3f) << "vertical movement does not turn it";
}

}  // namespace
