/*
 * Checks the geometry of box, sphere and capsule colliders one volume at a time: closest points,
 * bounds, world centres and raycasts. Tables of cases with hand-worked answers cover known poses,
 * and a seeded random test compares closest points with Bullet's GJK through GjkDistance. No test
 * steps the simulation, so a collider must answer from its object's current transform and its own
 * current settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using physics_test::PhysicsTest;

namespace {

constexpr float kEps = 1e-4f;

// The tolerance applies to each axis separately, and an eps of 0 demands equal values.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Exact distance from a point to a volume by Bullet's GJK, as an independent check of the
// analytic closest points. Margins are folded into the shapes so that the result is exact.
float GjkDistance(const ColliderGeometry& g, const Vec3& point) {
  // The Bullet transform below carries only rotation and position, so the sizes in the geometry
  // must already include the object's scale.
  std::unique_ptr<btConvexShape> shape;
  btQuaternion q(g.rotation.x, g.rotation.y, g.rotation.z, g.rotation.w);
  switch (g.kind) {
    case ShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(btVector3(g.halfExtents.x, g.halfExtents.y, g.halfExtents.z));
      // Bullet keeps the outer size when a box's margin changes, so this leaves the full box with
      // sharp corners. With a margin, GJK would measure to a smaller core and add the margin back,
      // which rounds the corners and shortens distances there.
      box->setMargin(0);
      shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere: shape = std::make_unique<btSphereShape>(g.radius); break;
    case ShapeKind::Capsule:
      // Bullet takes the distance between the cap centres, not the full height. A capsule of
      // height 3 and radius 0.5 has a halfSegment of 1 and passes 2 here.
      if (g.axis == 0) shape = std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfSegment);
      else if (g.axis == 1) shape = std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment);
      else shape = std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfSegment);
      break;
  }
  // A sphere of radius 0 stands for the point, so the distance between the shapes is the distance
  // to the point.
  btSphereShape probe(0);
  btVoronoiSimplexSolver simplex;
  // GJK alone measures separated shapes. This solver supplies the depth when the point is inside,
  // which comes back as a negative distance.
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(shape.get(), &probe, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = btTransform(q, btVector3(g.center.x, g.center.y, g.center.z));
  input.m_transformB = btTransform(btQuaternion::getIdentity(), btVector3(point.x, point.y, point.z));
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  return out.m_distance;
}

class ColliderShapesTest : public PhysicsTest {};

}  // namespace

TEST_F(ColliderShapesTest, ClosestPointsOnEachShape) {
  struct Case {
    const char* name;
    // A factory rather than a collider, because the component can only be added once the loop has
    // created the case's object.
    std::function<Collider&(SceneObject&)> make;
    Vec3 position, euler, scale;
    Vec3 query, expected;
  };
  // The inner lambda captures by value, since it runs after this call has returned and its
  // parameters are gone.
  auto box = [](Vec3 size, Vec3 center = {0, 0, 0}) {
    return [=](SceneObject& o) -> Collider& {
      auto& b = o.AddComponent<BoxCollider>();
      b.SetSize(size);
      b.SetCenter(center);
      return b;
    };
  };
  auto sphere = [](float r) {
    return [=](SceneObject& o) -> Collider& {
      auto& s = o.AddComponent<SphereCollider>();
      s.SetRadius(r);
      return s;
    };
  };
  auto capsule = [](float r, float h, int axis) {
    return [=](SceneObject& o) -> Collider& {
      auto& c = o.AddComponent<CapsuleCollider>();
      c.SetRadius(r);
      c.SetHeight(h);
      c.SetDirection(axis);
      return c;
    };
  };
  const float s2 = std::sqrt(2.0f);
  const Vec3 none{0, 0, 0}, unit{1, 1, 1};
  // Scale acts differently on each shape. The box centre case doubles y, so centre 2 moves to 4
  // and half size 0.5 becomes 1, with the top at 5. A sphere takes its largest axis in all
  // directions: 0.5 * 3 = 1.5. A capsule's height includes its caps and follows its own axis: 2 *
  // 3 = 6, so the tip is at 3. A height below the diameter leaves a plain sphere. A query inside a
  // volume returns the query itself.
  const Case cases[] = {
      {"box face", box({2, 2, 2}), none, none, unit, {5, 0.5f, 0}, {1, 0.5f, 0}},
      {"box corner", box({2, 2, 2}), {1, 1, 1}, none, unit, {5, 5, -5}, {2, 2, 0}},
      {"box inside", box({2, 2, 2}), none, none, unit, {0.5f, -0.9f, 0.2f}, {0.5f, -0.9f, 0.2f}},
      {"box turned", box({2, 2, 2}), none, {0, 45, 0}, unit, {5, 0, 0}, {s2, 0, 0}},
      {"box scaled", box({1, 1, 1}), none, none, {4, 1, 1}, {5, 0, 0}, {2, 0, 0}},
      {"box centre", box({1, 1, 1}, {0, 2, 0}), none, none, {1, 2, 1}, {0, 10, 0}, {0, 5, 0}},
      {"sphere", sphere(0.5f), {1, 0, 0}, none, unit, {1, 0, 5}, {1, 0, 0.5f}},
      {"sphere largest axis", sphere(0.5f), none, none, {1, 3, 1}, {0, 0, 5}, {0, 0, 1.5f}},
      {"sphere inside", sphere(1), none, none, unit, {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}},
      {"capsule side", capsule(0.5f, 3, 1), none, none, unit, {2, 0.8f, 0}, {0.5f, 0.8f, 0}},
      {"capsule cap", capsule(0.5f, 3, 1), none, none, unit, {0, 5, 0}, {0, 1.5f, 0}},
      {"capsule along z", capsule(0.5f, 3, 2), none, none, unit, {0, 0, -7}, {0, 0, -1.5f}},
      {"capsule along x turned", capsule(0.5f, 4, 0), none, {0, 0, 90}, unit, {0, 9, 0}, {0, 2, 0}},
      {"capsule scaled", capsule(0.5f, 2, 1), none, none, {2, 3, 1}, {0, 10, 0}, {0, 3, 0}},
      {"capsule short is a sphere", capsule(1, 1, 1), none, none, unit, {0, 5, 0}, {0, 1, 0}},
      {"capsule inside", capsule(0.5f, 3, 1), none, none, unit, {0.2f, 1.2f, 0}, {0.2f, 1.2f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = At(c.name, c.position);
    o.transform().SetEulerAngles(c.euler);
    o.transform().SetLocalScale(c.scale);
    Collider& collider = c.make(o);
    ExpectNear(collider.ClosestPoint(c.query), c.expected);
  }
}

TEST_F(ColliderShapesTest, ClosestPointsAgreeWithGjkOnRandomPosesAndPoints) {
  // The fixed seed repeats the same sequence on each run, so the index in the trace is enough to
  // find a failing shape again.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3, 3), angle(0, 360), scale(0.3f, 2.5f), size(0.1f, 2);
  SceneObject& parent = Create("Parent");
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    SceneObject& o = parent.CreateChild("Shape");
    // The parent's scale is set before the child's world position, since changing it afterwards
    // would move the child. It also shifts the shapes of earlier rounds, which are not queried
    // again. With a rotated child, uneven parent scale is a harder case than scale on the object
    // itself.
    parent.transform().SetLocalScale({scale(rng), scale(rng), scale(rng)});
    o.transform().SetPosition({u(rng), u(rng), u(rng)});
    o.transform().SetEulerAngles({angle(rng), angle(rng), angle(rng)});
    Collider* collider = nullptr;
    switch (i % 3) {
      case 0: {
        auto& b = o.AddComponent<BoxCollider>();
        b.SetSize({size(rng), size(rng), size(rng)});
        collider = &b;
        break;
      }
      case 1: {
        auto& s = o.AddComponent<SphereCollider>();
        s.SetRadius(size(rng));
        collider = &s;
        break;
      }
      default: {
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetRadius(size(rng) * 0.5f);
        // Height runs from 0.3 to 6 and radius from 0.05 to 1, so a height below the diameter,
        // where the capsule becomes a sphere, can occur too.
        c.SetHeight(size(rng) * 3);
        // Only i = 2, 5, 8, 11 and so on get here, alternating even and odd, so capsules along z
        // and x take turns. The y axis is left to the table of fixed cases.
        c.SetDirection(i % 2 ? 0 : 2);
        collider = &c;
        break;
      }
    }
    collider->SetCenter({u(rng) * 0.2f, u(rng) * 0.2f, u(rng) * 0.2f});
    Vec3 p{u(rng) * 2, u(rng) * 2, u(rng) * 2};
    Vec3 closest = collider->ClosestPoint(p);
    float gjk = GjkDistance(collider->WorldGeometry(), p);
    // Within 0.001 of the surface neither branch runs, as rounding could put the point on either
    // side.
    if (gjk > 1e-3f) {
      // Distance alone would accept a wrong point equally far away. Together with the surface
      // check it settles the answer, because a convex volume has just one nearest point.
      EXPECT_NEAR(glm::length(p - closest), gjk, 2e-3f);
      // The closest point lies on the surface: the volume's own distance to it is zero.
      EXPECT_LT(std::fabs(GjkDistance(collider->WorldGeometry(), closest)), 2e-3f);
    } else if (gjk < -1e-3f) {
      // Inside the volume the query must come back unchanged, with no rounding at all.
      ExpectNear(closest, p, 0);
    }
  }
}

TEST_F(ColliderShapesTest, BoundsEncloseTheWorldShape) {
  SceneObject& o = At("Box", {1, 2, 3});
  o.transform().SetEulerAngles({0, 0, 90});
  auto& box = o.AddComponent<BoxCollider>();
  box.SetSize({4, 2, 1});
  Bounds b = box.Bounds();
  ExpectNear(b.center, {1, 2, 3});
  // A quarter turn about z swaps the half sizes in x and y: (2, 1, 0.5) becomes (1, 2, 0.5).
  ExpectNear(b.extents, {1, 2, 0.5f});

  SceneObject& c = At("Capsule", {0, 0, 0});
  c.transform().SetLocalScale({2, 1, 1});
  auto& capsule = c.AddComponent<CapsuleCollider>();
  capsule.SetDirection(0);
  capsule.SetRadius(0.5f);
  capsule.SetHeight(2);
  // The capsule lies along x, so the x scale stretches only its height: 2 * 2 / 2 = 2. The radius
  // follows the two cross axes and stays 0.5.
  ExpectNear(capsule.Bounds().extents, {2, 0.5f, 0.5f});

  SceneObject& s = At("Sphere", {0, 0, 0});
  s.transform().SetLocalScale({1, -2, 1});
  auto& sphere = s.AddComponent<SphereCollider>();
  // A negative scale counts by its size: the default radius 0.5 times 2 gives 1 on all three axes,
  // never a negative extent.
  ExpectNear(sphere.Bounds().extents, {1, 1, 1});
}

TEST_F(ColliderShapesTest, AVolumeCentredOffItsOriginSitsWhereItsObjectsMatrixPutsIt) {
  // A root's centre along one axis takes a shortcut past the matrix; it must land on the same
  // point exactly, and so must centres off several axes and centres under a parent.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(-1, 1);
  SceneObject& parent = At("Parent", {0.5f, -2, 3});
  parent.transform().SetLocalEulerAngles({10, 20, 30});
  SceneObject& root = At("Root", {0, 0, 0});
  SceneObject& child = parent.CreateChild("Child");
  auto& rootVolume = root.AddComponent<CapsuleCollider>();
  auto& childVolume = child.AddComponent<SphereCollider>();
  for (int i = 0; i < 200; ++i) {
    // All five centres are drawn in every round though only one is used. The first three lie on a
    // single axis and the last two on several, so i % 5 visits each kind 40 times.
    const Vec3 centers[] = {{0, 0.9f * unit(rng), 0}, {3 * unit(rng), 0, 0}, {0, 0, unit(rng)},
                            {unit(rng), unit(rng), 0}, {unit(rng), unit(rng), unit(rng)}};
    const Vec3 center = centers[i % 5];
    for (SceneObject* o : {&root, &child}) {
      o->transform().SetLocalPosition({40 * unit(rng), unit(rng), 40 * unit(rng)});
      o->transform().SetLocalEulerAngles({90 * unit(rng), 180 * unit(rng), 90 * unit(rng)});
      // z scale is zero or negative and x can come close to zero. The centre must keep the
      // mirroring sign, unlike a sphere's radius, which ignores it.
      o->transform().SetLocalScale({1 + unit(rng), 1.5f + unit(rng), -1 - unit(rng)});
    }
    rootVolume.SetCenter(center);
    childVolume.SetCenter(center);
    const Vec3 rootCenter = rootVolume.WorldGeometry().center, childCenter = childVolume.WorldGeometry().center;
    // The 1 in the fourth component makes the matrix apply its translation as well.
    const Vec3 rootExpected(root.transform().LocalToWorld() * Vec4(center, 1));
    const Vec3 childExpected(child.transform().LocalToWorld() * Vec4(center, 1));
    for (int k = 0; k < 3; ++k) {
      // Equality is exact, so the shortcut must round just as the full matrix product does. A
      // change that is only mathematically equivalent can fail here.
      ASSERT_EQ(rootCenter[k], rootExpected[k]) << "case " << i << " axis " << k;
      ASSERT_EQ(childCenter[k], childExpected[k]) << "case " << i << " axis " << k;
    }
  }
}

TEST_F(ColliderShapesTest, RaycastOnOneVolumeGivesEntryPointNormalAndDistance) {
  struct Case {
    const char* name;
    std::function<Collider&(SceneObject&)> make;
    Vec3 euler;
    Ray ray;
    float maxDistance;
    bool hit;
    float distance;
    Vec3 normal;
  };
  auto box = [](SceneObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); };
  auto sphere = [](SceneObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); };
  auto capsule = [](SceneObject& o) -> Collider& {
    auto& c = o.AddComponent<CapsuleCollider>();
    c.SetHeight(3);
    return c;
  };
  const float h = std::sqrt(0.5f);
  const float inf = INFINITY;
  // Default sizes put a box face and a sphere's surface 0.5 from the centre, so a ray from 5 away
  // enters at 4.5. The turned box has its edge at h, about 0.707; 0.1 off centre the ray enters at
  // 5 - (h - 0.1) = 5.1 - h. On the capsule's cap, 0.3 off axis, the surface is sqrt(0.25 - 0.09)
  // = 0.4 above the cap centre at 1, so the distance is 5 - 1.4 = 3.6 and the normal (0.3, 0.4) /
  // 0.5. A ray that starts inside a volume reports no hit.
  const Case cases[] = {
      {"box face", box, {0, 0, 0}, {{0, 0.2f, -5}, {0, 0, 1}}, inf, true, 4.5f, {0, 0, -1}},
      {"box from above", box, {0, 0, 0}, {{0.1f, 5, 0}, {0, -1, 0}}, inf, true, 4.5f, {0, 1, 0}},
      {"box turned face", box, {0, 45, 0}, {{-5, 0, 0.1f}, {1, 0, 0}}, inf, true, 5.1f - h, {-h, 0, h}},
      {"box missed", box, {0, 0, 0}, {{0, 0.6f, -5}, {0, 0, 1}}, inf, false, 0, {}},
      {"box too far", box, {0, 0, 0}, {{0, 0, -5}, {0, 0, 1}}, 4.4f, false, 0, {}},
      {"box from inside", box, {0, 0, 0}, {{0, 0, 0}, {0, 0, 1}}, inf, false, 0, {}},
      {"box behind", box, {0, 0, 0}, {{0, 0, 5}, {0, 0, 1}}, inf, false, 0, {}},
      {"sphere", sphere, {0, 0, 0}, {{0, 0.25f, -5}, {0, 0, 1}}, inf, true, 5 - std::sqrt(0.1875f),
       {0, 0.5f, -std::sqrt(0.75f)}},
      {"sphere from inside", sphere, {0, 0, 0}, {{0, 0, 0.1f}, {0, 0, 1}}, inf, false, 0, {}},
      {"capsule side", capsule, {0, 0, 0}, {{-5, 0.8f, 0}, {1, 0, 0}}, inf, true, 4.5f, {-1, 0, 0}},
      {"capsule along its axis", capsule, {0, 0, 0}, {{0, 5, 0}, {0, -1, 0}}, inf, true, 3.5f, {0, 1, 0}},
      {"capsule cap off axis", capsule, {0, 0, 0}, {{0.3f, 5, 0}, {0, -1, 0}}, inf, true, 3.6f, {0.6f, 0.8f, 0}},
      {"capsule turned", capsule, {90, 0, 0}, {{0, 0, -5}, {0, 0, 1}}, inf, true, 3.5f, {0, 0, -1}},
      {"capsule from inside", capsule, {0, 0, 0}, {{0, 1.2f, 0}, {1, 0, 0}}, inf, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = Create(c.name);
    o.transform().SetEulerAngles(c.euler);
    Collider& collider = c.make(o);
    RaycastHit hit;
    // Earlier cases leave their colliders at the same origin. They do not interfere, because this
    // asks one collider and not the whole scene.
    ASSERT_EQ(collider.Raycast(c.ray, hit, c.maxDistance), c.hit);
    // On a miss the distance and normal in the table are only fillers and are not compared.
    if (!c.hit) continue;
    EXPECT_NEAR(hit.distance, c.distance, kEps);
    ExpectNear(hit.normal, c.normal);
    ExpectNear(hit.point, c.ray.GetPoint(c.distance));
    EXPECT_EQ(hit.collider, &collider);
  }
}

TEST_F(ColliderShapesTest, InvalidCapsuleAxisIsRejectedWithAMessage) {
  auto& capsule = Create("Capsule").AddComponent<CapsuleCollider>();
  // 2 differs from the default upright axis, so the check below tells a kept value from a reset to
  // the default.
  capsule.SetDirection(2);
  capsule.SetDirection(3);
  EXPECT_EQ(capsule.Direction(), 2);
  EXPECT_TRUE(log().Contains("direction 3"));
}
