/*
 * Sets a state-machine parameter and reports completion by timer: the callback follows `duration`,
 * not the real end of the state machine's animation. SetToFrom and SetToTo only stop the
 * transition and change no parameter.
 */
#include "framework/menus/Animator.h"

#include "framework/menus/Menu.h"
#include "platform/animation/Animator.h"

namespace framework::menus {

void Animator::Play(Menu& menu, std::function<void()> callback) {
  // The qualifier is needed: inside this class, plain Animator names the transition itself.
  if (platform::Animator* animator = menu.GetComponentInChildren<platform::Animator>(true)) {
    switch (parameterType) {
      case ParameterTypes::Float: animator->SetFloat(parameterName, parameterValueFloat); break;
      case ParameterTypes::Int: animator->SetInteger(parameterName, parameterValueInt); break;
      case ParameterTypes::Bool: animator->SetBool(parameterName, parameterValueBool); break;
      case ParameterTypes::Trigger: animator->SetTrigger(parameterName); break;
    }
  }
  Run(menu, WaitThen(duration, std::move(callback)));
}

void Animator::SetToFrom(Menu& menu) { Stop(menu); }

void Animator::SetToTo(Menu& menu) { Stop(menu); }

}  // namespace framework::menus
