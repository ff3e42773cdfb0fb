/*
 * Moves a box in and out of a trigger zone and counts the enter, stay and exit events that the
 * observer passes on. Stays are tied to a pointer release, so the tests combine injected input
 * with different frame rates to vary how many physics steps fall into a frame. The counters are
 * raised by handlers subscribed in SetUp and keep adding up through a test.
 */
#include "game/presentation/TriggerObserver.h"

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "testkit/EngineTest.h"

using game::presentation::TriggerObserver;
using platform::Input;
using platform::SceneObject;

namespace {

class TriggerObserverTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject& zone = Create("zone");
    zone.transform().SetPosition({1, -0.25f, 3.5f});
    auto& box = zone.AddComponent<platform::BoxCollider>();
    box.SetSize({1.6f, 2, 1.6f});
    box.isTrigger = true;
    observer = &zone.AddComponent<TriggerObserver>();
    observer->onTriggerEnter.Subscribe([this](platform::Collider&) { ++enters; });
    observer->onTriggerStay.Subscribe([this](platform::Collider&) { ++stays; });
    observer->onTriggerExit.Subscribe([this](platform::Collider&) { ++exits; });

    SceneObject& item = Create("item");
    // At z = 0 the item reaches to 0.3, while the zone spans z from 2.7 to 4.3, so they start
    // apart. The tests move it to z = 3.3, where it overlaps.
    item.transform().SetPosition({1, 0.4f, 0});
    item.AddComponent<platform::BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
    // The local reference hides the field of the same name, hence the explicit this.
    this->item = &item;
  }

  TriggerObserver* observer = nullptr;
  SceneObject* item = nullptr;
  int enters = 0, stays = 0, exits = 0;
};

}  // namespace

TEST_F(TriggerObserverTest, AStayIsReportedOnlyInTheFrameOfAReleaseOncePerPhysicsStep) {
  SetFrameRate(25);  // two physics steps per frame
  Input::InjectDown(0, {100, 100});
  Step();
  item->transform().SetPosition({1, 0.4f, 3.3f});
  Step(10);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(stays, 0) << "held inside: nothing";
  // The release frame holds two physics steps at this frame rate, and each reports a stay, which
  // gives 2.
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(stays, 2);
  Step(5);
  EXPECT_EQ(stays, 2) << "only the frame of the release";
}

TEST_F(TriggerObserverTest, AContactWithoutAReleaseReportsOnlyEnterAndExit) {
  Step();
  item->transform().SetPosition({1, 0.4f, 3.3f});
  Step(10);
  item->transform().SetPosition({1, 0.4f, 0});
  Step(10);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(stays, 0);
  EXPECT_EQ(exits, 1);
}

TEST_F(TriggerObserverTest, AReleaseInAFrameWithoutAPhysicsStepWaitsForTheNextStep) {
  SetFrameRate(200);  // a physics step every fourth frame
  item->transform().SetPosition({1, 0.4f, 3.3f});
  Step(8);
  Input::InjectDown(0, {100, 100});
  Step();
  Input::InjectUp(0);
  // Four frames contain one physics step wherever the release falls between steps, so the release
  // must be remembered until then.
  Step(4);
  EXPECT_EQ(stays, 1);
  // Two more physics steps pass here, and neither may report the same release again.
  Step(8);
  EXPECT_EQ(stays, 1);
}
