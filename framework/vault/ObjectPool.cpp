/*
 * Reuses scene objects by template name. Spawn records the template of each new instance under its
 * object id, and Despawn looks that record up to choose the free list the instance goes back to.
 * Both share one static state, which Reset replaces with an empty one.
 */
#include "framework/vault/ObjectPool.h"

#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Transform.h"

namespace framework::vault {
namespace {

struct PoolState {
  // The transparent comparator lets PooledCount search with a string_view without building a
  // string.
  std::map<std::string, std::vector<platform::Ref<platform::SceneObject>>, std::less<>> free;
  // Template of every instance made here, by object id.
  std::map<uint64_t, std::string> origin;
};

// Index in the high 32 bits, generation in the low: index 2 with generation 5 gives 8589934597.
// Ids that differ only in generation therefore get different keys.
uint64_t Key(platform::ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

PoolState& State() {
  static PoolState state;
  return state;
}

const bool s_reset = platform::StaticResets::Register([] { ObjectPool::Reset(); });

}  // namespace

platform::SceneObject* ObjectPool::Spawn(const platform::ObjectTemplate& objectTemplate, const platform::Vec3& position,
                                         const platform::Quat& rotation) {
  PoolState& state = State();
  if (auto it = state.free.find(objectTemplate.name); it != state.free.end()) {
    auto& list = it->second;
    // Takes the most recently returned instance first, dropping entries that were destroyed, or
    // are about to be, while they waited.
    while (!list.empty()) {
      platform::SceneObject* instance = list.back().Get();
      list.pop_back();
      if (!instance || instance->IsDestroyPending()) continue;
      // Placed while still inactive, so it doesn't become active at its old position.
      instance->transform().SetPositionAndRotation(position, rotation);
      instance->SetActive(true);
      return instance;
    }
  }
  platform::SceneObject* instance = objectTemplate.Instantiate(position, rotation);
  if (instance) state.origin[Key(instance->Id())] = objectTemplate.name;
  return instance;
}

void ObjectPool::Despawn(platform::SceneObject& instance) {
  PoolState& state = State();
  auto it = state.origin.find(Key(instance.Id()));
  if (it == state.origin.end()) {
    platform::Destroy(&instance);
    return;
  }
  instance.SetActive(false);
  state.free[it->second].emplace_back(&instance);
}

int ObjectPool::PooledCount(std::string_view templateName) {
  PoolState& state = State();
  auto it = state.free.find(templateName);
  if (it == state.free.end()) return 0;
  int count = 0;
  for (const auto& ref : it->second) count += ref.Get() != nullptr;
  return count;
}

// Forgets the instances without destroying them. One spawned before a reset has no record
// afterwards, so Despawn destroys it instead of keeping it.
void ObjectPool::Reset() { State() = PoolState{}; }

}  // namespace framework::vault
