#pragma once
// The settings asset of a UI animation: how long one run lasts, its curve, how it repeats, and an
// optional fade of the rectangle's AlphaGroup. Each kind (fade, scale, slide, spin, bounce and
// their combinations) captures the start and end poses of a rectangle in CreateInstance and sets
// the pose for a blend ratio in UpdateCallback. Playing goes through the AnimationService.
//
// Fields are designer data (JSON), named as in the asset files.

#include <functional>
#include <memory>

#include "platform/base/AnimationCurve.h"
#include "platform/core/MathTypes.h"

namespace platform {
class Component;
class UiRect;
}  // namespace platform

namespace framework::menus {

class AnimationInstance;

// Settings are shared (std::make_shared, or loaded through SettingsAssets): a playing instance
// keeps its settings alive.
class AnimationSettings : public std::enable_shared_from_this<AnimationSettings> {
public:
  enum class AnimationDirection : int32_t { In = 0, Out = 1 };
  enum class AnimationPlayBackType : int32_t { PlayOnce = 0, Loop = 1, PingPong = 2 };

  virtual ~AnimationSettings() = default;

  float _duration = 1;
  float _delay = 0;
  platform::AnimationCurve _curve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  AnimationPlayBackType _playBackType = AnimationPlayBackType::PlayOnce;
  bool _delayBeforeFirstIteration = false;
  bool _fade = false;
  float _fadeDelay = 0;
  float _fadeDuration = 1;
  AnimationDirection _fadeDirection = AnimationDirection::In;

  AnimationPlayBackType PlayBackType() const { return _playBackType; }
  float Duration() const { return _duration; }
  bool Fade() const { return _fade; }

  // Sets the rectangle's pose for a blend ratio (0 start, 1 end; outside extrapolates).
  virtual void UpdateCallback(AnimationInstance& instance, float ratio) const = 0;
  // Captures the start and end poses of `rt` now.
  virtual std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) = 0;

  float ValueFromCurve(float ratio) const { return _curve.Evaluate(ratio); }

  // Plays on `rt` through the service; see AnimationService::Play.
  std::shared_ptr<AnimationInstance> Play(platform::UiRect* rt, float overrideDelay, std::function<void()> onEnd);
  std::shared_ptr<AnimationInstance> Play(platform::UiRect* rt, std::function<void()> onEnd);

  template <class V>
  void VisitFields(V& v) {
    v("_duration", _duration);
    v("_delay", _delay);
    v("_curve", _curve);
    v("_playBackType", _playBackType);
    v("_delayBeforeFirstIteration", _delayBeforeFirstIteration);
    v("_fade", _fade);
    v("_fadeDelay", _fadeDelay);
    v("_fadeDuration", _fadeDuration);
    v("_fadeDirection", _fadeDirection);
  }

protected:
  // `rt`'s current local scale when `useInitial`, else (value, value, value).
  static platform::Vec3 ScaleOf(const platform::UiRect& rt, bool useInitial, float value);
};

}  // namespace framework::menus
