#pragma once
// Floating texts over a zombie (damage, prize): each pops in, rises, holds and pops out, then
// its object is deactivated. With the default timings a text pops in over 0.25 s, rises 1 to
// 1.25 units in 1 s, starts shrinking at 1.25 s and is gone at 1.45 s. Texts are not reused.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"

namespace game::presentation {

class Text3DSystem : public platform::Component {
public:
  static constexpr float kTextHeight = 1.5f;
  static constexpr float kPopOutDuration = 0.2f;

  // The template's root (or a child) carries the WorldText.
  void SetTextTemplate(std::string name) { _textTemplate.name = std::move(name); }
  void SetScaleTime(float seconds) { _scaleTime = seconds; }
  void SetInActiveStateTime(float seconds) { _inActiveStateTime = seconds; }
  void SetRandomXRange(float from, float to) {
    _randXFrom = from;
    _randXTo = to;
  }

  // Shows `text` in `color` near this object, growing to the local scale `size`. Returns the
  // text's object, or null when the template is missing.
  platform::SceneObject* ShowFX(const std::string& text, const platform::Color& color, const platform::Vec3& size);

private:
  platform::ObjectTemplate _textTemplate;
  float _scaleTime = 0.25f;
  float _inActiveStateTime = 1;
  float _randXFrom = -0.5f;
  float _randXTo = 0.5f;
};

}  // namespace game::presentation
