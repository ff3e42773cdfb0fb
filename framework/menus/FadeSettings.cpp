/*
 * Creates an instance holding just the caster, rectangle and these settings; the update callback
 * is empty because nothing is moved or scaled here.
 */
#include "framework/menus/FadeSettings.h"

#include "framework/menus/AnimationInstance.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

void FadeSettings::UpdateCallback(AnimationInstance&, float) const {}

std::shared_ptr<AnimationInstance> FadeSettings::CreateInstance(platform::Component& caster, platform::UiRect& rt) {
  return std::make_shared<AnimationInstance>(caster, rt, shared_from_this());
}

}  // namespace framework::menus
