/*
 * Keeps a registry from template names to builder functions, each with an optional cached
 * prototype. Build runs the builder on a fresh root object; Prototype stores one such tree for
 * inspection, while Instantiate builds a new tree each time and hands it to Attach, which puts it
 * under a parent or into the active scene. ObjectTemplate forwards to the same functions by name.
 */
#include "platform/core/ObjectTemplates.h"

#include <map>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

struct TemplateEntry {
  TemplateBuilder builder;
  std::unique_ptr<SceneObject> prototype;
  bool building = false;
};

// Created on first use, so registration also works during static initialisation. std::less<>
// allows lookup by string_view without building a string.
std::map<std::string, TemplateEntry, std::less<>>& Registry() {
  static std::map<std::string, TemplateEntry, std::less<>> registry;
  return registry;
}

TemplateEntry* FindEntry(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

}  // namespace

// Registering a name again replaces its builder and destroys the old prototype, so pointers
// obtained from Prototype do not survive it.
void ObjectTemplates::Register(std::string name, TemplateBuilder builder) {
  TemplateEntry& e = Registry()[std::move(name)];
  e.builder = std::move(builder);
  e.prototype.reset();
}

bool ObjectTemplates::Exists(std::string_view name) { return FindEntry(name) != nullptr; }

std::unique_ptr<SceneObject> ObjectTemplates::Build(std::string_view name) {
  TemplateEntry* e = FindEntry(name);
  if (!e) {
    Log::Error("The object template \"" + std::string(name) + "\" does not exist");
    return nullptr;
  }
  // A builder that asks for its own template, directly or through another one, would otherwise
  // recurse without end.
  if (e->building) {
    Log::Error("The object template \"" + std::string(name) + "\" builds itself");
    return nullptr;
  }
  auto root = std::make_unique<SceneObject>(std::string(name));
  e->building = true;
  if (e->builder) e->builder(*root);
  // The builder can change the registry, so the entry is looked up again instead of using the
  // earlier pointer.
  e = FindEntry(name);
  if (e) e->building = false;
  return root;
}

const SceneObject* ObjectTemplates::Prototype(std::string_view name) {
  TemplateEntry* e = FindEntry(name);
  if (!e) return nullptr;
  if (!e->prototype) {
    auto built = Build(name);
    e = FindEntry(name);
    if (!e) return nullptr;
    e->prototype = std::move(built);
  }
  return e->prototype.get();
}

// Takes ownership of root: with neither a parent nor an active scene, the tree is destroyed on
// return.
SceneObject* ObjectTemplates::Attach(std::unique_ptr<SceneObject> root, SceneObject* parent, std::string_view name) {
  root->SetName(root->Name() + "(Clone)");
  if (parent) return &SceneObject::AttachTree(std::move(root), parent, parent->GetScene(), nullptr);
  Engine* engine = Engine::Current();
  Scene* scene = engine ? engine->scenes().GetActiveScene() : nullptr;
  if (!scene) {
    Log::Error("Instantiate \"" + std::string(name) + "\": there is no active scene");
    return nullptr;
  }
  return &scene->AddRoot(std::move(root));
}

SceneObject* ObjectTemplates::Instantiate(std::string_view name, SceneObject* parent) {
  auto root = Build(name);
  return root ? Attach(std::move(root), parent, name) : nullptr;
}

SceneObject* ObjectTemplates::Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                          SceneObject* parent) {
  auto root = Build(name);
  if (!root) return nullptr;
  Vec3 localPosition = position;
  Quat localRotation = rotation;
  if (parent) {
    localPosition = parent->transform().InverseTransformPoint(position);
    // The arguments are in world space. With a parent turned 90 degrees about y and a wanted turn
    // of 120, the local turn is 30. Both values are set before Attach, so the tree is already in
    // place when it joins the scene.
    localRotation = glm::inverse(parent->transform().Rotation()) * rotation;
  }
  root->transform().SetLocalPosition(localPosition);
  root->transform().SetLocalRotation(localRotation);
  return Attach(std::move(root), parent, name);
}

void ObjectTemplates::Reset() { Registry().clear(); }

// Keeps the builders, unlike Reset, so the next Prototype call builds a new tree.
void ObjectTemplates::ClearPrototypes() {
  for (auto& [name, e] : Registry()) e.prototype.reset();
}

SceneObject* ObjectTemplate::Instantiate(SceneObject* parent) const {
  if (name.empty()) {
    Log::Error("Instantiate: the object template is not set");
    return nullptr;
  }
  return ObjectTemplates::Instantiate(name, parent);
}

SceneObject* ObjectTemplate::Instantiate(const Vec3& position, const Quat& rotation, SceneObject* parent) const {
  if (name.empty()) {
    Log::Error("Instantiate: the object template is not set");
    return nullptr;
  }
  return ObjectTemplates::Instantiate(name, position, rotation, parent);
}

}  // namespace platform
