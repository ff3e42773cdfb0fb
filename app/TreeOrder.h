#pragma once
// Tree order for readers that find components through a set rather than a walk of the scenes:
// the order a depth-first walk of the loaded scenes (in order, then the persistent one) lists
// the components in, each object's own before its children's, in the order they were added.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/EnabledSet.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

namespace app {

// Where an object stands in tree order: its scene's place (the loaded scenes in order, the
// persistent one last) and its sibling index at each level from the root down. Comparing two
// keys is comparing the objects' places in a depth-first walk of the scenes.
struct TreeKey {
  static constexpr int kMaxDepth = 15;
  std::array<uint32_t, kMaxDepth + 1> path{};
  int length = 0;
  bool deep = false;  // the object lies deeper than the path holds

  // False when the object is in none of the engine's scenes.
  bool Of(const platform::SceneObject& object, platform::SceneManager& scenes) {
    const platform::Scene* scene = object.GetScene();
    if (!scene) return false;
    uint32_t rank = 0;
    if (scene == &scenes.PersistentScene()) {
      rank = static_cast<uint32_t>(scenes.SceneCount());
    } else {
      while (static_cast<int>(rank) < scenes.SceneCount() && scenes.GetSceneAt(static_cast<int>(rank)) != scene) ++rank;
      if (static_cast<int>(rank) == scenes.SceneCount()) return false;
    }
    int depth = 0;
    for (const platform::SceneObject* o = &object; o->Parent(); o = o->Parent()) ++depth;
    deep = depth >= kMaxDepth;
    length = 1 + std::min(depth + 1, kMaxDepth);
    path[0] = rank;
    // Fill from the object up: levels below the path's reach are left out.
    int level = depth;
    for (const platform::SceneObject* o = &object; o; o = o->Parent(), --level)
      if (level < kMaxDepth) path[static_cast<size_t>(level) + 1] = static_cast<uint32_t>(o->GetSiblingIndex());
    return true;
  }

  // Whether the object still stands where this key says (same scene place, same sibling index
  // at every level): checked from the object up, one lookup per level.
  bool Holds(const platform::SceneObject& object, platform::SceneManager& scenes) const {
    if (deep || length < 2) return false;
    const platform::Scene* scene = object.GetScene();
    if (!scene) return false;
    const int count = scenes.SceneCount();
    if (scene == &scenes.PersistentScene() ? path[0] != static_cast<uint32_t>(count)
                                           : (path[0] >= static_cast<uint32_t>(count) ||
                                              scenes.GetSceneAt(static_cast<int>(path[0])) != scene))
      return false;
    int level = length - 1;
    const platform::SceneObject* o = &object;
    for (; o && level >= 1; o = o->Parent(), --level) {
      const int index = static_cast<int>(path[static_cast<size_t>(level)]);
      const platform::SceneObject* parent = o->Parent();
      if ((parent ? parent->GetChild(index) : scene->GetRoot(index)) != o) return false;
      if (!parent) return level == 1;
    }
    return false;
  }
};

// Whether `a` comes before `b` in a depth-first walk of the same scene (neither contains the
// other: they are different components' objects or the same one).
inline bool ChainBefore(const platform::SceneObject& a, const platform::SceneObject& b) {
  std::array<const platform::SceneObject*, 64> ca{}, cb{};
  int na = 0, nb = 0;
  for (const platform::SceneObject* o = &a; o && na < 64; o = o->Parent()) ca[static_cast<size_t>(na++)] = o;
  for (const platform::SceneObject* o = &b; o && nb < 64; o = o->Parent()) cb[static_cast<size_t>(nb++)] = o;
  while (na > 0 && nb > 0 && ca[static_cast<size_t>(na - 1)] == cb[static_cast<size_t>(nb - 1)]) --na, --nb;
  if (na == 0 || nb == 0) return na == 0 && nb > 0;  // an ancestor's components come first
  return ca[static_cast<size_t>(na - 1)]->GetSiblingIndex() < cb[static_cast<size_t>(nb - 1)]->GetSiblingIndex();
}

template <class T>
struct Keyed {
  TreeKey key;
  T* component;
  int slot;  // its place among its object's components
};

template <class T>
bool Before(const Keyed<T>& a, const Keyed<T>& b) {
  const TreeKey &ka = a.key, &kb = b.key;
  const int n = std::min(ka.length, kb.length);
  for (int i = 0; i < n; ++i)
    if (ka.path[static_cast<size_t>(i)] != kb.path[static_cast<size_t>(i)])
      return ka.path[static_cast<size_t>(i)] < kb.path[static_cast<size_t>(i)];
  const platform::SceneObject& oa = a.component->sceneObject();
  const platform::SceneObject& ob = b.component->sceneObject();
  if (&oa == &ob) return a.slot < b.slot;
  if (ka.deep && kb.deep) return ChainBefore(oa, ob);
  return ka.length < kb.length;  // an ancestor's components come before its children's
}

inline int SlotOf(const platform::Component& c) {
  const platform::SceneObject& o = c.sceneObject();
  for (int i = 0; i < o.ComponentCount(); ++i)
    if (o.GetComponentAt(i) == &c) return i;
  return 0;
}

// Every enabled component of type T in the engine's scenes, not given for destruction, in tree
// order (as a walk of the scenes, the persistent one last, would list them); `keyed` is scratch.
template <class T>
void CollectInTreeOrder(std::vector<T*>& out, std::vector<Keyed<T>>& keyed, platform::SceneManager& scenes) {
  out.clear();
  keyed.clear();
  for (T* c : platform::EnabledSet<T>::Items()) {
    if (c->IsDestroyPending()) continue;
    Keyed<T> k{{}, c, 0};
    if (!k.key.Of(c->sceneObject(), scenes)) continue;
    k.slot = SlotOf(*c);
    // Insertion keeps the short lists sorted as they grow.
    keyed.push_back(k);
    for (size_t i = keyed.size() - 1; i > 0 && Before(keyed[i], keyed[i - 1]); --i) std::swap(keyed[i], keyed[i - 1]);
  }
  for (const Keyed<T>& k : keyed) out.push_back(k.component);
}

// Whether every component of an earlier CollectInTreeOrder still stands where its key says (so
// the order found then still holds).
template <class T>
bool StillInPlace(const std::vector<Keyed<T>>& keyed, platform::SceneManager& scenes) {
  for (const Keyed<T>& k : keyed) {
    const platform::SceneObject& o = k.component->sceneObject();
    if (o.GetComponentAt(k.slot) != k.component || !k.key.Holds(o, scenes)) return false;
  }
  return true;
}

// Whether `a` comes before `b` in tree order (both in the engine's scenes).
inline bool TreeBefore(const platform::Component& a, const platform::Component& b, platform::SceneManager& scenes) {
  Keyed<const platform::Component> ka{{}, &a, SlotOf(a)}, kb{{}, &b, SlotOf(b)};
  ka.key.Of(a.sceneObject(), scenes);
  kb.key.Of(b.sceneObject(), scenes);
  return Before(ka, kb);
}

}  // namespace app
