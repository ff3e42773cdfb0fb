#pragma once
// Keeps its object turning about its own local axis while enabled: every physics step
// (FixedTime), every frame on game time (Time) or every frame on real time (UnscaledTime, so it
// turns while the game is paused).

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Routine.h"

namespace framework::menus {

class AutoRotator : public platform::Component {
public:
  enum class Modes : int32_t { FixedTime = 0, Time = 1, UnscaledTime = 2 };

  Modes _mode = Modes::FixedTime;
  platform::Vec3 _axis{0, 0, 1};
  float _angularSpeed = 60;  // degrees per second
  bool _invert = false;

  bool IsRotating() const { return _isRotating; }

  void Play();
  void Stop();

private:
  void OnEnable() override;
  void OnDisable() override;
  platform::Routine Rotate();

  platform::RoutineHandle _rotater;
  bool _isRotating = false;
};

}  // namespace framework::menus
