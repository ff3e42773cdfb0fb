#include "app/StateHash.h"

#include <cstdio>
#include <string_view>
#include <type_traits>

#include "game/core/SaveMaster.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

namespace app {
namespace {

template <class T>
void FoldValue(StateHash& hash, const T& value) {
  hash.FoldBytes(&value, sizeof value);
}

// Folds every persisted field of a record, recursing into nested records.
struct RecordFold {
  StateHash& hash;

  template <class T>
  void operator()(std::string_view, T& value) {
    if constexpr (std::is_same_v<T, game::core::SerializedDate>) {
      // the wall clock's date: not part of the run
    } else if constexpr (std::is_same_v<T, bool>) {
      FoldValue(hash, static_cast<uint8_t>(value));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      FoldValue(hash, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      FoldValue(hash, value.size());
      hash.FoldBytes(value.data(), value.size());
    } else {
      value.VisitFields(*this);
    }
  }
};

}  // namespace

void StateHash::FoldBytes(const void* bytes, size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    _hash ^= p[i];
    _hash *= 1099511628211ull;
  }
}

void StateHash::FoldTree(const platform::SceneObject& object, const platform::Quat* parentRotation) {
  const platform::Transform& t = object.transform();
  const platform::Vec3 position = t.Position();
  // The world rotation as Transform::Rotation composes it, carried down the tree instead of
  // walked up from every object.
  const platform::Quat rotation =
      parentRotation ? glm::normalize(*parentRotation * t.LocalRotation()) : t.LocalRotation();
  const float values[7] = {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z};
  FoldBytes(values, sizeof values);
  const uint8_t active = static_cast<uint8_t>((object.ActiveSelf() ? 1 : 0) | (object.ActiveInHierarchy() ? 2 : 0));
  FoldValue(*this, active);
  const int children = object.ChildCount();
  FoldValue(*this, children);
  for (int i = 0; i < children; ++i)
    if (const platform::SceneObject* child = object.GetChild(i)) FoldTree(*child, &rotation);
}

void StateHash::FoldFrame(platform::Engine& engine) {
  platform::SceneManager& scenes = engine.scenes();
  const auto foldScene = [this](const platform::Scene& scene) {
    FoldValue(*this, scene.RootCount());
    for (int i = 0; i < scene.RootCount(); ++i)
      if (const platform::SceneObject* root = scene.GetRoot(i)) FoldTree(*root, nullptr);
  };
  for (int i = 0; i < scenes.SceneCount(); ++i)
    if (const platform::Scene* scene = scenes.GetSceneAt(i); scene && scene->IsLoaded()) foldScene(*scene);
  foldScene(scenes.PersistentScene());

  if (game::core::PlayerSave* record = game::core::SaveMaster::PlayerSave()) {
    RecordFold fold{*this};
    record->VisitFields(fold);
  }
}

std::string StateHash::Text() const {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_hash));
  return text;
}

}  // namespace app
