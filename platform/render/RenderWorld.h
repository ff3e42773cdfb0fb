#pragma once
// What there is to draw, kept up to date by the components themselves: each registers here
// when it becomes enabled-and-active and leaves when it stops being so. The renderer walks
// these lists every frame instead of searching the scene tree. Lists keep registration order.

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

  const std::vector<MeshRenderer*>& MeshRenderers() const { return _meshes; }
  const std::vector<WorldText*>& WorldTexts() const { return _texts; }
  const std::vector<ParticleEffect*>& ParticleEffects() const { return _particles; }
  const std::vector<WorldLine*>& WorldLines() const { return _lines; }

  void Add(MeshRenderer& r) { _meshes.push_back(&r); }
  void Add(WorldText& t) { _texts.push_back(&t); }
  void Add(ParticleEffect& p) { _particles.push_back(&p); }
  void Add(WorldLine& l) { _lines.push_back(&l); }
  void Remove(MeshRenderer& r) { Erase(_meshes, &r); }
  void Remove(WorldText& t) { Erase(_texts, &t); }
  void Remove(ParticleEffect& p) { Erase(_particles, &p); }
  void Remove(WorldLine& l) { Erase(_lines, &l); }

private:
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == item) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }

  std::vector<MeshRenderer*> _meshes;
  std::vector<WorldText*> _texts;
  std::vector<ParticleEffect*> _particles;
  std::vector<WorldLine*> _lines;
};

}  // namespace platform
