#pragma once
// Object templates: named builders that make a fresh object tree. One dormant prototype per
// template is kept (built once, no life-cycle calls) so code can inspect a template without
// instantiating it. Instances are named after the template's root with "(Clone)" appended.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/MathTypes.h"

namespace platform {

class SceneObject;

using TemplateBuilder = std::function<void(SceneObject& root)>;

class ObjectTemplates {
public:
  static void Register(std::string name, TemplateBuilder builder);
  static bool Exists(std::string_view name);
  // The dormant prototype, or null for an unknown name.
  static const SceneObject* Prototype(std::string_view name);
  // A fresh dormant tree, owned by the caller.
  static std::unique_ptr<SceneObject> Build(std::string_view name);
  // A live instance under `parent`, or at the root of the active scene. Null (and an error in
  // the log) for an unknown name.
  static SceneObject* Instantiate(std::string_view name, SceneObject* parent = nullptr);
  static SceneObject* Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                  SceneObject* parent = nullptr);
  static void Reset();
  static void ClearPrototypes();

private:
  static SceneObject* Attach(std::unique_ptr<SceneObject> root, SceneObject* parent, std::string_view name);
};

// A designer-data reference to a template, by name. Empty means "none".
struct ObjectTemplate {
  std::string name;

  bool IsSet() const { return !name.empty() && ObjectTemplates::Exists(name); }
  const SceneObject* Prototype() const { return name.empty() ? nullptr : ObjectTemplates::Prototype(name); }
  SceneObject* Instantiate(SceneObject* parent = nullptr) const;
  SceneObject* Instantiate(const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr) const;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
  }
};

}  // namespace platform
