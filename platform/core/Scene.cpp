/*
 * Keeps a scene's ordered list of root objects, plus one shared table of scene builders. Roots
 * come in through AddRoot, which leaves the linking to SceneObject::AttachTree, and go out through
 * DetachRoot, which hands ownership to the caller. Lookups scan in list order and return borrowed
 * pointers, or null when nothing matches.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() { _roots.clear(); }

SceneObject& Scene::CreateObject(std::string name) {
  return AddRoot(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> root) {
  // The last null says the tree was live nowhere before, so AttachTree activates it at once if
  // this scene is already loaded.
  return SceneObject::AttachTree(std::move(root), nullptr, this, nullptr);
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& root) {
  for (size_t i = 0; i < _roots.size(); ++i) {
    if (_roots[i].get() != &root) continue;
    auto owned = std::move(_roots[i]);
    _roots.erase(_roots.begin() + static_cast<std::ptrdiff_t>(i));
    return owned;
  }
  return nullptr;
}

SceneObject* Scene::GetRoot(int index) const {
  if (index < 0 || index >= RootCount()) return nullptr;
  return _roots[static_cast<size_t>(index)].get();
}

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const {
  for (const auto& r : _roots) out.push_back(r.get());
}

SceneObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : _roots) {
    if (r->Name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // For "Canvas/Panel", a root "Canvas" without a "Panel" does not end the search: a later root
    // also named "Canvas" is tried.
    if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {
std::vector<SceneRegistry::Entry>& Entries() {
  // Built on first use, so registering from another file's static initializer works.
  static std::vector<SceneRegistry::Entry> entries;
  return entries;
}
}  // namespace

void SceneRegistry::Register(int buildIndex, std::string name, SceneBuilder builder) {
  auto& entries = Entries();
  for (auto& e : entries) {
    if (e.buildIndex == buildIndex || e.name == name) {
      // Overwrites in place, so a matching index or name does not add a second entry.
      e = Entry{buildIndex, std::move(name), std::move(builder)};
      return;
    }
  }
  entries.push_back(Entry{buildIndex, std::move(name), std::move(builder)});
}

const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) {
  for (const auto& e : Entries())
    if (e.name == name) return &e;
  return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::Find(int buildIndex) {
  for (const auto& e : Entries())
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

int SceneRegistry::Count() { return static_cast<int>(Entries().size()); }

void SceneRegistry::Reset() { Entries().clear(); }

}  // namespace platform
