#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/ChangeDigest.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {

// Destroys what `owned` holds, first to last, after emptying it (what dies sees it empty, never
// a half-destroyed neighbour). A vector's clear() leaves the order to the standard library
// (libstdc++ goes forwards, libc++ backwards) and the order is seen: the state hash, and the
// destruction hooks of what the components own, so runtimes would part here.
template <class T>
void DestroyInOrder(std::vector<std::unique_ptr<T>>& owned) {
  std::vector<std::unique_ptr<T>> dying = std::move(owned);
  owned.clear();  // a moved-from vector is empty; this says so
  for (std::unique_ptr<T>& item : dying) item.reset();
}

}  // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
  if (ChangeDigest::On()) ChangeDigest::Destroyed(*this);
  NoteChange();
  // Children first, then components, so every Ref to this tree reads as empty afterwards; each
  // first to last.
  DestroyInOrder(_children);
  DestroyInOrder(_components);
}

namespace {
// Create's stand-in when there is no active scene. It can never join a scene (it is a root
// owned outside any), so it stays dormant and one is enough: each such call empties and reuses it.
std::unique_ptr<SceneObject>& Orphan() {
  static std::unique_ptr<SceneObject> orphan;
  return orphan;
}
}  // namespace

SceneObject& SceneObject::Create(std::string name) {
  Engine* engine = Engine::Current();
  Scene* scene = engine ? engine->scenes().GetActiveScene() : nullptr;
  if (!scene) {
    Log::Error("SceneObject::Create: no active scene for \"" + name + "\"");
    auto& orphan = Orphan();
    // A reference from an earlier call without a scene points at this same object, so its children
    // and components vanish here.
    if (orphan) orphan->ClearForReuse(std::move(name));
    else orphan = std::make_unique<SceneObject>(std::move(name));
    return *orphan;
  }
  return scene->CreateObject(std::move(name));
}

void SceneObject::ResetOrphans() { Orphan().reset(); }

void SceneObject::ClearForReuse(std::string name) {
  NoteChange();
  DestroyInOrder(_children);
  DestroyInOrder(_components);
  _name = std::move(name);
  _tag = "Untagged";
  _layer = 0;
  _activeSelf = _activeInHierarchy = true;
  _transform._localPosition = Vec3(0);
  _transform._localRotation = Quat(1, 0, 0, 0);
  _transform._localScale = Vec3(1);
  _transform.MarkDirty();
}

SceneObject& SceneObject::CreateChild(std::string name) {
  return AttachTree(std::make_unique<SceneObject>(std::move(name)), this, _scene, nullptr);
}

// Stricter than IsLive: an inactive object in a loaded scene gives null. AttachTree compares this
// value before and after a move.
Engine* SceneObject::LiveEngine() const { return IsLive() && _activeInHierarchy ? _scene->GetEngine() : nullptr; }

bool SceneObject::CanAttach(SceneObject* parent, Scene* scene, const char* operation) const {
  // IsChildOf counts the object itself, so this one test catches both self-parenting and a cycle
  // through a descendant.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error(std::string(operation) + ": \"" + _name + "\" cannot become a child of itself or of its own descendant");
    return false;
  }
  if (!parent && !scene) {
    Log::Error(std::string(operation) + ": \"" + _name +
               "\" cannot become a root: its tree belongs to no scene (a template or a tree being built)");
    return false;
  }
  return true;
}

SceneObject& SceneObject::AttachTree(std::unique_ptr<SceneObject> tree, SceneObject* parent, Scene* scene,
                                     Engine* liveBefore, const WorldPose* keepWorld) {
  // Stays valid after the moves below, since they pass on the pointer and not the object.
  SceneObject& o = *tree;
  // The parent's scene wins; `scene` matters for roots only, so parenting can carry a tree into
  // another scene.
  Scene* target = parent ? parent->_scene : scene;
  o._parent = parent;
  o._transform._root = !parent;
  o.SetSceneRecursive(target);
  if (parent) parent->_children.push_back(std::move(tree));
  else target->_roots.push_back(std::move(tree));
  o.UpdateHierarchyActive(parent ? parent->_activeInHierarchy : true);
  o._transform.MarkDirty();
  // Comes after _parent is set, so a watched new parent counts the arrival; DetachChild has
  // already counted the departure.
  o.NoteChange();
  if (ChangeDigest::On()) ChangeDigest::Attached(o, parent);
  if (keepWorld) {
    o._transform.SetRotation(keepWorld->rotation);
    o._transform.SetPosition(keepWorld->position);
    // Per axis, signs kept (a mirrored parent has a negative scale); a flat parent axis keeps
    // the world value instead of dividing by zero.
    const Vec3 parentScale = parent ? parent->_transform.LossyScale() : Vec3(1);
    Vec3 local = keepWorld->scale;
    // World scale 2 under a parent scale of 4 gives local 0.5, under -4 gives -0.5, and under 0
    // stays 2.
    for (int i = 0; i < 3; ++i)
      if (std::abs(parentScale[i]) > 1e-6f) local[i] = keepWorld->scale[i] / parentScale[i];
    o._transform.SetLocalScale(local);
  }
  // Runs last, so the engine gets a tree whose links and pose are final. Equal engines before and
  // after mean no call; moving under an inactive parent makes liveNow null and deactivates the
  // tree.
  Engine* liveNow = o.LiveEngine();
  if (liveBefore && liveBefore != liveNow) liveBefore->DeactivateTree(o);
  if (liveNow && liveNow != liveBefore) liveNow->ActivateTree(o);
  return o;
}

Scene* SceneObject::GetScene() const { return _scene; }

bool SceneObject::IsLive() const { return _scene && _scene->_loaded && _scene->GetEngine(); }

void SceneObject::UpdateHierarchyActive(bool parentActive) {
  _activeInHierarchy = parentActive && _activeSelf;
  // A child switched off by itself stays inactive whatever its parent does, because its own flag
  // is combined in each call.
  for (auto& child : _children) child->UpdateHierarchyActive(_activeInHierarchy);
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  bool was = _activeInHierarchy;
  _activeSelf = active;
  NoteChange();
  if (ChangeDigest::On()) ChangeDigest::Active(*this);
  UpdateHierarchyActive(_parent ? _parent->_activeInHierarchy : true);
  // Under an inactive parent the flag is stored but the effective state does not change, so the
  // engine is not called.
  if (!IsLive() || was == _activeInHierarchy) return;
  if (_activeInHierarchy) _scene->GetEngine()->ActivateTree(*this);
  else _scene->GetEngine()->DeactivateTree(*this);
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->_parent) o = o->_parent;
  return o;
}

int SceneObject::GetSiblingIndex() const {
  if (_parent) {
    for (size_t i = 0; i < _parent->_children.size(); ++i)
      if (_parent->_children[i].get() == this) return static_cast<int>(i);
  } else if (_scene) {
    for (size_t i = 0; i < _scene->_roots.size(); ++i)
      if (_scene->_roots[i].get() == this) return static_cast<int>(i);
  }
  // Also the answer for a root outside any scene, which has no siblings.
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  std::vector<std::unique_ptr<SceneObject>>* list =
      _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
  if (!list || list->empty()) return;
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  auto item = std::move((*list)[static_cast<size_t>(from)]);
  // Removing first makes `to` the final position: moving A to 2 in [A, B, C] leaves [B, C], then
  // inserting at 2 gives [B, C, A].
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(item));
  NoteChange();
  if (ChangeDigest::On()) ChangeDigest::Sibling(*this, to);
}

// Takes the first child with a matching name at each level and does not go back to try a namesake,
// unlike Scene::Find among roots. An empty path gives null; a trailing slash is ignored, so
// "Panel/" finds "Panel".
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : current->_children)
      if (child->_name == part) {
        next = child.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current == this ? nullptr : current);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->_parent)
    if (o == &ancestor) return true;
  return false;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before activation, because a component reaches its object and transform through _owner.
  c._owner = this;
  _components.push_back(std::move(component));
  NoteChange();
  // On a dormant or inactive object the component just waits for a later activation of the tree.
  if (IsLive() && _activeInHierarchy) _scene->GetEngine()->ActivateTree(*this);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  for (auto& child : _children) child->SetSceneRecursive(scene);
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
  for (size_t i = 0; i < _children.size(); ++i) {
    if (_children[i].get() != &child) continue;
    auto owned = std::move(_children[i]);
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(i));
    owned->NoteChange();  // still under this object: its mark or this one's counts
    // _scene still names the old scene until AttachTree replaces it.
    owned->_parent = nullptr;
    owned->_transform._root = true;
    return owned;
  }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // Such a root is held by some outside owner, so there is no list here to take it from.
  if (!_parent && !_scene) {
    Log::Error("SetParent: \"" + _name + "\" is a root owned outside any scene");
    return;
  }
  // Must come before detaching: AttachTree cannot refuse, and a detached tree dropped on an early
  // return would be destroyed.
  if (!CanAttach(parent, _scene, "SetParent")) return;
  // Pose and engine are read while the old parent is still linked, since both depend on it.
  const WorldPose pose{_transform.Position(), _transform.Rotation(), _transform.LossyScale()};
  Engine* liveBefore = LiveEngine();
  Scene* scene = _scene;
  // From here the local pointer owns this very object, until AttachTree puts it at the end of its
  // new list.
  std::unique_ptr<SceneObject> owned = _parent ? _parent->DetachChild(*this) : _scene->DetachRoot(*this);
  AttachTree(std::move(owned), parent, scene, liveBefore, worldPositionStays ? &pose : nullptr);
}

}  // namespace platform
