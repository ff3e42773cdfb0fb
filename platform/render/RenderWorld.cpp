/*
 * Gives access to the current engine's render lists and opens each component's private slot number
 * to them; the slot functions sit here because they need the complete component types, which the
 * header only forward-declares.
 */
#include "platform/render/RenderWorld.h"

#include <memory>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldLine.h"
#include "platform/render/WorldText.h"

namespace platform {

RenderWorld& RenderWorld::Get() { return Engine::CurrentModule<RenderWorld>(); }

RenderWorld* RenderWorld::Find() { return Engine::FindCurrentModule<RenderWorld>(); }

uint32_t& RenderWorld::SlotOf(MeshRenderer& r) { return r._renderSlot; }
uint32_t& RenderWorld::SlotOf(WorldText& t) { return t._renderSlot; }
uint32_t& RenderWorld::SlotOf(ParticleEffect& p) { return p._renderSlot; }
uint32_t& RenderWorld::SlotOf(WorldLine& l) { return l._renderSlot; }

}  // namespace platform
