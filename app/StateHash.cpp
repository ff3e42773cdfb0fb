#include "app/StateHash.h"

#include <cstdio>
#include <cstring>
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
  // Eight bytes a step: a multiply and a shift mix each word into the whole state.
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (; size >= 8; p += 8, size -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    _hash = (_hash ^ word) * kMultiplier;
    _hash ^= _hash >> 29;
  }
  if (size > 0) {
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    tail ^= static_cast<uint64_t>(size) << 56;  // the length keeps "ab" and "ab\0" apart
    _hash = (_hash ^ tail) * kMultiplier;
    _hash ^= _hash >> 29;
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
  const uint64_t active = (object.ActiveSelf() ? 1u : 0u) | (object.ActiveInHierarchy() ? 2u : 0u);
  const int children = object.ChildCount();
  FoldValue(*this, active | static_cast<uint64_t>(static_cast<uint32_t>(children)) << 8);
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
