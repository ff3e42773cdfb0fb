#pragma once
// Animates nothing: waits `duration` seconds of game time.

#include "framework/menus/Transition.h"

namespace framework::menus {

class Wait : public Transition {
public:
  float duration = 0.25f;

  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  template <class V>
  void VisitFields(V& v) {
    v("duration", duration);
  }
};

}  // namespace framework::menus
