#include "platform/render/RenderWorld.h"

#include <memory>

namespace platform {

RenderWorld& RenderWorld::Get() {
  auto* e = Engine::Current();
  if (auto* m = e->Module<RenderWorld>()) return *m;
  return e->AddModule(std::make_unique<RenderWorld>());
}

RenderWorld* RenderWorld::Find() {
  auto* e = Engine::Current();
  return e ? e->Module<RenderWorld>() : nullptr;
}

}  // namespace platform
