// The broadphase on its own: which classes pair, how pairs follow motion, rule changes and
// removals, and that queries see every proxy whatever its class or tree.
#include "platform/physics/LayerBroadphase.h"

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

using platform::LayerBroadphase;

namespace {

constexpr int kTrigger = LayerBroadphase::kTriggerBit;
constexpr int kToRest = static_cast<int>(LayerBroadphase::kRestPasses) + 1;  // passes until unmoved proxies rest

class LayerBroadphaseTest : public ::testing::Test {
protected:
  ~LayerBroadphaseTest() override {
    for (btBroadphaseProxy* p : live) broadphase.destroyProxy(p, &dispatcher);
  }

  // A cube of half size 0.5 at (x, y, z).
  btBroadphaseProxy* Add(float x, int layer, int mask, float y = 0, float z = 0) {
    const btVector3 c(x, y, z), h(0.5f, 0.5f, 0.5f);
    btBroadphaseProxy* p = broadphase.createProxy(c - h, c + h, BOX_SHAPE_PROXYTYPE, &client, layer, mask, &dispatcher);
    live.push_back(p);
    return p;
  }
  void Move(btBroadphaseProxy* p, float x, float y = 0, float z = 0) {
    const btVector3 c(x, y, z), h(0.5f, 0.5f, 0.5f);
    broadphase.setAabb(p, c - h, c + h, &dispatcher);
  }
  void Remove(btBroadphaseProxy* p) {
    broadphase.destroyProxy(p, &dispatcher);
    live.erase(std::find(live.begin(), live.end(), p));
  }
  void Pass(int passes = 1) {
    for (int i = 0; i < passes; ++i) broadphase.calculateOverlappingPairs(&dispatcher);
  }
  bool Paired(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    return broadphase.getOverlappingPairCache()->findPair(a, b) != nullptr;
  }
  int PairCount() { return broadphase.getOverlappingPairCache()->getNumOverlappingPairs(); }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  LayerBroadphase broadphase;
  std::vector<btBroadphaseProxy*> live;
  int client = 0;  // what every proxy stands for: a parked one has none
};

TEST_F(LayerBroadphaseTest, OnlyClassesThatCanReportArePaired) {
  broadphase.IgnoreLayerCollision(7, 7, true);
  broadphase.IgnoreLayerCollision(3, 5, true);
  struct Case {
    int layerA, maskA, layerB, maskB;
    bool paired;
  };
  const Case cases[] = {
      {1, kTrigger, 1, 0, true},          // trigger and solid, one layer
      {1, kTrigger, 2, kTrigger, true},   // two triggers across layers
      {1, 0, 1, 0, false},                // two solids never pair
      {1, 0, 2, 0, false},
      {7, kTrigger, 7, kTrigger, false},  // a layer that ignores itself
      {7, kTrigger, 1, 0, true},          // ...still meets the others
      {3, kTrigger, 5, 0, false},         // ignored both ways
      {5, kTrigger, 3, 0, false},
      {40, kTrigger, 0, 0, true},         // an out-of-range group counts as layer 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layerA << "/" << c.maskA << " with " << c.layerB << "/" << c.maskB);
    btBroadphaseProxy* a = Add(0, c.layerA, c.maskA);
    btBroadphaseProxy* b = Add(0.5f, c.layerB, c.maskB);
    Pass();
    EXPECT_EQ(Paired(a, b), c.paired);
    EXPECT_EQ(PairCount(), c.paired ? 1 : 0);
    EXPECT_EQ(broadphase.CanPair(c.layerA, c.maskA, c.layerB, c.maskB), c.paired);
    Remove(a);
    Remove(b);
    EXPECT_EQ(PairCount(), 0);
  }
}

TEST_F(LayerBroadphaseTest, PairsFollowMotionBetweenMovingAndRestingProxies) {
  btBroadphaseProxy* trigger = Add(0, 1, kTrigger);
  btBroadphaseProxy* far = Add(10, 2, 0);
  Pass(kToRest);  // both at rest now
  EXPECT_EQ(PairCount(), 0);

  Move(far, 0.8f);  // a jump into the resting trigger
  Pass();
  EXPECT_TRUE(Paired(trigger, far));
  // Steady flight out of it: paired while the boxes overlap, unpaired once they are further apart
  // than the leaves reach (margins, one step's look-ahead, one step of lag).
  const float reach = 2 * LayerBroadphase::kMargin + 0.25f * (LayerBroadphase::kLookahead + 1);
  // Enough steps to end beyond that reach.
  const int steps = std::max(12, 3 + static_cast<int>((reach + 0.2f) / 0.25f));
  float x = 0;
  for (int step = 0; step < steps; ++step) {
    x = 0.8f + 0.25f * static_cast<float>(step);
    Move(far, x);
    Pass();
    const float gap = x - 1.0f;
    if (gap < 0) {
      EXPECT_TRUE(Paired(trigger, far)) << x;
    } else if (gap > reach) {
      EXPECT_FALSE(Paired(trigger, far)) << x;
    }
  }
  EXPECT_FALSE(Paired(trigger, far));
  Pass(kToRest);

  Move(trigger, x - 1.05f);  // the resting one moves onto the other, which rests
  Pass();
  EXPECT_TRUE(Paired(trigger, far));
}

TEST_F(LayerBroadphaseTest, AJumpDoesNotStretchTheLeafOverWhereItCameFrom) {
  btBroadphaseProxy* mover = Add(0, 1, kTrigger);
  Pass();
  Move(mover, 20);  // recycled far away
  btBroadphaseProxy* behind = Add(15, 2, 0);
  Pass();
  EXPECT_FALSE(Paired(mover, behind));
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  EXPECT_GT(lo.x(), 14);  // the old place left no trace
  EXPECT_LT(hi.x(), 21);
}

TEST_F(LayerBroadphaseTest, LayerRuleChangesDropAndRestorePairsEvenAtRest) {
  btBroadphaseProxy* a = Add(0, 4, kTrigger);
  btBroadphaseProxy* b = Add(0.5f, 4, kTrigger);
  btBroadphaseProxy* c = Add(0.2f, 6, 0);
  Pass(kToRest);
  ASSERT_TRUE(Paired(a, b));
  ASSERT_TRUE(Paired(a, c));

  broadphase.IgnoreLayerCollision(4, 4, true);
  EXPECT_TRUE(broadphase.GetIgnoreLayerCollision(4, 4));
  Pass();
  EXPECT_FALSE(Paired(a, b));
  EXPECT_TRUE(Paired(a, c));
  EXPECT_TRUE(Paired(b, c));

  broadphase.IgnoreLayerCollision(4, 4, false);  // nothing moved: the resting trees are walked once
  Pass();
  EXPECT_TRUE(Paired(a, b));
  EXPECT_EQ(PairCount(), 3);

  broadphase.IgnoreLayerCollision(6, 4, true);
  EXPECT_TRUE(broadphase.GetIgnoreLayerCollision(4, 6));
  Pass();
  EXPECT_EQ(PairCount(), 1);
  broadphase.IgnoreLayerCollision(99, 4, true);  // out of range: no rule
  EXPECT_FALSE(broadphase.GetIgnoreLayerCollision(99, 4));
}

struct Collect final : btBroadphaseRayCallback {
  std::set<const btBroadphaseProxy*> seen;
  bool process(const btBroadphaseProxy* p) override {
    seen.insert(p);
    return true;
  }
};

TEST_F(LayerBroadphaseTest, RemovedProxiesLeaveNoPairsAndPooledOnesPairAgain) {
  btBroadphaseProxy* trigger = Add(0, 1, kTrigger);
  btBroadphaseProxy* solid = Add(0.5f, 1, 0);
  Pass(3);
  ASSERT_TRUE(Paired(trigger, solid));
  Remove(solid);
  EXPECT_EQ(PairCount(), 0);
  EXPECT_EQ(broadphase.ProxyCount(), 1);
  Pass();
  EXPECT_EQ(PairCount(), 0);  // its parked leaf pairs with nothing
  Collect box;
  broadphase.aabbTest(btVector3(-2, -2, -2), btVector3(2, 2, 2), box);
  EXPECT_EQ(box.seen, std::set<const btBroadphaseProxy*>{trigger});

  btBroadphaseProxy* again = Add(3, 1, 0);
  EXPECT_EQ(again, solid);  // the parked proxy of that class is reused, away from its old place
  Pass();
  EXPECT_FALSE(Paired(trigger, again));
  Move(again, 0.5f);
  Pass();
  EXPECT_TRUE(Paired(trigger, again));

  Remove(trigger);  // parked at 0, overlapping what comes next
  btBroadphaseProxy* other = Add(0.2f, 3, kTrigger);
  EXPECT_NE(other, trigger);  // another class: a new proxy
  Pass();
  EXPECT_TRUE(Paired(other, again));
  EXPECT_EQ(PairCount(), 1);
  EXPECT_EQ(broadphase.ProxyCount(), 2);

  // A resting proxy parked and reused comes back into the moving tree and pairs with resting ones.
  Pass(kToRest);
  Remove(other);
  Pass(kToRest);
  btBroadphaseProxy* back = Add(0.3f, 3, kTrigger);
  EXPECT_EQ(back, other);
  Pass();
  EXPECT_TRUE(Paired(back, again));
}


TEST_F(LayerBroadphaseTest, QueriesSeeEveryProxyOfEveryClassMovingOrResting) {
  // One per class kind along x, half of them left to rest.
  std::vector<btBroadphaseProxy*> all;
  const std::pair<int, int> classes[] = {{0, 0}, {0, kTrigger}, {9, 0}, {9, kTrigger}, {31, 0}, {31, kTrigger}};
  float x = 0;
  for (auto [layer, mask] : classes) all.push_back(Add(x += 2, layer, mask));
  Pass(kToRest);
  for (size_t i = 0; i < all.size(); i += 2) Move(all[i], 2.0f * static_cast<float>(i + 1), 0.1f);
  Pass();

  Collect box;
  broadphase.aabbTest(btVector3(-1, -1, -1), btVector3(20, 1, 1), box);
  EXPECT_EQ(box.seen.size(), all.size());
  Collect some;
  broadphase.aabbTest(btVector3(3.6f, -1, -1), btVector3(6.4f, 1, 1), some);
  EXPECT_EQ(some.seen, (std::set<const btBroadphaseProxy*>{all[1], all[2]}));

  Collect ray;
  const btVector3 from(-5, 0, 0), to(30, 0, 0);
  const btVector3 dir = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    ray.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0;
  }
  ray.m_lambda_max = (to - from).dot(dir);
  broadphase.rayTest(from, to, ray);
  EXPECT_EQ(ray.seen.size(), all.size());
}

// Many proxies of a trigger class and a solid one, moving, resting, jumping, parked and reused in
// random order: after every pass each overlapping pair of boxes that can report is in the cache,
// and a query over the whole arena sees every live proxy once. This walks leaves back and forth
// between the moving and resting trees, taking trees down to empty and up again.
TEST_F(LayerBroadphaseTest, RandomMotionKeepsEveryOverlapPairedAndEveryProxyFound) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(0, 12);
  struct Body {
    btBroadphaseProxy* proxy = nullptr;
    btVector3 at;
    bool trigger = false;
  };
  std::vector<Body> bodies;
  auto add = [&](bool trigger) {
    Body b;
    b.trigger = trigger;
    b.at = btVector3(place(random), 0, place(random) / 4);
    b.proxy = Add(b.at.x(), trigger ? 1 : 2, trigger ? kTrigger : 0, 0, b.at.z());
    bodies.push_back(b);
  };
  for (int i = 0; i < 24; ++i) add(i % 3 == 0);
  for (int pass = 0; pass < 400; ++pass) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Body& b = bodies[i];
      const int roll = static_cast<int>(random() % 100);
      if (roll < 20) {
        b.at += btVector3(0.2f, 0, 0.05f);  // steady flight
      } else if (roll < 23) {
        b.at = btVector3(place(random), 0, place(random) / 4);  // a jump
      } else if (roll < 25) {
        const bool trigger = b.trigger;
        Remove(b.proxy);
        bodies.erase(bodies.begin() + static_cast<long>(i));
        add(trigger);  // a pooled one comes back elsewhere
        continue;
      } else {
        continue;  // left alone: it goes to rest after a while
      }
      if (b.at.x() > 14) b.at.setX(-2);
      Move(b.proxy, b.at.x(), 0, b.at.z());
    }
    if (pass % 100 == 60) Pass(kToRest);  // everything rests now and then
    Pass();
    SCOPED_TRACE(pass);
    for (size_t i = 0; i < bodies.size(); ++i) {
      for (size_t j = i + 1; j < bodies.size(); ++j) {
        const Body &a = bodies[i], &b = bodies[j];
        const btVector3 d = a.at - b.at;
        const bool overlap = std::abs(d.x()) < 1 && std::abs(d.z()) < 1;
        if (overlap && (a.trigger || b.trigger)) {
          ASSERT_TRUE(Paired(a.proxy, b.proxy)) << i << " " << j;
        }
      }
    }
    Collect all;
    broadphase.aabbTest(btVector3(-10, -10, -10), btVector3(30, 10, 30), all);
    ASSERT_EQ(all.seen.size(), bodies.size());
  }
}

}  // namespace
