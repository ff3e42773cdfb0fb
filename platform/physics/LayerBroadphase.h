#pragma once
// A Bullet broadphase for volumes sorted into classes: a class is a layer (the proxy's collision
// filter group, 0..31; others count as 0) and a trigger flag (bit kTriggerBit of its filter
// mask). Each class keeps two dynamic AABB trees: one of the proxies that moved in the last
// kRestPasses passes and one of those at rest. A pass walks only the tree pairs of class pairs that can
// report — at least one of the two classes triggers and their layers do not ignore each other —
// and of those only the ones where a leaf changed since the last pass; two resting trees are
// never walked (their pairs stand). Pairs of other classes are never found at all: no filter
// rejects them one by one.
//
// A moved proxy's leaf is its box grown by a margin and, in the direction of travel, by its
// last displacement times kLookahead, so a volume in steady flight refits its leaf every few
// steps, not every step. A jump that leaves the old leaf grows it by the margin only. Pairs
// whose leaves part are dropped at the end of the pass, so the pair cache holds overlapping
// leaves only. A change of the layer rules takes effect on the next pass: the pairs it forbids
// are dropped, and every tree pair of the classes it allows is walked once.
//
// Ray and box queries visit every proxy of every class. A destroyed proxy is parked with its
// leaf, which no pass and no query reports, until a proxy of its class is created again: a
// pooled volume disabled and enabled again (a bullet fired again) refits that leaf instead of
// taking its tree's nodes apart and allocating new ones. A leaf that goes to rest or wakes takes
// the node that held it along to the other tree, so once a scene has grown, nothing here allocates.

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace platform {

class LayerBroadphase final : public btBroadphaseInterface {
public:
  static constexpr int kLayerCount = 32;
  static constexpr int kTriggerBit = 1;
  static constexpr float kMargin = 0.05f;
  static constexpr float kLookahead = 12;
  static constexpr uint32_t kRestPasses = 30;

  LayerBroadphase();
  ~LayerBroadphase() override;
  LayerBroadphase(const LayerBroadphase&) = delete;
  LayerBroadphase& operator=(const LayerBroadphase&) = delete;

  // Layers outside 0..31 are ignored (the caller reports them).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Whether proxies of the two filter groups and masks can ever be paired.
  bool CanPair(int groupA, int maskA, int groupB, int maskB) const;

  int ProxyCount() const { return _alive; }

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

private:
  struct Proxy : btBroadphaseProxy {
    btDbvtNode* leaf = nullptr;
    btDbvtVolume fat;         // the leaf's volume, kept here so a move inside it touches no tree node
    int classIndex = 0;
    int listIndex = -1;       // in its class's movingList; -1: resting or parked
    bool leafMoving = false;  // the leaf is in its class's `moving` tree
    uint32_t lastMoved = 0;   // the pass it last moved in
  };
  struct Class {
    btDbvt moving, resting;
    std::vector<Proxy*> movingList;  // the live proxies in `moving`
    std::vector<Proxy*> parked;      // destroyed proxies of this class, each with its leaf
    bool dirty = false;              // a leaf of `moving` was inserted or refitted since the last pass
  };
  struct PairFilter final : btOverlapFilterCallback {
    const LayerBroadphase* owner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  static int ClassOf(int group, int mask);
  bool ClassesPair(int a, int b) const;
  void AddToMoving(Proxy& p, Class& c, const btDbvtVolume& volume);
  // setAabb's part for a box that left its leaf: the leaf moved or woken.
  [[gnu::noinline]] void Refit(Proxy& p, const btVector3& aabbMin, const btVector3& aabbMax);
  void Rest(Proxy& p, Class& c);
  // Moves a proxy's leaf to a new volume, within its tree or to its class's other one, without
  // allocating: the node that held it in one place holds it in the other.
  void MoveLeaf(Proxy& p, btDbvt& from, btDbvt& to, const btDbvtVolume& volume);
  void Walk(btDbvt& a, btDbvt& b);
  void Cleanup(btDispatcher* dispatcher);

  Class _classes[2 * kLayerCount];
  std::vector<int> _usedClasses;  // in index order
  uint32_t _ignored[kLayerCount] = {};  // per layer, the bits of the layers it ignores
  bool _rulesChanged = false;
  PairFilter _filter;
  btHashedOverlappingPairCache _pairs;
  std::deque<Proxy> _pool;
  int _alive = 0;
  uint32_t _pass = 0;  // passes run, wrapping: only the age of recent moves is read
  btAlignedObjectArray<const btDbvtNode*> _stack;
  btDbvt _walker;  // an empty tree whose walk stack serves every tree pair: it grows once, not once per tree
  std::vector<btDbvtNode*> _spareNodes;  // internal nodes a leaf moving into an empty tree left over
};

namespace broadphase_lanes {
// Four floats compared at once (the compiler's vector extension: one instruction per compare
// where the target has vectors).
using Lanes = float __attribute__((vector_size(16)));
using Mask = int32_t __attribute__((vector_size(16)));
inline Lanes Load(const btVector3& v) {
  Lanes lanes;
  std::memcpy(&lanes, v.m_floats, sizeof lanes);
  return lanes;
}
inline bool All(Mask mask) {
  uint64_t half[2];
  std::memcpy(half, &mask, sizeof half);
  return (half[0] & half[1]) == ~uint64_t{0};
}
}  // namespace broadphase_lanes

// Inline: the per-step sync of every moved volume calls it, and most moves stay inside the leaf.
inline void LayerBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                     btDispatcher* /*dispatcher*/) {
  using namespace broadphase_lanes;
  auto& p = *static_cast<Proxy*>(proxy);
  const Lanes min = Load(aabbMin), max = Load(aabbMax);
  // Every component, the fourth too, as btVector3's == compares them.
  if (All((min == Load(p.m_aabbMin)) & (max == Load(p.m_aabbMax)))) return;
  // Inside the leaf: x, y and z (the fourth lane counts as inside).
  if (!All(((Load(p.fat.Mins()) <= min) & (Load(p.fat.Maxs()) >= max)) | Mask{0, 0, 0, -1})) Refit(p, aabbMin, aabbMax);
  p.m_aabbMin = aabbMin;
  p.m_aabbMax = aabbMax;
  p.lastMoved = _pass;
}

}  // namespace platform
