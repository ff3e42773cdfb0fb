#pragma once
// What there is to draw, kept up to date by the components themselves: each registers here
// when it becomes enabled-and-active and leaves when it stops being so. The renderer walks
// these lists every frame instead of searching the scene tree. Lists keep registration order.

#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class MeshRenderer;
class WorldText;
class ParticleEffect;
class WorldLine;

class RenderWorld : public EngineModule {
public:
  static RenderWorld& Get();
  // The current engine's render world if it has one; never creates it.
  static RenderWorld* Find();

  const std::vector<MeshRenderer*>& MeshRenderers() const;
  const std::vector<WorldText*>& WorldTexts() const;
  const std::vector<ParticleEffect*>& ParticleEffects() const;
  const std::vector<WorldLine*>& WorldLines() const;

  void Add(MeshRenderer& r);
  void Add(WorldText& t);
  void Add(ParticleEffect& p);
  void Add(WorldLine& l);
  void Remove(MeshRenderer& r);
  void Remove(WorldText& t);
  void Remove(ParticleEffect& p);
  void Remove(WorldLine& l);

private:
  // One list in registration order. Each item knows its slot, so leaving takes no search: the
  // slot is emptied, and the holes are closed up when the list is next read (or once they are
  // half of it), so a horde of bullets coming and going costs no walk over thousands of meshes.
  template <class T>
  class List {
  public:
    void Add(T& item);
    void Remove(T& item);
    const std::vector<T*>& Items() const;

  private:
    void Close() const;

    mutable std::vector<T*> _items;
    mutable size_t _holes = 0;
  };

  List<MeshRenderer> _meshes;
  List<WorldText> _texts;
  List<ParticleEffect> _particles;
  List<WorldLine> _lines;
};

}  // namespace platform
