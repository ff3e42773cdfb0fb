// The trigger contact arrays of the last step (begin, stay, end), read after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using Calls = std::vector<std::string>;

namespace {

std::string NameOf(const Ref<Collider>& c) { return c ? c->sceneObject().Name() : "<gone>"; }

// "begin(A,B)" per entry, begins then stays then ends.
Calls Listed(const TriggerContactEvents& events) {
  Calls out;
  auto add = [&](const char* kind, std::span<const TriggerContact> list) {
    for (const TriggerContact& c : list) out.push_back(std::string(kind) + "(" + NameOf(c.a) + "," + NameOf(c.b) + ")");
  };
  add("begin", events.begin);
  add("stay", events.stay);
  add("end", events.end);
  return out;
}

// The callbacks the events stand for, as the ContactRecorder writes them: each entry to a's
// components, then to b's.
Calls AsCallbacks(const TriggerContactEvents& events) {
  Calls out;
  auto add = [&](const char* kind, std::span<const TriggerContact> list) {
    for (const TriggerContact& c : list) {
      out.push_back(NameOf(c.a) + "." + kind + "(" + NameOf(c.b) + ")");
      out.push_back(NameOf(c.b) + "." + kind + "(" + NameOf(c.a) + ")");
    }
  };
  add("enter", events.begin);
  add("stay", events.stay);
  add("exit", events.end);
  return out;
}

// A system that polls the arrays before each physics step: it sees the previous step's.
class Poller : public Component {
public:
  explicit Poller(Calls& out) : _out(out) {}

private:
  void OnFixedUpdate() override {
    for (std::string& call : AsCallbacks(Physics::ContactEvents())) _out.push_back(std::move(call));
  }
  Calls& _out;
};

class ContactEventsTest : public physics_test::PhysicsTest {
protected:
  BoxCollider& Zone(const char* name, Vec3 position, Vec3 size = {1, 2, 1}) {
    auto& box = At(name, position).AddComponent<BoxCollider>();
    box.SetSize(size);
    box.isTrigger = true;
    return box;
  }
  SphereCollider& Ball(const char* name, Vec3 position, float radius = 0.1f) {
    auto& sphere = At(name, position).AddComponent<SphereCollider>();
    sphere.SetRadius(radius);
    return sphere;
  }
  static Calls Now() { return Listed(PhysicsWorld::Get().ContactEvents()); }
};

}  // namespace

TEST_F(ContactEventsTest, APairBeginsStaysAndEndsAcrossStepsWithNoReceiverAtAll) {
  EXPECT_TRUE(Listed(Physics::ContactEvents()).empty());  // no world yet
  Zone("Zone", {0, 0, 0});
  Ball("Bullet", {-2.05f, 0, 0}).sceneObject().AddComponent<Body>().velocity = {14, 0, 0};
  // 0.28 units per step: the sphere overlaps the box (|x| < 0.6) after steps 6 to 9.
  Calls seen;
  for (int step = 1; step <= 14; ++step) {
    Step();
    for (const std::string& e : Now()) seen.push_back(e + "@" + std::to_string(step));
  }
  EXPECT_EQ(seen, (Calls{"begin(Zone,Bullet)@6", "stay(Zone,Bullet)@7", "stay(Zone,Bullet)@8", "stay(Zone,Bullet)@9",
                         "end(Zone,Bullet)@10"}));
}

TEST_F(ContactEventsTest, AVolumeDestroyedMidContactEndsSilentlyAndItsEntriesReadEmpty) {
  Zone("Zone", {0, 0, 0});
  SceneObject& ball = Ball("Ball", {0, 0, 0}).sceneObject();
  Ball("Other", {0.1f, 0, 0});
  Step(2);
  ASSERT_EQ(Now(), (Calls{"stay(Zone,Ball)", "stay(Zone,Other)"}));
  const TriggerContact held = PhysicsWorld::Get().ContactEvents().stay[0];

  Destroy(&ball);
  Step();
  EXPECT_EQ(Now(), (Calls{"stay(Zone,Other)"}));  // no end for the ball
  EXPECT_TRUE(held.a);
  EXPECT_FALSE(held.b);
  Step();
  EXPECT_EQ(Now(), (Calls{"stay(Zone,Other)"}));
  EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 1);
}

TEST_F(ContactEventsTest, ACallbackThatDestroysAVolumeKeepsTheArraysToWhatWasDelivered) {
  SceneObject& zone = Zone("Zone", {0, 0, 0}).sceneObject();
  Ball("Ball", {0, 0, 0});
  Ball("Other", {0.1f, 0, 0});
  Ball("Third", {-0.1f, 0, 0});
  // On its first contact the zone destroys that ball and "Other": the ball's own call and every
  // event of "Other" are skipped; "Third" is untouched.
  physics_test::ContactRecorder& zoneRecorder = Record(zone);
  zoneRecorder.onEnter = [&](Collider& c) {
    if (c.sceneObject().Name() != "Ball") return;
    Destroy(&c.sceneObject());
    Destroy(scene().Find("Other"));
  };
  Step();
  EXPECT_EQ(calls, (Calls{"Zone.enter(Ball)", "Zone.enter(Third)"}));
  EXPECT_EQ(Now(), (Calls{"begin(Zone,<gone>)", "begin(Zone,Third)"}));
  Step();
  EXPECT_EQ(Now(), (Calls{"stay(Zone,Third)"}));
}

TEST_F(ContactEventsTest, TheArraysListTheCallbacksInTheirOrderStepByStep) {
  // Zones made out of their left-to-right order, balls crossing them both ways at different
  // speeds (one of them a trigger too); a gap narrower than a ball, so enters, stays and exits
  // mix within steps. A poller reads the arrays before each step, at one and at two physics
  // steps a frame.
  for (double fps : {50.0, 25.0}) {
    SCOPED_TRACE(fps);
    RestartEngine(fps);
    calls.clear();
    Calls polled;
    Record(Zone("Middle", {0, 0, 0}, {1.5f, 1, 1}).sceneObject());
    Record(Zone("Right", {2, 0, 0}, {1.5f, 1, 1}).sceneObject());
    Record(Zone("Left", {-2, 0, 0}, {1.5f, 1, 1}).sceneObject());
    const struct {
      const char* name;
      float x, speed;
      bool trigger;
    } balls[] = {{"East", -4, 3, false}, {"West", 4, -5, true}, {"Slow", -3.2f, 1.5f, false}};
    for (const auto& b : balls) {
      SphereCollider& sphere = Ball(b.name, {b.x, 0, 0}, 0.3f);
      sphere.isTrigger = b.trigger;
      sphere.sceneObject().AddComponent<Body>().velocity = {b.speed, 0, 0};
      Record(sphere.sceneObject());
    }
    Create("Poller").AddComponent<Poller>(polled);
    int mixedSteps = 0;
    for (int frame = 0; frame < 150; ++frame) {
      Step();
      const TriggerContactEvents last = PhysicsWorld::Get().ContactEvents();
      if (!last.begin.empty() + !last.stay.empty() + !last.end.empty() >= 2) ++mixedSteps;
    }
    for (std::string& call : AsCallbacks(PhysicsWorld::Get().ContactEvents())) polled.push_back(std::move(call));
    EXPECT_GT(calls.size(), 100u);
    EXPECT_GT(mixedSteps, 3);
    EXPECT_EQ(polled, calls);
  }
}
