/*
 * Keeps the lists of drawable components, one per type, that MeshRenderers, WorldTexts and the
 * other getters hand out. A component's Add stores its index in the component itself, and Remove
 * uses that index to blank the entry. Blanked entries are squeezed out on the next read, so
 * callers of the getters get no null pointers.
 */
#include "platform/render/RenderWorld.h"

#include <cstdint>
#include <memory>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldLine.h"
#include "platform/render/WorldText.h"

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

template <class T>
void RenderWorld::List<T>::Add(T& item) {
  item._renderSlot = static_cast<uint32_t>(_items.size());
  _items.push_back(&item);
}

// A slot left at UINT32_MAX fails the bounds check, and the pointer comparison rejects a slot that
// now holds something else, so removing an unlisted item does nothing.
template <class T>
void RenderWorld::List<T>::Remove(T& item) {
  const uint32_t slot = item._renderSlot;
  if (slot >= _items.size() || _items[slot] != &item) return;
  _items[slot] = nullptr;
  item._renderSlot = UINT32_MAX;
  // With four entries, the third removal closes the list (6 > 4); the second does not (4 > 4
  // fails).
  if (++_holes * 2 > _items.size()) Close();
}

template <class T>
const std::vector<T*>& RenderWorld::List<T>::Items() const {
  if (_holes > 0) Close();
  return _items;
}

template <class T>
void RenderWorld::List<T>::Close() const {
  // The write index never passes the read position, so compacting in place loses nothing and keeps
  // the order.
  size_t out = 0;
  for (T* item : _items) {
    if (!item) continue;
    item->_renderSlot = static_cast<uint32_t>(out);
    _items[out++] = item;
  }
  _items.resize(out);
  _holes = 0;
}

const std::vector<MeshRenderer*>& RenderWorld::MeshRenderers() const { return _meshes.Items(); }
const std::vector<WorldText*>& RenderWorld::WorldTexts() const { return _texts.Items(); }
const std::vector<ParticleEffect*>& RenderWorld::ParticleEffects() const { return _particles.Items(); }
const std::vector<WorldLine*>& RenderWorld::WorldLines() const { return _lines.Items(); }

void RenderWorld::Add(MeshRenderer& r) { _meshes.Add(r); }
void RenderWorld::Add(WorldText& t) { _texts.Add(t); }
void RenderWorld::Add(ParticleEffect& p) { _particles.Add(p); }
void RenderWorld::Add(WorldLine& l) { _lines.Add(l); }
void RenderWorld::Remove(MeshRenderer& r) { _meshes.Remove(r); }
void RenderWorld::Remove(WorldText& t) { _texts.Remove(t); }
void RenderWorld::Remove(ParticleEffect& p) { _particles.Remove(p); }
void RenderWorld::Remove(WorldLine& l) { _lines.Remove(l); }

}  // namespace platform
