/*
 * Spawns a floating text and hands the rest of its life to tweens. ShowFX places the instance at
 * zero scale, then starts two tweens side by side: one raises it, the other grows it and, on
 * completion, starts the wait and the shrink that ends in deactivation. This component keeps no
 * record of the texts it has shown.
 */
#include "game/presentation/Text3DSystem.h"

#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/WorldText.h"
#include "platform/tween/Invoke.h"
#include "platform/tween/Tweens.h"

namespace game::presentation {

namespace {

constexpr float kRiseBase = 0.5f;
constexpr float kRiseExtraMin = 0.5f;
constexpr float kRiseExtraMax = 0.75f;

}  // namespace

platform::SceneObject* Text3DSystem::ShowFX(const std::string& text, const platform::Color& color,
                                            const platform::Vec3& size) {
  platform::SceneObject* object = _textTemplate.IsSet() ? _textTemplate.Instantiate() : nullptr;
  if (!object) {
    platform::Log::Error("[FX] The floating text template \"" + _textTemplate.name + "\" is missing");
    return nullptr;
  }
  const float dx = platform::Random::Range(_randXFrom, _randXTo);
  const float dz = platform::Random::Range(-1.0f, 1.0f);
  platform::WorldText* label = object->GetComponentInChildren<platform::WorldText>();
  if (label) label->color = color;
  else platform::Assert::Fail("[FX] The floating text template \"" + _textTemplate.name + "\" has no WorldText");
  const platform::Vec3 origin = transform().Position();
  platform::Transform& t = object->transform();
  // The height is fixed in world space; only x and z follow this object.
  t.SetPosition({origin.x + dx, kTextHeight, origin.z + dz});
  t.SetLocalScale({0, 0, 0});
  if (label) label->SetText(text);

  // Starting from 1.5, the text ends between 2.5 and 2.75.
  const float riseTo = t.Position().y + kRiseBase + platform::Random::Range(kRiseExtraMin, kRiseExtraMax);
  platform::tween::MoveY(t, riseTo, _inActiveStateTime);
  // Copied to a local so that the callbacks need not capture this component, which may be gone
  // when they run.
  const float hold = _inActiveStateTime;
  platform::tween::Scale(t, size, _scaleTime).SetEase(platform::Ease::OutBack).OnComplete([&t, object, hold] {
    platform::Invoke(*object, hold, [&t, object] {
      platform::tween::Scale(t, platform::Vec3{0, 0, 0}, kPopOutDuration)
          .SetEase(platform::Ease::InBack)
          .OnComplete([object] { object->SetActive(false); });
    });
  });
  return object;
}

}  // namespace game::presentation
