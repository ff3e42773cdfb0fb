#pragma once
// What there is to draw, kept up to date by the components themselves: each registers here
// when it becomes enabled-and-active and leaves when it stops being so. The renderer walks
// these lists every frame instead of searching the scene tree. Lists keep registration order.

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class MeshRenderer;
class WorldText;
class ParticleEffect;
class WorldLine;

class RenderWorld : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::Render;
  static RenderWorld& Get();
  // The current engine's render world if it has one; never creates it.
  static RenderWorld* Find();

  const std::vector<MeshRenderer*>& MeshRenderers() const { return _meshes.Items(); }
  const std::vector<WorldText*>& WorldTexts() const { return _texts.Items(); }
  const std::vector<ParticleEffect*>& ParticleEffects() const { return _particles.Items(); }
  const std::vector<WorldLine*>& WorldLines() const { return _lines.Items(); }

  void Add(MeshRenderer& r) { _meshes.Add(r, SlotOf(r)); }
  void Add(WorldText& t) { _texts.Add(t, SlotOf(t)); }
  void Add(ParticleEffect& p) { _particles.Add(p, SlotOf(p)); }
  void Add(WorldLine& l) { _lines.Add(l, SlotOf(l)); }
  void Remove(MeshRenderer& r) { _meshes.Remove(r, SlotOf(r)); }
  void Remove(WorldText& t) { _texts.Remove(t, SlotOf(t)); }
  void Remove(ParticleEffect& p) { _particles.Remove(p, SlotOf(p)); }
  void Remove(WorldLine& l) { _lines.Remove(l, SlotOf(l)); }

private:
  // A list in registration order whose items know their slot: a removal leaves a hole, and the
  // holes are closed up (order kept) when the list is read or when they are half of it, so
  // pooled objects switched on and off in the thousands cost no search and no shifting each time.
  template <class T>
  class List {
  public:
    void Add(T& item, uint32_t& slot) {
      if (slot < _items.size() && _items[slot] == &item) return;  // listed already
      if (_holes && _items.size() == _items.capacity()) Close();  // room before growth
      slot = static_cast<uint32_t>(_items.size());
      _items.push_back(&item);
    }
    void Remove(T& item, uint32_t& slot) {
      if (slot >= _items.size() || _items[slot] != &item) return;
      _items[slot] = nullptr;
      slot = kUnlisted;
      if (++_holes * 2 > _items.size()) Close();
    }
    const std::vector<T*>& Items() const {
      if (_holes) Close();
      return _items;
    }

  private:
    void Close() const {
      size_t kept = 0;
      for (T* item : _items) {
        if (!item) continue;
        SlotOf(*item) = static_cast<uint32_t>(kept);
        _items[kept++] = item;
      }
      _items.resize(kept);
      _holes = 0;
    }
    mutable std::vector<T*> _items;
    mutable size_t _holes = 0;
  };

  static constexpr uint32_t kUnlisted = UINT32_MAX;
  static uint32_t& SlotOf(MeshRenderer& r);
  static uint32_t& SlotOf(WorldText& t);
  static uint32_t& SlotOf(ParticleEffect& p);
  static uint32_t& SlotOf(WorldLine& l);

  List<MeshRenderer> _meshes;
  List<WorldText> _texts;
  List<ParticleEffect> _particles;
  List<WorldLine> _lines;
};

}  // namespace platform
