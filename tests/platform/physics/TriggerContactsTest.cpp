/*
 * Checks which enter, stay and exit calls trigger contacts produce, and in what order. Zone and
 * Ball build the volumes, and recorders append each call to the one shared list, so comparing that
 * list checks content, sequence and absence together. Time moves only through Step, one physics
 * step per frame unless a test changes the rate. Tests that loop over cases restart the engine and
 * clear the list for each case, because the list belongs to the fixture and would carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using physics_test::ContactRecorder;
using physics_test::PhysicsTest;
using Calls = std::vector<std::string>;

namespace {

class TriggerContactsTest : public PhysicsTest {
protected:
  // The default size spans 0.5 either side of the centre in x and z, and 1 in y. Only the collider
  // is added; a test that wants calls on this side has to Record the object.
  BoxCollider& Zone(const char* name, Vec3 position, Vec3 size = {1, 2, 1}) {
    SceneObject& o = At(name, position);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.isTrigger = true;
    return box;
  }
  // Leaves isTrigger alone, so two balls that overlap each other report nothing; a ball needs a
  // zone to be heard of.
  SphereCollider& Ball(const char* name, Vec3 position, float radius = 0.1f) {
    SceneObject& o = At(name, position);
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.SetRadius(radius);
    return sphere;
  }
  // Matches whole entries, so with withStep set the "@step" suffix would have to be part of the
  // text.
  int Count(const std::string& entry) const { return static_cast<int>(std::count(calls.begin(), calls.end(), entry)); }
};

}  // namespace

TEST_F(TriggerContactsTest, BulletSizedSphereCrossingABoxTriggerEntersOnceStaysAndExitsOnce) {
  Zone("Zone", {0, 0, 0});
  SphereCollider& bullet = Ball("Bullet", {-2.05f, 0, 0});
  bullet.sceneObject().AddComponent<Body>().velocity = {14, 0, 0};
  Record(bullet.sceneObject()).withStep = true;
  Record(*scene().Find("Zone")).withStep = true;

  // 0.28 units per step: the centre is at -0.37 after step 6 and at 0.75 after step 10, so the
  // sphere overlaps the box (|x| < 0.6) after steps 6 to 9.
  Step(14);
  // The zone comes first in each pair because its collider was created first. Each step has
  // exactly one kind of call: the step that enters has no stay, and the step that exits has none
  // either.
  EXPECT_EQ(calls, (Calls{"Zone.enter(Bullet)@6", "Bullet.enter(Zone)@6", "Zone.stay(Bullet)@7", "Bullet.stay(Zone)@7",
                          "Zone.stay(Bullet)@8", "Bullet.stay(Zone)@8", "Zone.stay(Bullet)@9", "Bullet.stay(Zone)@9",
                          "Zone.exit(Bullet)@10", "Bullet.exit(Zone)@10"}));
  EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 0);
}

TEST_F(TriggerContactsTest, StaysComeOnEveryPhysicsStepOfAFrame) {
  Zone("Zone", {0, 0, 0});
  Record(Ball("Ball", {0, 0, 0}).sceneObject());
  // A frame now lasts 0.04 s, which holds two fixed steps of 0.02 s.
  SetFrameRate(25);  // two physics steps per frame
  Step();
  // The first step of the frame enters and the second already stays.
  EXPECT_EQ(calls, (Calls{"Ball.enter(Zone)", "Ball.stay(Zone)"}));
  Step();
  // One stay from the first frame plus two from the second.
  EXPECT_EQ(Count("Ball.stay(Zone)"), 3);
}

TEST_F(TriggerContactsTest, OnlyPenetrationCountsAndPairsWithoutATriggerReportNothing) {
  Zone("Zone", {0, 0, 0}, {1, 1, 1});
  Record(Ball("Near", {0.6f, 0, 0}, 0.11f).sceneObject());   // 0.01 inside the face
  Record(Ball("Apart", {0, 0.601f, 0}, 0.1f).sceneObject());  // 0.001 away: a contact point, not an overlap
  Record(Ball("Solid", {0, 0, 3}, 0.5f).sceneObject());      // overlaps Other; neither is a trigger
  // The centres are 0.5 apart and the radii add up to 1, a deep overlap, so the silence comes from
  // the missing trigger and not from the distance.
  Record(Ball("Other", {0, 0, 3.5f}, 0.5f).sceneObject());
  // 0.005 over the box's vertical edges: exact shapes, not rounded ones.
  const float reach = 0.1f * std::sqrt(2.0f) + 0.005f;
  // The edge at (0.5, 0.5) is 0.1 * sqrt(2) = 0.1414 from the centre and the radius is 0.1464. An
  // edge rounded off by more than the 0.005 between them would lose this contact.
  Record(Ball("Edge", {0.6f, 0, 0.6f}, reach).sceneObject());
  SceneObject& post = At("Post", {0.6f, 0, -0.6f});
  auto& capsule = post.AddComponent<CapsuleCollider>();
  capsule.SetRadius(reach);
  capsule.SetHeight(0.5f);
  Record(post);
  Step(2);
  // Only the balls and the post record, so each contact appears once. Apart, Solid and Other must
  // be missing from the list altogether.
  EXPECT_EQ(calls, (Calls{"Near.enter(Zone)", "Edge.enter(Zone)", "Post.enter(Zone)", "Near.stay(Zone)",
                          "Edge.stay(Zone)", "Post.stay(Zone)"}));
}

TEST_F(TriggerContactsTest, VolumesOfOneUnitNeverReportEachOther) {
  SceneObject& gunner = At("Gunner", {0, 0, 0});
  // The Body sits on the parent only. DropZone has none of its own and shares the parent's
  // position, so its trigger overlaps the gunner's capsule from the first step.
  gunner.AddComponent<Body>().isKinematic = true;
  gunner.AddComponent<CapsuleCollider>();
  SceneObject& dropZone = gunner.CreateChild("DropZone");
  dropZone.AddComponent<BoxCollider>().isTrigger = true;
  Record(gunner);
  Record(dropZone);
  SceneObject& item = At("Item", {0.3f, 0, 0});
  item.AddComponent<SphereCollider>().SetRadius(0.2f);
  Step(2);
  // Item shows that DropZone does report strangers. The gunner's capsule is no trigger, so it has
  // nothing to say about Item either.
  EXPECT_EQ(calls, (Calls{"DropZone.enter(Item)", "DropZone.stay(Item)"}));
}

TEST_F(TriggerContactsTest, VolumesMovedOrResizedByCodeAreTrackedWithoutABody) {
  struct Case {
    const char* name;
    std::function<void(SphereCollider&)> change;
  };
  // Each change has to close a gap of 1.8 between the zone's face at x = 0.5 and the sphere's near
  // side at 2.3. Parent scaling does it by size alone: x keeps its scale of 1, while the largest
  // axis takes the radius to 0.2 * 20 = 4, more than the 2 needed.
  const Case cases[] = {
      {"moved", [](SphereCollider& s) { s.transform().SetPosition({0, 0, 0}); }},
      {"grown", [](SphereCollider& s) { s.SetRadius(3); }},
      {"centre shifted", [](SphereCollider& s) { s.SetCenter({-2.5f, 0, 0}); }},
      {"parent scaled", [](SphereCollider& s) { s.transform().Parent()->SetLocalScale({1, 20, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine(50);
    calls.clear();
    Zone("Zone", {0, 0, 0});
    // The holder is there for the parent scaling case; at the origin and unscaled it leaves the
    // item's local position equal to its world position.
    SceneObject& holder = At("Holder", {0, 0, 0});
    SceneObject& item = holder.CreateChild("Item");
    item.transform().SetLocalPosition({2.5f, 0, 0});
    auto& sphere = item.AddComponent<SphereCollider>();
    sphere.SetRadius(0.2f);
    Record(item);
    Step();
    // Without this check a contact present from the start would pass for one caused by the change.
    ASSERT_TRUE(calls.empty());
    c.change(sphere);
    Step();
    EXPECT_EQ(calls, (Calls{"Item.enter(Zone)"}));
  }
}

TEST_F(TriggerContactsTest, EndingAContactIsSilentAndRestoringItEntersAgain) {
  struct Case {
    const char* name;
    // Called with on = false to end the contact and with on = true to restore it, so each case
    // must undo exactly what it did.
    std::function<void(SceneObject& ball, SceneObject& zone, bool on)> set;
  };
  const Case cases[] = {
      {"ball object deactivated", [](SceneObject& b, SceneObject&, bool on) { b.SetActive(on); }},
      {"zone object deactivated", [](SceneObject&, SceneObject& z, bool on) { z.SetActive(on); }},
      {"ball collider disabled",
       [](SceneObject& b, SceneObject&, bool on) { b.GetComponent<Collider>()->SetEnabled(on); }},
      {"zone collider disabled",
       [](SceneObject&, SceneObject& z, bool on) { z.GetComponent<Collider>()->SetEnabled(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine(50);
    calls.clear();
    SceneObject& zone = Zone("Zone", {0, 0, 0}).sceneObject();
    SceneObject& ball = Ball("Ball", {0, 0, 0}).sceneObject();
    Record(zone);
    Record(ball);
    Step(2);
    // Drops the enter and stay of the setup, so that the list shows only what the change causes.
    calls.clear();

    c.set(ball, zone, false);
    Step(3);
    EXPECT_TRUE(calls.empty());
    // The contact is forgotten, not merely muted; that is why restoring it below gives an enter
    // and not a stay.
    EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 0);

    c.set(ball, zone, true);
    Step(2);
    EXPECT_EQ(calls, (Calls{"Zone.enter(Ball)", "Ball.enter(Zone)", "Zone.stay(Ball)", "Ball.stay(Zone)"}));
  }
}

TEST_F(TriggerContactsTest, DeliveryFollowsColliderCreationOrderWhateverThePositions) {
  // Two zones entered in one step: the pair of the zone created first is reported first.
  for (bool firstOnTheRight : {false, true}) {
    SCOPED_TRACE(firstOnTheRight);
    RestartEngine(50);
    calls.clear();
    // Swapping the sides while keeping the creation order separates the two: sorting by position
    // would fail one of the two rounds.
    Record(Zone("First", {firstOnTheRight ? 0.4f : -0.4f, 0, 0}, {0.5f, 1, 1}).sceneObject());
    Record(Zone("Second", {firstOnTheRight ? -0.4f : 0.4f, 0, 0}, {0.5f, 1, 1}).sceneObject());
    SceneObject& bullet = Ball("Bullet", {0, 0, -2}, 0.3f).sceneObject();
    // After step 1 the ball's front is at z = -0.7, short of the zones at -0.5. After step 2 it is
    // centred at z = 0 and spans x from -0.3 to 0.3, so it enters both zones, whose inner faces
    // are at -0.15 and 0.15, in the same step.
    bullet.AddComponent<Body>().velocity = {0, 0, 50};  // 1 unit per step
    Record(bullet);
    Step(2);
    EXPECT_EQ(calls, (Calls{"First.enter(Bullet)", "Bullet.enter(First)", "Second.enter(Bullet)",
                            "Bullet.enter(Second)"}));
  }
}

TEST_F(TriggerContactsTest, OneStepDeliversEntersThenStaysThenExits) {
  // The three zones touch at x = -0.5 and 0.5. A ball of radius 0.3 at -0.75 reaches -0.45, which
  // is 0.05 into Middle, and the mirrored position does the same from the right.
  Record(Zone("Left", {-1, 0, 0}, {1, 1, 1}).sceneObject());
  Record(Zone("Middle", {0, 0, 0}, {1, 1, 1}).sceneObject());
  Record(Zone("Right", {1, 0, 0}, {1, 1, 1}).sceneObject());
  SceneObject& ball = Ball("Ball", {-0.75f, 0, 0}, 0.3f).sceneObject();  // in Left and Middle
  Step();
  calls.clear();
  ball.transform().SetPosition({0.75f, 0, 0});  // leaves Left, stays in Middle, enters Right
  Step();
  // Left was created first yet comes last: the kind of call decides before creation order does.
  EXPECT_EQ(calls, (Calls{"Right.enter(Ball)", "Middle.stay(Ball)", "Left.exit(Ball)"}));
}

TEST_F(TriggerContactsTest, DeactivatingInACallbackStopsTheRestOfThatContact) {
  // A bullet that hits two enemies in one step reacts to the first one only.
  SceneObject& bullet = Ball("Bullet", {0, 0, 0}, 0.3f).sceneObject();
  // The bullet is the trigger here and the enemies are solid, so the two contacts depend on its
  // flag alone.
  bullet.GetComponent<Collider>()->isTrigger = true;
  Record(At("Enemy1", {-0.2f, 0, 0})).sceneObject().AddComponent<CapsuleCollider>();
  Record(At("Enemy2", {0.2f, 0, 0})).sceneObject().AddComponent<CapsuleCollider>();
  ContactRecorder& bulletRecorder = Record(bullet);
  // The recorder adds its entry before it runs onEnter, so the first enter is still listed
  // although the bullet goes inactive inside that call.
  bulletRecorder.onEnter = [&](Collider&) { bullet.SetActive(false); };
  bullet.AddComponent<ContactRecorder>(calls);  // a second receiver on the bullet
  Step(3);
  // Three further calls are dropped: the second recorder on the bullet, Enemy1's own side, and the
  // whole contact with Enemy2.
  EXPECT_EQ(calls, (Calls{"Bullet.enter(Enemy1)"}));
  EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 0);
}

TEST_F(TriggerContactsTest, DestroyingInACallbackIsSafeAndSkipsWhatIsGoing) {
  SceneObject& zone = Zone("Zone", {0, 0, 0}).sceneObject();
  SceneObject& ball = Ball("Ball", {0, 0, 0}).sceneObject();
  SceneObject& other = Ball("Other", {0.1f, 0, 0}).sceneObject();
  ContactRecorder& first = Record(zone);
  // Both recorders write the same text, so a call that still reached the doomed one would show up
  // as a duplicate entry.
  ContactRecorder& doomed = Record(zone);
  Record(ball);
  Record(other);
  first.onEnter = [&](Collider& c) {
    if (c.sceneObject().Name() == "Ball") {
      Destroy(&doomed);                // a later receiver on the same object
      Destroy(&c.sceneObject());       // the other side of this contact
    }
  };
  Step();
  // The Ball contact ends after its first call. The contact with Other still runs in the same
  // step, to the surviving recorder of the zone and then to Other.
  EXPECT_EQ(calls, (Calls{"Zone.enter(Ball)", "Zone.enter(Other)", "Other.enter(Zone)"}));
  calls.clear();
  Step(2);
  EXPECT_EQ(calls, (Calls{"Zone.stay(Other)", "Other.stay(Zone)", "Zone.stay(Other)", "Other.stay(Zone)"}));
  // Only the contact between Zone and Other is left; the one with Ball went with its object.
  EXPECT_EQ(PhysicsWorld::Get().ContactCount(), 1);
  EXPECT_EQ(scene().Find("Ball"), nullptr);
}

TEST_F(TriggerContactsTest, DestroyingBothObjectsOfAContactInsideItsCallbackIsSafe) {
  SceneObject& zone = Zone("Zone", {0, 0, 0}).sceneObject();
  SceneObject& ball = Ball("Ball", {0, 0, 0}).sceneObject();
  // The callback destroys its own zone as well, so neither side of the contact outlives the step.
  // The ball's recorder is never called.
  Record(zone).onEnter = [&](Collider& c) {
    Destroy(&c.sceneObject());
    Destroy(&zone);
  };
  Record(ball);
  Step(3);
  EXPECT_EQ(calls, (Calls{"Zone.enter(Ball)"}));
  EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 0);

  // New volumes take over the freed slots and start afresh.
  calls.clear();
  Record(Zone("Zone2", {0, 0, 0}).sceneObject());
  Record(Ball("Ball2", {0, 0, 0}).sceneObject());
  Step();
  EXPECT_EQ(calls, (Calls{"Zone2.enter(Ball2)", "Ball2.enter(Zone2)"}));
}

TEST_F(TriggerContactsTest, ACallbackMayEnableNewVolumesAndDisableOthers) {
  SceneObject& zone = Zone("Zone", {0, 0, 0}).sceneObject();
  SceneObject& ball = Ball("Ball", {0, 0, 0}).sceneObject();
  Record(ball);
  bool spawned = false;
  Record(zone).onEnter = [&](Collider& c) {
    // The spawned ball enters the zone on the next step and runs this callback again. Without the
    // guard it would be disabled in turn and yet another ball created.
    if (spawned) return;
    spawned = true;
    // Disabling the ball before its own side is told drops "Ball.enter(Zone)" from the list.
    c.SetEnabled(false);
    // Created in the middle of delivery, the new ball first makes contact in the second step,
    // which is why it has an enter but no stay.
    Record(Ball("Spawned", {0, 0.2f, 0}).sceneObject());
  };
  Step(2);
  EXPECT_EQ(calls, (Calls{"Zone.enter(Ball)", "Zone.enter(Spawned)", "Spawned.enter(Zone)"}));
}

TEST_F(TriggerContactsTest, IgnoredLayersNeverReportAndLiftingTheRuleEntersAtOnce) {
  BoxCollider& zone = Zone("Zone", {0, 0, 0});
  SphereCollider& ball = Ball("Ball", {0, 0, 0});
  SphereCollider& other = Ball("Other", {0.3f, 0, 0});
  zone.sceneObject().SetLayer(8);
  ball.sceneObject().SetLayer(8);
  other.sceneObject().SetLayer(3);
  // The rule names a pair of layers, here one layer with itself, so contacts between layer 8 and
  // layer 3 go on.
  Physics::IgnoreLayerCollision(8, 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 3));
  Record(zone.sceneObject());
  Record(ball.sceneObject());
  Step(2);
  // The zone still meets the ball on another layer.
  EXPECT_EQ(calls, (Calls{"Zone.enter(Other)", "Zone.stay(Other)"}));

  calls.clear();
  Physics::IgnoreLayerCollision(8, 8, false);
  Step(1);
  // The ball has been inside the zone all along, but as the pair was never reported it begins with
  // an enter.
  EXPECT_EQ(calls, (Calls{"Zone.enter(Ball)", "Ball.enter(Zone)", "Zone.stay(Other)"}));

  calls.clear();
  Physics::IgnoreLayerCollision(8, 8, true);
  Step(1);
  // Unlike switching off a collider or its object, which ends a contact silently, ignoring the
  // layers of a live contact sends an exit to both sides.
  EXPECT_EQ(calls, (Calls{"Zone.stay(Other)", "Zone.exit(Ball)", "Ball.exit(Zone)"}));
}

TEST_F(TriggerContactsTest, LayerRulesOutsideTheLayerRangeAreRefused) {
  // Layers run from 0 to 31, so 32 is the first index out of range. The call is logged and changes
  // nothing, and a lookup answers false whichever argument is out of range.
  Physics::IgnoreLayerCollision(32, 1);
  EXPECT_TRUE(log().Contains("layer 32 is not a layer"));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(32, 1));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 32));
}
