/*
 * Asks for each module once for the side effect of installing it; the results are dropped, and the
 * order of these calls does not decide the order in which the modules run.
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
  engine.Module<Input>();
  engine.Module<PhysicsWorld>();
  engine.Module<UiEventSystem>();
  engine.Module<VolumePointer>();
  engine.Module<TweenManager>();
  engine.Module<RenderWorld>();
}

}  // namespace platform
