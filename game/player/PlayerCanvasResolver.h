#pragma once
// Hands the parts of the gunner's world canvas (the reload fill bar and the bullet count) to the
// shooter. Both are set by the canvas template.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Image.h"

namespace game::player {

class PlayerCanvasResolver : public platform::Component {
public:
  void SetReloadImage(platform::Image* image) { _reloadImage.Reset(image); }
  void SetBulletCountdownTxt(platform::WorldText* text) { _bulletCountdownTxt.Reset(text); }

  platform::Image* reloadImage() const { return _reloadImage.Get(); }
  platform::WorldText* bulletCountdownTxt() const { return _bulletCountdownTxt.Get(); }

private:
  platform::Ref<platform::Image> _reloadImage;
  platform::Ref<platform::WorldText> _bulletCountdownTxt;
};

}  // namespace game::player
