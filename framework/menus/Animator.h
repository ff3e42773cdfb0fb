#pragma once
// Sets one parameter of the state-machine animation component on the menu (or below it), then
// waits `duration` seconds of game time. A menu without one only waits.

#include <string>

#include "framework/menus/Transition.h"

namespace framework::menus {

class Animator : public Transition {
public:
  enum class ParameterTypes : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

  float duration = 0.25f;
  ParameterTypes parameterType = ParameterTypes::Trigger;
  std::string parameterName;
  float parameterValueFloat = 0;
  int parameterValueInt = 0;
  bool parameterValueBool = true;

  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  template <class V>
  void VisitFields(V& v) {
    v("duration", duration);
    v("parameterType", parameterType);
    v("parameterName", parameterName);
    v("parameterValueFloat", parameterValueFloat);
    v("parameterValueInt", parameterValueInt);
    v("parameterValueBool", parameterValueBool);
  }
};

}  // namespace framework::menus
