/*
 * Fills an object tree with ready-made parts: placed children, primitives, world labels and
 * particle bursts. The larger builders stack on the smaller ones, so a shape is a placed child
 * plus a mesh, and a self-ending burst is a plain burst with two settings changed. Each of these
 * returns a reference into the tree, so the caller can go on adjusting what was just added.
 */
#include "content/common/SceneBuilders.h"

#include <utility>

#include "content/common/UiBuilder.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace content {

using platform::ParticleEffect;
using platform::SceneObject;
using platform::Vec3;

SceneObject& AddChild(SceneObject& parent, std::string name, const Vec3& position, const Vec3& scale) {
  SceneObject& child = parent.CreateChild(std::move(name));
  child.transform().SetLocalPosition(position);
  child.transform().SetLocalScale(scale);
  return child;
}

SceneObject& AddShape(SceneObject& parent, std::string name, platform::PrimitiveShape shape, const Vec3& position,
                      const Vec3& scale, const platform::Color& color) {
  SceneObject& child = AddChild(parent, std::move(name), position, scale);
  AddMesh(child, shape, color);
  return child;
}

platform::WorldText& AddLabel(SceneObject& parent, std::string name, const Vec3& position, std::string text,
                              float fontSize) {
  SceneObject& object = parent.CreateChild(std::move(name));
  object.transform().SetLocalPosition(position);
  auto& label = object.AddComponent<platform::WorldText>();
  label.color = {1, 1, 1, 1};
  label.bold = true;
  label.fontSize = fontSize;
  label.SetText(std::move(text));
  return label;
}

ParticleEffect& AddBurst(SceneObject& object, const BurstLook& look) {
  auto& fx = object.AddComponent<ParticleEffect>();
  fx.playOnAwake = false;
  fx.duration = look.lifetime;
  fx.burstCount = look.count;
  fx.speed = look.speed;
  // The variation is an absolute speed, not a fraction: speed 2 with spread 0.3 gives 0.6, so
  // particles move at 1.4 to 2.6.
  fx.speedVariation = look.speed * look.spread;
  fx.lifetime = look.lifetime;
  fx.size = look.size;
  fx.endSizeScale = look.endSizeScale;
  fx.color = look.color;
  return fx;
}

ParticleEffect& AddBurst(SceneObject& parent, std::string name, const Vec3& position, const BurstLook& look) {
  SceneObject& object = parent.CreateChild(std::move(name));
  object.transform().SetLocalPosition(position);
  return AddBurst(object, look);
}

ParticleEffect& AddSelfEndingBurst(SceneObject& object, const BurstLook& look) {
  auto& fx = AddBurst(object, look);
  // Overrides the false that AddBurst has just set, so it must come after that call.
  fx.playOnAwake = true;
  // The whole object goes, with its other components, so the burst needs an object that exists
  // only for it.
  fx.stopAction = platform::ParticleStopAction::Destroy;
  return fx;
}

// The caller can still add events before handing the clip to a controller, as the zombie's attack
// does.
std::shared_ptr<platform::AnimationClip> Clip(const char* name, float length, bool loop) {
  auto clip = std::make_shared<platform::AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  return clip;
}

// Only the persistent scene is searched, so a namesake in the current level does not count.
// Without a running engine the answer is false.
bool KeptFromEarlierLevel(std::string_view name) {
  platform::Engine* engine = platform::Engine::Current();
  return engine && engine->scenes().PersistentScene().Find(name) != nullptr;
}

}  // namespace content
