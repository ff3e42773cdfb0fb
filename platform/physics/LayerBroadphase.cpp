#include "platform/physics/LayerBroadphase.h"

#include <algorithm>
#include <new>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

namespace platform {

namespace {

// Pairs every overlapping leaf of two trees into the cache.
struct TreePairer final : btDbvt::ICollide {
  btOverlappingPairCache* pairs = nullptr;
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    auto* pa = static_cast<btBroadphaseProxy*>(a->data);
    auto* pb = static_cast<btBroadphaseProxy*>(b->data);
    if (pa->m_clientObject && pb->m_clientObject) pairs->addOverlappingPair(pa, pb);  // none: parked
  }
};

// Hands a query's leaves to its callback (a ray callback is a box callback too), parked ones left out.
struct QueryVisitor final : btDbvt::ICollide {
  btBroadphaseAabbCallback* callback = nullptr;
  void Process(const btDbvtNode* leaf) override {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    if (proxy->m_clientObject) callback->process(proxy);
  }
};

bool InRange(int layer) { return layer >= 0 && layer < LayerBroadphase::kLayerCount; }

int IndexOf(const btDbvtNode* node) { return node->parent->childs[1] == node ? 1 : 0; }

// Takes a leaf out of its tree the way btDbvt::remove does, refitting the boxes above it, but
// hands back the internal node that held it instead of freeing it (none: the leaf was the root).
btDbvtNode* Detach(btDbvt& tree, btDbvtNode* leaf) {
  --tree.m_leaves;
  if (leaf == tree.m_root) {
    tree.m_root = nullptr;
    return nullptr;
  }
  btDbvtNode* parent = leaf->parent;
  btDbvtNode* prev = parent->parent;
  btDbvtNode* sibling = parent->childs[1 - IndexOf(leaf)];
  if (!prev) {
    tree.m_root = sibling;
    sibling->parent = nullptr;
    return parent;
  }
  prev->childs[IndexOf(parent)] = sibling;
  sibling->parent = prev;
  for (; prev; prev = prev->parent) {
    const btDbvtVolume before = prev->volume;
    Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
    if (!NotEqual(before, prev->volume)) break;
  }
  return parent;
}

// Puts a detached leaf into a tree the way btDbvt::insert does, descending from `from` (null:
// the root), with `node` (an internal node taken from a tree, or a spare) as its new parent.
// Returns the node when the tree was empty and needed none.
btDbvtNode* Attach(btDbvt& tree, btDbvtNode* leaf, btDbvtNode* node, btDbvtNode* from) {
  ++tree.m_leaves;
  if (!tree.m_root) {
    tree.m_root = leaf;
    leaf->parent = nullptr;
    return node;
  }
  btDbvtNode* root = from ? from : tree.m_root;
  while (!root->isleaf()) root = root->childs[Select(leaf->volume, root->childs[0]->volume, root->childs[1]->volume)];
  btDbvtNode* prev = root->parent;
  if (prev) prev->childs[IndexOf(root)] = node;
  node->parent = prev;
  Merge(leaf->volume, root->volume, node->volume);
  node->childs[0] = root;
  root->parent = node;
  node->childs[1] = leaf;
  leaf->parent = node;
  if (!prev) {
    tree.m_root = node;
    return nullptr;
  }
  for (; prev; node = prev, prev = node->parent) {
    if (prev->volume.Contain(node->volume)) break;
    Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
  }
  return nullptr;
}

}  // namespace

LayerBroadphase::LayerBroadphase() {
  _spareNodes.reserve(16);
  _walker.m_stkStack.resize(4 * btDbvt::DOUBLE_STACKSIZE);  // deeper walks double it once
  _filter.owner = this;
  _pairs.setOverlapFilterCallback(&_filter);
}

LayerBroadphase::~LayerBroadphase() {
  for (btDbvtNode* node : _spareNodes) btAlignedFree(node);
}

void LayerBroadphase::MoveLeaf(Proxy& p, btDbvt& from, btDbvt& to, const btDbvtVolume& volume) {
  btDbvtNode* leaf = p.leaf;
  // Within one tree the descent starts at the lowest ancestor that holds the new volume, not at
  // the root as btDbvt::update's does: a small move stays in its corner of the tree at a few
  // levels' cost, and a long one still goes down from the root.
  btDbvtNode* sibling = &from == &to && leaf != from.m_root ? leaf->parent->childs[1 - IndexOf(leaf)] : nullptr;
  btDbvtNode* node = Detach(from, leaf);
  leaf->volume = volume;
  btDbvtNode* start = sibling ? sibling->parent : nullptr;  // where the leaf was, one level up
  while (start && !start->volume.Contain(volume)) start = start->parent;
  if (!node && to.m_root) {
    if (_spareNodes.empty()) {
      node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    } else {
      node = _spareNodes.back();
      _spareNodes.pop_back();
    }
  }
  if (btDbvtNode* unused = Attach(to, leaf, node, start)) _spareNodes.push_back(unused);
}

int LayerBroadphase::ClassOf(int group, int mask) {
  const int layer = InRange(group) ? group : 0;
  return 2 * layer + ((mask & kTriggerBit) ? 1 : 0);
}

bool LayerBroadphase::ClassesPair(int a, int b) const {
  if (((a | b) & 1) == 0) return false;
  return ((_ignored[a >> 1] >> (b >> 1)) & 1u) == 0;
}

bool LayerBroadphase::CanPair(int groupA, int maskA, int groupB, int maskB) const {
  return ClassesPair(ClassOf(groupA, maskA), ClassOf(groupB, maskB));
}

bool LayerBroadphase::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  return owner->ClassesPair(static_cast<Proxy*>(a)->classIndex, static_cast<Proxy*>(b)->classIndex);
}

void LayerBroadphase::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!InRange(layerA) || !InRange(layerB) || GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
  const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    _ignored[layerA] |= bitB;
    _ignored[layerB] |= bitA;
  } else {
    _ignored[layerA] &= ~bitB;
    _ignored[layerB] &= ~bitA;
  }
  _rulesChanged = true;
}

bool LayerBroadphase::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (!InRange(layerA) || !InRange(layerB)) return false;
  return (_ignored[layerA] >> layerB) & 1u;
}

// ---- proxies ------------------------------------------------------------------------------

btBroadphaseProxy* LayerBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* /*dispatcher*/) {
  const int classIndex = ClassOf(collisionFilterGroup, collisionFilterMask);
  Class& c = _classes[classIndex];
  if (!std::binary_search(_usedClasses.begin(), _usedClasses.end(), classIndex))
    _usedClasses.insert(std::upper_bound(_usedClasses.begin(), _usedClasses.end(), classIndex), classIndex);
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  volume.Expand(btVector3(kMargin, kMargin, kMargin));
  Proxy* p;
  if (!c.parked.empty()) {
    p = c.parked.back();
    c.parked.pop_back();
  } else {
    p = &_pool.emplace_back();
    p->m_uniqueId = static_cast<int>(_pool.size());  // kept for the pooled proxy's life
    p->classIndex = classIndex;
  }
  p->m_clientObject = userPtr;
  p->m_collisionFilterGroup = collisionFilterGroup;
  p->m_collisionFilterMask = collisionFilterMask;
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  if (p->leaf && p->leafMoving) {
    // A parked leaf of the moving tree: refit in place, which reuses its nodes.
    MoveLeaf(*p, c.moving, c.moving, volume);
    p->fat = volume;
    p->listIndex = static_cast<int>(c.movingList.size());
    c.movingList.push_back(p);
    p->lastMoved = _pass;
    c.dirty = true;
  } else {
    AddToMoving(*p, c, volume);
  }
  ++_alive;
  return p;
}

void LayerBroadphase::AddToMoving(Proxy& p, Class& c, const btDbvtVolume& volume) {
  if (p.leaf) {
    MoveLeaf(p, c.resting, c.moving, volume);
  } else {
    p.leaf = c.moving.insert(volume, &p);
  }
  p.leafMoving = true;
  p.fat = volume;
  p.listIndex = static_cast<int>(c.movingList.size());
  c.movingList.push_back(&p);
  p.lastMoved = _pass;
  c.dirty = true;
}

void LayerBroadphase::Rest(Proxy& p, Class& c) {
  MoveLeaf(p, c.moving, c.resting, p.fat);
  p.leafMoving = false;
  Proxy* last = c.movingList.back();
  c.movingList[static_cast<size_t>(p.listIndex)] = last;
  last->listIndex = p.listIndex;
  c.movingList.pop_back();
  p.listIndex = -1;
}

void LayerBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto& p = *static_cast<Proxy*>(proxy);
  Class& c = _classes[p.classIndex];
  if (p.listIndex >= 0) {
    Proxy* last = c.movingList.back();
    c.movingList[static_cast<size_t>(p.listIndex)] = last;
    last->listIndex = p.listIndex;
    c.movingList.pop_back();
    p.listIndex = -1;
  }
  _pairs.removeOverlappingPairsContainingProxy(&p, dispatcher);
  p.m_clientObject = nullptr;  // parked: its leaf stays, unseen
  c.parked.push_back(&p);
  --_alive;
}

void LayerBroadphase::Refit(Proxy& p, const btVector3& aabbMin, const btVector3& aabbMax) {
  Class& c = _classes[p.classIndex];
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  // Steady motion: reach ahead along it. A jump out of the leaf says nothing of the next move.
  const bool steady = Intersect(p.fat, volume);
  volume.Expand(btVector3(kMargin, kMargin, kMargin));
  if (steady) volume.SignedExpand((aabbMin - p.m_aabbMin) * kLookahead);
  if (p.leafMoving) {
    MoveLeaf(p, c.moving, c.moving, volume);
    p.fat = volume;
    c.dirty = true;
  } else {
    AddToMoving(p, c, volume);
  }
}

void LayerBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

// ---- the pass -----------------------------------------------------------------------------

void LayerBroadphase::Walk(btDbvt& a, btDbvt& b) {
  if (!a.m_root || !b.m_root) return;
  TreePairer pairer;
  pairer.pairs = &_pairs;
  _walker.collideTTpersistentStack(a.m_root, b.m_root, pairer);
}

void LayerBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  const bool all = _rulesChanged;
  bool anyDirty = all;
  for (int i : _usedClasses) {
    Class& c = _classes[i];
    anyDirty |= c.dirty;
    if (c.dirty) c.moving.optimizeIncremental(1);
  }
  for (size_t i = 0; i < _usedClasses.size(); ++i) {
    const int ai = _usedClasses[i];
    Class& a = _classes[ai];
    for (size_t j = i; j < _usedClasses.size(); ++j) {
      const int bi = _usedClasses[j];
      if (!ClassesPair(ai, bi)) continue;
      Class& b = _classes[bi];
      if (ai == bi) {
        if (a.dirty || all) {
          Walk(a.moving, a.moving);
          Walk(a.moving, a.resting);
        }
        if (all) Walk(a.resting, a.resting);
        continue;
      }
      if (a.dirty || b.dirty || all) Walk(a.moving, b.moving);
      if (a.dirty || all) Walk(a.moving, b.resting);
      if (b.dirty || all) Walk(b.moving, a.resting);
      if (all) Walk(a.resting, b.resting);
    }
  }
  if (anyDirty) Cleanup(dispatcher);
  _rulesChanged = false;

  // Proxies that have not moved for kRestPasses passes go to rest.
  for (int i : _usedClasses) {
    Class& c = _classes[i];
    c.dirty = false;
    for (size_t k = 0; k < c.movingList.size();) {
      Proxy& p = *c.movingList[k];
      if (_pass - p.lastMoved >= kRestPasses) {
        Rest(p, c);  // brings the last entry to k
      } else {
        ++k;
      }
    }
  }
  ++_pass;
}

void LayerBroadphase::Cleanup(btDispatcher* dispatcher) {
  btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
  for (int i = 0; i < pairs.size();) {
    auto* a = static_cast<Proxy*>(pairs[i].m_pProxy0);
    auto* b = static_cast<Proxy*>(pairs[i].m_pProxy1);
    if (!ClassesPair(a->classIndex, b->classIndex) || !Intersect(a->fat, b->fat)) {
      _pairs.removeOverlappingPair(a, b, dispatcher);  // brings the last pair to i
    } else {
      ++i;
    }
  }
}

// ---- queries ------------------------------------------------------------------------------

void LayerBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  QueryVisitor visitor;
  visitor.callback = &rayCallback;
  for (int i : _usedClasses) {
    for (btDbvt* tree : {&_classes[i].moving, &_classes[i].resting}) {
      if (!tree->m_root) continue;
      tree->rayTestInternal(tree->m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                            rayCallback.m_lambda_max, aabbMin, aabbMax, _stack, visitor);
    }
  }
}

void LayerBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  QueryVisitor visitor;
  visitor.callback = &callback;
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (int i : _usedClasses) {
    for (btDbvt* tree : {&_classes[i].moving, &_classes[i].resting})
      if (tree->m_root) tree->collideTVNoStackAlloc(tree->m_root, volume, _stack, visitor);
  }
}

void LayerBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  bool any = false;
  for (int i : _usedClasses) {
    for (const btDbvt* tree : {&_classes[i].moving, &_classes[i].resting}) {
      if (!tree->m_root) continue;
      if (any) {
        Merge(bounds, tree->m_root->volume, bounds);
      } else {
        bounds = tree->m_root->volume;
        any = true;
      }
    }
  }
  aabbMin = bounds.Mins();
  aabbMax = bounds.Maxs();
}

}  // namespace platform
