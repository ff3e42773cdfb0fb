/*
 * Creates the engine modules up front by calling each one's getter. The getters take no engine, so
 * nothing is installed unless the given engine is the current one. Keep the calls in frame order.
 */
#include "platform/runtime/Runtime.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pointer/VolumePointer.h"
#include "platform/render/RenderWorld.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiEventSystem.h"

namespace platform {

void InstallEngineModules(Engine& engine) {
  Engine* outer = Engine::Current();
  // The lazy getters work on the current engine.
  if (outer != &engine) return;
  Input::Get();
  PhysicsWorld::Get();
  UiEventSystem::Get();
  VolumePointer::Get();
  TweenManager::Get();
  RenderWorld::Get();
}

}  // namespace platform
