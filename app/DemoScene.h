#pragma once
// The stand-in start-up content: a small lit scene under the game's camera with a HUD, enough
// to see and test every kind of thing the desktop renderer draws. The box on the left of the
// board ("Draggable Box") has a collider and logs the presses, drags and releases it receives;
// a headless run reports their counts in its summary ("demoPointer").

#include "app/AppMain.h"

namespace app {

void InstallDemoScene(AppContext& context);

}  // namespace app
