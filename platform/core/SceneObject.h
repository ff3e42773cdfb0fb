#pragma once
// A scene object: a name, an active flag, a layer, a Transform and an ordered list of
// components. It owns its components and its children. Objects built outside a running scene
// (template prototypes, trees under construction) are dormant: no life-cycle call reaches
// their components until they are attached to a loaded scene.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;
class Engine;

class SceneObject final : public Object {
public:
  explicit SceneObject(std::string name = "SceneObject");
  ~SceneObject() override;

  // A new root object in the active scene of the current engine (dormant when none runs).
  static SceneObject& Create(std::string name);
  // A new child; live when this object is live.
  SceneObject& CreateChild(std::string name);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Scene* GetScene() const;
  bool IsLive() const;  // attached to a loaded scene of a running engine
  bool IsDestroyPending() const { return _destroyPending; }

  SceneObject* Parent() const { return _parent; }
  SceneObject* Root();
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  SceneObject* GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? _children[static_cast<size_t>(index)].get() : nullptr;
  }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // A child by name, or a path of names separated by '/'.
  SceneObject* Find(std::string_view path) const;
  bool IsChildOf(const SceneObject& ancestor) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    if constexpr (requires { T::CreationPriority; }) ref._priority = T::CreationPriority;
    AttachComponent(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (c->_destroyPending == false)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
      if (!c->_destroyPending)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents<T>(out);
    for (const auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  int ComponentCount() const { return static_cast<int>(_components.size()); }
  Component* GetComponentAt(int index) const {
    return index >= 0 && index < ComponentCount() ? _components[static_cast<size_t>(index)].get() : nullptr;
  }

  // Drops the stand-in that Create hands out when there is no active scene (static reset).
  static void ResetOrphans();

  // Watching, for a module that keeps what it worked out from a part of the hierarchy (the UI
  // layout): it marks the objects it read, and every later change to the shape of the watched
  // part bumps WatchedChanges(). A change is the activation of a watched object or of a child of
  // one; a component added to, enabled or disabled on, or deleted from such an object; such an
  // object attached, detached, moved among its siblings or deleted. Transforms are not followed
  // (the watcher compares what it needs). Marks stay: an object that left the watched part only
  // costs a needless bump. A watched object, or a part of one, given for destruction bumps it
  // too.
  void Watch() {
    _watched = true;
    _transform._watched = true;
  }
  static uint64_t WatchedChanges() { return _watchedChanges; }
  // Bumped by every write of a watched object's local position, rotation or scale: while it
  // holds, no transform of the watched part was written.
  static uint64_t WatchedMoves() { return Transform::_watchedMoves; }
  // Bumped by every object or component given for destruction, watched or not.
  static uint64_t DestroyRequests() { return _destroyRequests; }
  // The same kinds of change on any object, watched or not (a pending destruction is not one).
  static uint64_t ShapeChanges() { return _shapeChanges; }

private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  friend class ObjectTemplates;
  friend class SceneManager;
  friend class ChangeDigest;
  friend class Transform;

  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // The one way a tree joins the hierarchy (new child, new root, template copy, reparenting,
  // keeping across scene loads): `tree` goes under `parent`, or to the roots of `scene` when
  // `parent` is null. Sets parent and scene, the active state, marks the transform dirty, puts
  // the tree back at `keepWorld` when given, and then brings the tree alive when it became live
  // and active (or disables it when it stopped being so). `liveBefore` is the engine the tree
  // was live and active in before, or null. The caller checks CanAttach first.
  static SceneObject& AttachTree(std::unique_ptr<SceneObject> tree, SceneObject* parent, Scene* scene,
                                 Engine* liveBefore, const WorldPose* keepWorld = nullptr);
  // Whether this tree can move under `parent` (or to the roots of `scene`); logs why not.
  bool CanAttach(SceneObject* parent, Scene* scene, const char* operation) const;
  Engine* LiveEngine() const;
  void ClearForReuse(std::string name);
  void AttachComponent(std::unique_ptr<Component> component);
  std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
  void SetSceneRecursive(Scene* scene);
  void UpdateHierarchyActive(bool parentActive);
  // Bumps ShapeChanges(), and WatchedChanges() when this object or its parent is watched.
  void NoteChange() const {
    ++_shapeChanges;
    if (_watched || (_parent && _parent->_watched)) ++_watchedChanges;
  }

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;  // cached: every ancestor and this are active
  bool _destroyPending = false;
  bool _watched = false;
  uint32_t _serial = 0;  // ChangeDigest's number for it, 0 until it joins a scene it follows
  SceneObject* _parent = nullptr;
  Scene* _scene = nullptr;
  Transform _transform{*this};
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<std::unique_ptr<SceneObject>> _children;
  static inline uint64_t _watchedChanges = 0;
  static inline uint64_t _shapeChanges = 0;
  static inline uint64_t _destroyRequests = 0;
};

// Inline: game code reaches its transform many times per object per frame.
inline Transform& Component::transform() const { return _owner->transform(); }

template <class T>
T* Component::GetComponent() const {
  return _owner ? _owner->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _owner ? _owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return _owner ? _owner->GetComponentInParent<T>() : nullptr;
}

}  // namespace platform
