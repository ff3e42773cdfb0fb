#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, then components, so every Ref to this tree reads as empty afterwards.
  _children.clear();
  _components.clear();
}

SceneObject& SceneObject::Create(std::string name) {
  Engine* engine = Engine::Current();
  Scene* scene = engine ? engine->scenes().GetActiveScene() : nullptr;
  if (!scene) {
    Log::Error("SceneObject::Create: no active scene for \"" + name + "\"");
    static std::vector<std::unique_ptr<SceneObject>> orphans;  // kept alive, never live
    orphans.push_back(std::make_unique<SceneObject>(std::move(name)));
    return *orphans.back();
  }
  return scene->CreateObject(std::move(name));
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::make_unique<SceneObject>(std::move(name));
  SceneObject& ref = *child;
  child->_parent = this;
  child->_scene = _scene;
  child->_activeInHierarchy = _activeInHierarchy;
  child->_transform.MarkDirty();
  _children.push_back(std::move(child));
  return ref;
}

bool SceneObject::ActiveInHierarchy() const { return _activeInHierarchy; }

Scene* SceneObject::GetScene() const { return _scene; }

bool SceneObject::IsLive() const { return _scene && _scene->_loaded && _scene->GetEngine(); }

void SceneObject::UpdateHierarchyActive(bool parentActive) {
  _activeInHierarchy = parentActive && _activeSelf;
  for (auto& child : _children) child->UpdateHierarchyActive(_activeInHierarchy);
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  bool was = _activeInHierarchy;
  _activeSelf = active;
  UpdateHierarchyActive(_parent ? _parent->_activeInHierarchy : true);
  if (!IsLive() || was == _activeInHierarchy) return;
  if (_activeInHierarchy) _scene->GetEngine()->ActivateTree(*this);
  else _scene->GetEngine()->DeactivateTree(*this);
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->_parent) o = o->_parent;
  return o;
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return _children[static_cast<size_t>(index)].get();
}

int SceneObject::GetSiblingIndex() const {
  if (_parent) {
    for (size_t i = 0; i < _parent->_children.size(); ++i)
      if (_parent->_children[i].get() == this) return static_cast<int>(i);
  } else if (_scene) {
    for (size_t i = 0; i < _scene->_roots.size(); ++i)
      if (_scene->_roots[i].get() == this) return static_cast<int>(i);
  }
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
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(item));
}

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

Component* SceneObject::GetComponentAt(int index) const {
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return _components[static_cast<size_t>(index)].get();
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c._owner = this;
  _components.push_back(std::move(component));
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
    owned->_parent = nullptr;
    return owned;
  }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("SetParent: \"" + _name + "\" cannot become a child of its own descendant");
    return;
  }
  Vec3 worldPos = _transform.Position();
  Quat worldRot = _transform.Rotation();
  Vec3 worldScale = _transform.LossyScale();
  bool wasLiveActive = IsLive() && _activeInHierarchy;

  std::unique_ptr<SceneObject> owned;
  if (_parent) owned = _parent->DetachChild(*this);
  else if (_scene) owned = _scene->DetachRoot(*this);
  if (!owned) {
    Log::Error("SetParent: \"" + _name + "\" is a root owned outside any scene");
    return;
  }
  if (parent) {
    owned->_parent = parent;
    owned->SetSceneRecursive(parent->_scene);
    parent->_children.push_back(std::move(owned));
  } else {
    Scene* scene = _scene;
    scene->_roots.push_back(std::move(owned));
  }
  UpdateHierarchyActive(_parent ? _parent->_activeInHierarchy : true);
  if (worldPositionStays) {
    _transform.SetRotation(worldRot);
    _transform.SetPosition(worldPos);
    Vec3 parentScale = _parent ? _parent->_transform.LossyScale() : Vec3(1);
    _transform.SetLocalScale(worldScale / glm::max(parentScale, Vec3(1e-9f)));
  } else {
    _transform.MarkDirty();
  }
  bool nowLiveActive = IsLive() && _activeInHierarchy;
  if (wasLiveActive && !nowLiveActive) {
    if (Engine* e = Engine::Current()) e->DeactivateTree(*this);
  } else if (nowLiveActive && !wasLiveActive) {
    _scene->GetEngine()->ActivateTree(*this);
  }
}

}  // namespace platform
