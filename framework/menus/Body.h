#pragma once
// The animated panel of a menu: the rectangle and alpha group that its transitions move, scale
// and fade. A menu points to it in Basics.Body.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

class Body : public platform::Component {
public:
  platform::Ref<platform::UiRect> uiRect;
  platform::Ref<platform::AlphaGroup> alphaGroup;

  platform::UiRect* UiRect() const { return uiRect.Get(); }
  platform::AlphaGroup* AlphaGroup() const { return alphaGroup.Get(); }
};

}  // namespace framework::menus
