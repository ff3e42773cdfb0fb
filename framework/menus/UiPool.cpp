/*
 * Hands out UI instances and takes them back, with the pools keyed by template name. Every pool
 * tracks its instances in two lists: Alive for those handed out and Destroyed for those waiting to
 * be reused. Create goes through PoolFor, which finds or builds the pool, and Take, which moves an
 * instance to Alive; Remove moves it back. Both lists hold Refs, so an instance destroyed
 * elsewhere reads as null.
 */
#include "framework/menus/UiPool.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Invoke.h"

namespace framework::menus {
namespace {

std::string InstanceName(const std::string& name, int index) { return fmt::format("{} |{}", name, index); }

bool Exists(const platform::ObjectTemplate& objectTemplate) {
  if (objectTemplate.IsSet()) return true;
  platform::Log::Error("[UiPool] No object template named \"" + objectTemplate.name + "\"");
  return false;
}

}  // namespace

bool UiPool::PoolExists(const platform::ObjectTemplate& objectTemplate) const { return _pools.contains(objectTemplate.name); }

const UiPool::PoolData* UiPool::Pool(const platform::ObjectTemplate& objectTemplate) const {
  auto it = _pools.find(objectTemplate.name);
  return it == _pools.end() ? nullptr : it->second.get();
}

// A pool whose holder is gone is replaced by a new PoolData under the same key, so a PoolData
// pointer should not be kept across calls.
UiPool::PoolData* UiPool::PoolFor(const platform::ObjectTemplate& objectTemplate) {
  if (auto it = _pools.find(objectTemplate.name); it != _pools.end()) {
    PoolData& pool = *it->second;
    if (!pool.Parent) {
      // The holder was destroyed from outside: its instances went with it.
      pool.Destroyed.clear();
      pool.Alive.clear();
    } else {
      return &pool;
    }
  }
  auto pool = std::make_unique<PoolData>();
  pool->Name = objectTemplate.name;
  std::replace(pool->Name.begin(), pool->Name.end(), '|', ' ');
  pool->Template = objectTemplate;
  platform::SceneObject& holder = sceneObject().CreateChild("");
  holder.SetName("Pool " + pool->Name);
  holder.transform().SetLocalPosition({0, 0, 0});
  holder.transform().SetLocalRotation({1, 0, 0, 0});
  holder.transform().SetLocalScale({1, 1, 1});
  pool->Parent.Reset(&holder);
  PoolData* raw = pool.get();
  _pools[objectTemplate.name] = std::move(pool);
  _templateByNames[objectTemplate.name] = objectTemplate;
  return raw;
}

// Tries the queue from the front, dropping dead entries, and instantiates only when it runs out.
// The queue is then empty, so the index equals the Alive count: with three handed out, the new
// name ends in "|3". Without reparent, a reused instance stays under the parent it had.
platform::SceneObject* UiPool::Take(PoolData& pool, platform::SceneObject* parent, bool reparent) {
  while (!pool.Destroyed.empty()) {
    platform::Ref<platform::SceneObject> queued = pool.Destroyed.front();
    pool.Destroyed.pop_front();
    platform::SceneObject* object = queued.Get();
    if (!object || object->IsDestroyPending()) continue;  // destroyed from outside the pool
    if (reparent) object->SetParent(parent, false);
    object->SetActive(true);
    pool.Alive.push_back(queued);
    return object;
  }
  const int index = pool.NextIndex();
  platform::SceneObject* object = pool.Template.Instantiate(parent ? parent : pool.Parent.Get());
  if (!object) return nullptr;
  object->SetName(InstanceName(pool.Name, index));
  pool.Alive.emplace_back(object);
  return object;
}

platform::SceneObject* UiPool::Create(const platform::ObjectTemplate& objectTemplate) {
  if (!Exists(objectTemplate)) return nullptr;
  return Take(*PoolFor(objectTemplate), nullptr, false);
}

platform::SceneObject* UiPool::Create(const platform::ObjectTemplate& objectTemplate, platform::Vec3 position,
                                      platform::Quat rotation) {
  platform::SceneObject* object = Create(objectTemplate);
  if (object) object->transform().SetPositionAndRotation(position, rotation);
  return object;
}

// A null parent means the holder, and a reused instance is moved there, unlike in the overload
// without a parent.
platform::SceneObject* UiPool::Create(const platform::ObjectTemplate& objectTemplate, platform::SceneObject* parent) {
  if (!Exists(objectTemplate)) return nullptr;
  PoolData& pool = *PoolFor(objectTemplate);
  return Take(pool, parent ? parent : pool.Parent.Get(), true);
}

// Depends on the instance keeping its pool name. In "Button |3" the bar is at 7, so the first 6
// characters, "Button", are looked up; the bar == 0 test keeps bar - 1 from wrapping.
bool UiPool::Remove(platform::SceneObject* sceneObj) {
  if (!sceneObj) return false;
  const std::string& name = sceneObj->Name();
  const size_t bar = name.find('|');
  if (bar == std::string::npos || bar == 0) return false;
  auto it = _templateByNames.find(std::string_view(name).substr(0, bar - 1));
  if (it == _templateByNames.end()) return false;
  return Remove(sceneObj, it->second);
}

// Matches by object identity among the handed-out instances. Queueing at the back, while Take
// reads the front, makes reuse oldest first.
bool UiPool::Remove(platform::SceneObject* sceneObj, const platform::ObjectTemplate& objectTemplate) {
  auto it = _pools.find(objectTemplate.name);
  if (!sceneObj || it == _pools.end()) return false;
  PoolData& pool = *it->second;
  auto alive = std::find_if(pool.Alive.begin(), pool.Alive.end(),
                            [sceneObj](const platform::Ref<platform::SceneObject>& r) { return r.Get() == sceneObj; });
  // Taking back an object twice would hand it out twice later.
  if (alive == pool.Alive.end()) return false;
  pool.Alive.erase(alive);
  sceneObj->SetActive(false);
  pool.Destroyed.emplace_back(sceneObj);
  return true;
}

// Holds a Ref, so a target destroyed before the time is up is skipped; one already back in the
// queue is refused by Remove.
void UiPool::RemoveIn(platform::SceneObject* sceneObj, float inTime) {
  platform::Invoke(
      *this, inTime,
      [this, target = platform::Ref<platform::SceneObject>(sceneObj)] {
        if (platform::SceneObject* object = target.Get()) Remove(object);
      },
      {.phase = platform::InvokePhase::Routines});
}

void UiPool::PrewarmPool(const platform::ObjectTemplate& objectTemplate, int count) {
  if (!Exists(objectTemplate)) return;
  if (count > kMaxPrewarm) {
    platform::Log::Warningf("[UiPool] Prewarm count {} of \"{}\" capped at {}", count, objectTemplate.name, kMaxPrewarm);
    count = kMaxPrewarm;
  }
  PoolData& pool = *PoolFor(objectTemplate);
  // Handed-out instances count too: with 3 out, 2 queued and a count of 8, it makes 3 more,
  // indices 5 to 7. A failed instantiation must leave the loop, since NextIndex would not grow.
  while (pool.NextIndex() < count) {
    const int index = pool.NextIndex();
    platform::SceneObject* object = objectTemplate.Instantiate(pool.Parent.Get());
    if (!object) return;
    object->SetName(InstanceName(objectTemplate.name, index));
    pool.Destroyed.emplace_back(object);
    object->SetActive(false);
  }
}

}  // namespace framework::menus
