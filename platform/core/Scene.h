#pragma once
// A scene: a named set of root scene objects. Scenes are made by registered builders
// (SceneRegistry) and loaded, unloaded and made active through the engine's SceneManager.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class Engine;

class Scene final : public Object {
public:
  Scene(std::string name, int buildIndex);
  ~Scene() override;

  const std::string& Name() const { return _name; }
  int BuildIndex() const { return _buildIndex; }
  bool IsLoaded() const { return _loaded; }
  bool IsPersistent() const { return _persistent; }
  Engine* GetEngine() const { return _engine; }

  // A new root object of this scene.
  SceneObject& CreateObject(std::string name);
  // Takes a (dormant) tree as a new root; its life-cycle runs when the scene is loaded.
  SceneObject& AddRoot(std::unique_ptr<SceneObject> root);

  int RootCount() const { return static_cast<int>(_roots.size()); }
  SceneObject* GetRoot(int index) const;
  void GetRootObjects(std::vector<SceneObject*>& out) const;
  // A root by name, or a path from a root ("Canvas/Panel").
  SceneObject* Find(std::string_view path) const;

private:
  friend class Engine;
  friend class SceneManager;
  friend class SceneObject;
  friend class Component;

  std::unique_ptr<SceneObject> DetachRoot(SceneObject& root);

  std::string _name;
  int _buildIndex;
  bool _loaded = false;
  bool _persistent = false;
  Engine* _engine = nullptr;
  std::vector<std::unique_ptr<SceneObject>> _roots;
};

using SceneBuilder = std::function<void(Scene&)>;

// Scene builders by build index and name; registered once by the content layer.
class SceneRegistry {
public:
  struct Entry {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
  };
  static void Register(int buildIndex, std::string name, SceneBuilder builder);
  static const Entry* Find(std::string_view name);
  static const Entry* Find(int buildIndex);
  static int Count();
  static void Reset();
};

}  // namespace platform
