#pragma once
// A chain step that waits for an intro cinematic to end.

#include "framework/app/FrameworkHandler.h"

namespace framework::app {

class LevelIntroHandler : public FrameworkHandler {
public:
  void Execute() override;
  void AtCinematicEnd() { Continue(); }
};

}  // namespace framework::app
