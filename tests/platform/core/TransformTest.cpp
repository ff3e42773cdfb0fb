/*
 * Checks poses worked out by hand against what scene objects report for world and local position,
 * rotation and scale, and checks the rotation maths underneath them. The tests write a pose on one
 * object and then read another in the same hierarchy, so they also cover values that have to be
 * refreshed after an ancestor moves. Most comparisons allow a small tolerance, but the last two
 * tests compare raw bytes, because there a shortcut has to give exactly the result of the full
 * computation.
 */
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "testkit/EngineTest.h"

using namespace platform;

namespace {
// Compares component by component with an absolute tolerance, so a failure names the axis that is
// off. Rotations go through it as rotated vectors, not as quaternions, because q and -q are the
// same rotation with different numbers.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
class TransformTest : public testkit::EngineTest {};
}  // namespace

TEST_F(TransformTest, EulerAnglesApplyZThenXThenYAndRoundTrip) {
  // Yaw 90 turns forward (+z) to +x; pitch 90 turns forward down.
  ExpectNear(math::Euler(0, 90, 0) * math::Forward, Vec3(1, 0, 0));
  ExpectNear(math::Euler(90, 0, 0) * math::Forward, Vec3(0, -1, 0));
  ExpectNear(math::Euler(0, 0, 90) * math::Right, Vec3(0, 1, 0));
  // z first, then x, then y
  Quat q = math::Euler(30, 40, 50);
  // In a quaternion product the rightmost factor acts first, so this turns by 50 about z, then 30
  // about x, then 40 about y.
  Quat composed = math::AngleAxis(40, math::Up) * math::AngleAxis(30, math::Right) * math::AngleAxis(50, math::Forward);
  // The vector has three different non-zero parts, so a wrong order of turns cannot hide behind a
  // vector lying on one of the axes.
  ExpectNear(q * Vec3(0.3f, 0.5f, 0.7f), composed * Vec3(0.3f, 0.5f, 0.7f));
  for (Vec3 e : {Vec3(30, 40, 50), Vec3(0, 180, 0), Vec3(350, 10, 270), Vec3(0, -180, 0)}) {
    Vec3 back = math::ToEuler(math::Euler(e));
    // Several angle triples describe one rotation, so the round trip compares what the rotations
    // do to a vector and not the angles. An input y of -180, for instance, cannot come back
    // unchanged, since the returned y has to lie in [0, 360).
    ExpectNear(math::Euler(back) * Vec3(1, 2, 3), math::Euler(e) * Vec3(1, 2, 3));
    EXPECT_GE(back.y, 0);
    EXPECT_LT(back.y, 360);
  }
}

TEST_F(TransformTest, ParentedWorldPositionsRotationsAndPoints) {
  SceneObject& parent = Create("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  SceneObject& child = parent.CreateChild("c");
  child.transform().SetLocalPosition({0, 0, 1});
  // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then
  // moved by the parent's 10, which gives x = 12. Another order of these steps would give another
  // point.
  ExpectNear(child.transform().Position(), Vec3(12, 0, 0));
  ExpectNear(child.transform().Forward(), Vec3(1, 0, 0));
  // The inverse undoes the steps backwards: 12 - 10 = 2 along x, turned back to z, then halved to
  // 1.
  ExpectNear(parent.transform().InverseTransformPoint(child.transform().Position()), Vec3(0, 0, 1));
  child.transform().SetPosition({10, 4, 0});
  // The world offset from the parent is (0, 4, 0). It lies on the yaw axis, so the rotation leaves
  // it alone and the scale of 2 halves it.
  ExpectNear(child.transform().LocalPosition(), Vec3(0, 2, 0));
  parent.transform().SetPosition({0, 0, 0});
  ExpectNear(child.transform().Position(), Vec3(0, 4, 0));  // children follow their parent
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
  SceneObject& a = Create("a");
  a.transform().SetPosition({5, 0, 0});
  SceneObject& b = Create("b");
  b.transform().SetPosition({1, 1, 1});
  // With true the world pose is kept and the local one recomputed: 1 - 5 = -4 along x.
  b.SetParent(&a, true);
  ExpectNear(b.transform().Position(), Vec3(1, 1, 1));
  ExpectNear(b.transform().LocalPosition(), Vec3(-4, 1, 1));
  // With false the local numbers are kept, so (-4, 1, 1) is now read as a world position and the
  // object jumps.
  b.SetParent(nullptr, false);
  ExpectNear(b.transform().Position(), Vec3(-4, 1, 1));
  EXPECT_EQ(scene().RootCount(), 2);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldScaleUnderMirroredAndFlatParents) {
  struct Case {
    Vec3 parentScale;
    Vec3 childWorldScale;
    Vec3 expectedLocal;
  };
  // The expected local scale is the world scale divided by the parent's, axis by axis and with its
  // sign. In the second case 1 / -2 = -0.5, 2 / 0.5 = 4 and 2 / -4 = -0.5.
  const Case cases[] = {
      {{-1, 1, 1}, {1, 1, 1}, {-1, 1, 1}},
      {{-2, 0.5f, -4}, {1, 2, 2}, {-0.5f, 4, -0.5f}},
      {{2, 2, 2}, {-1, 1, 1}, {-0.5f, 0.5f, 0.5f}},
      {{0, 1, 1}, {3, 1, 1}, {3, 1, 1}},  // a flat axis keeps the world value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parent scale " << c.parentScale.x << "," << c.parentScale.y << ","
                                    << c.parentScale.z);
    SceneObject& parent = Create("mirror");
    parent.transform().SetPosition({2, 0, 0});
    parent.transform().SetLocalScale(c.parentScale);
    SceneObject& child = Create("child");
    // Scale and position are set while the child is still a root, where local and world values are
    // the same.
    child.transform().SetLocalScale(c.childWorldScale);
    child.transform().SetPosition({3, 0, 0});
    child.SetParent(&parent, true);
    ExpectNear(child.transform().LocalScale(), c.expectedLocal);
    // Under a parent whose x scale is 0, no local value can give a world scale or a position of 3
    // along x, so these two checks apply to the other cases.
    if (c.parentScale.x != 0) {
      ExpectNear(child.transform().LossyScale(), c.childWorldScale);
      ExpectNear(child.transform().Position(), Vec3(3, 0, 0));
    }
    // And back out to the root: the world scale is what it was under the parent.
    const Vec3 underParent = child.transform().LossyScale();
    child.SetParent(nullptr, true);
    ExpectNear(child.transform().LocalScale(), underParent);
  }
}

TEST_F(TransformTest, SiblingOrderAndFind) {
  SceneObject& root = Create("root");
  root.CreateChild("a");
  root.CreateChild("b").CreateChild("deep");
  SceneObject& c = root.CreateChild("c");
  // The last of three children moves from index 2 to index 0.
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), &c);
  EXPECT_EQ(c.GetSiblingIndex(), 0);
  EXPECT_NE(root.Find("b/deep"), nullptr);
  EXPECT_EQ(root.Find("b/none"), nullptr);
  // A search from the scene starts with the name of a root, while a search from an object starts
  // below that object.
  EXPECT_NE(scene().Find("root/b/deep"), nullptr);
}

TEST_F(TransformTest, LookRotationAndLookAt) {
  SceneObject& o = Create("o");
  o.transform().SetPosition({1, 0, 1});
  o.transform().LookAt({1, 0, 5});
  ExpectNear(o.transform().Forward(), Vec3(0, 0, 1));
  ExpectNear(o.transform().Right(), Vec3(1, 0, 0));
  // The argument is a point, not a direction: from (1, 0, 1) to (-3, 0, 1) is (-4, 0, 0), so
  // forward becomes -x.
  o.transform().LookAt({-3, 0, 1});
  ExpectNear(o.transform().Forward(), Vec3(-1, 0, 0));
  ExpectNear(o.transform().Up(), Vec3(0, 1, 0));
}

TEST_F(TransformTest, DescendantsFollowEveryMoveAndReportANewVersionAfterEachRead) {
  SceneObject& root = Create("Root");
  SceneObject& child = root.CreateChild("Child");
  SceneObject& grandchild = child.CreateChild("Grandchild");
  child.transform().SetLocalPosition({1, 0, 0});
  grandchild.transform().SetLocalPosition({0, 1, 0});
  ExpectNear(grandchild.transform().Position(), Vec3(1, 1, 0));

  // Moves whose results nobody reads in between, then a read of the deepest one only.
  for (float x : {10.0f, 20.0f, 30.0f}) root.transform().SetPosition({x, 0, 0});
  uint64_t seen = grandchild.transform().Version();
  // The last of the three unread moves counts: 30 from the root plus 1 from the child.
  ExpectNear(grandchild.transform().Position(), Vec3(31, 1, 0));
  ExpectNear(child.transform().Position(), Vec3(31, 0, 0));

  // After that read, each later move of an ancestor shows in the version again.
  for (float x : {40.0f, 50.0f}) {
    // The version is taken before the move, and the position read at the end of the round brings
    // the grandchild up to date. The next round therefore starts from a freshly read state, where
    // a missed notification would show.
    seen = grandchild.transform().Version();
    root.transform().SetPosition({x, 0, 0});
    EXPECT_NE(grandchild.transform().Version(), seen);
    ExpectNear(grandchild.transform().Position(), Vec3(x + 1, 1, 0));
  }
  // A child read alone, then its sibling chain moved through the child.
  seen = grandchild.transform().Version();
  child.transform().SetLocalPosition({2, 0, 0});
  EXPECT_NE(grandchild.transform().Version(), seen);
  // The root stays at 50 and the child's local x is now 2, which gives 52.
  ExpectNear(grandchild.transform().Position(), Vec3(52, 1, 0));
}

TEST_F(TransformTest, ARootTransformsPointsBitForBitAsItsMatrixDoes) {
  // A root with a stale matrix transforms points without computing it; the result must be the
  // matrix's to the bit, mirrored and flat scales included, and the matrix stays the same.
  SceneObject& root = Create("Root");
  const Vec3 points[] = {{0, 0, 0}, {0, 0.9f, 0}, {0.3f, -1.7f, 2.5f}, {-1e3f, 4e-3f, 7.25f}};
  const struct {
    Vec3 position, euler, scale;
  } poses[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{3.5f, 0, -12.25f}, {0, 137, 0}, {1.4f, 1.4f, 1.4f}},
      {{-0.1f, 2, 1e4f}, {33, -71, 249}, {-1, 2.5f, 0.3f}},
      {{7, -8, 9}, {90, 180, -90}, {0, 1, 1}},
  };
  for (const auto& pose : poses) {
    root.transform().SetLocalPosition(pose.position);
    root.transform().SetLocalEulerAngles(pose.euler);
    root.transform().SetLocalScale(pose.scale);
    Vec3 stale[4];
    // These calls must come before LocalToWorld, which brings the matrix up to date. After it, the
    // path for a stale matrix would no longer be tested.
    for (int i = 0; i < 4; ++i) stale[i] = root.transform().TransformPoint(points[i]);
    const Mat4 matrix = root.transform().LocalToWorld();
    for (int i = 0; i < 4; ++i) {
      const Vec3 expected(matrix * Vec4(points[i], 1));
      // A byte comparison also tells 0 from -0, which == treats as equal.
      EXPECT_EQ(0, std::memcmp(&stale[i], &expected, sizeof(Vec3))) << "pose " << pose.euler.y << " point " << i;
      const Vec3 clean = root.transform().TransformPoint(points[i]);
      EXPECT_EQ(0, std::memcmp(&clean, &expected, sizeof(Vec3)));
    }
  }
}

TEST(RotateAxisTest, GivesTheBitsOfTheFullProductZerosIncluded) {
  // Rotations with zero and negative-zero parts, which decide the sign of zero results, and
  // random ones.
  std::vector<Quat> rotations = {Quat(1, 0, 0, 0),  Quat(1, -0.0f, 0, -0.0f), Quat(-1, 0, -0.0f, 0),
                                 Quat(0, 0, 1, 0),  Quat(-0.0f, 0, 0, -1),    math::Euler(0, 90, 0),
                                 math::Euler(0, -37, 0), math::Euler(90, 0, 0), math::Euler(0, 0, -180),
                                 math::Euler(-0.0f, 180, -0.0f)};
  // A fixed seed repeats the same rotations on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (int i = 0; i < 300; ++i) rotations.push_back(glm::normalize(Quat(unit(rng), unit(rng), unit(rng), unit(rng))));
  const Vec3 axes[] = {math::Right, math::Up, math::Forward};
  for (const Quat& q : rotations) {
    for (int axis = 0; axis < 3; ++axis) {
      const Vec3 expected = q * axes[axis];
      const Vec3 actual = math::RotateAxis(q, axis);
      // Stops at the first mismatch, because 310 rotations times 3 axes could otherwise report
      // hundreds of failures.
      ASSERT_EQ(0, std::memcmp(&actual, &expected, sizeof(Vec3)))
          << "axis " << axis << " rotation " << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
  }
}
