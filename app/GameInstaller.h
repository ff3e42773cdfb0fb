#pragma once
// Installs the game itself on the fresh engine, and adds the game's outcome to the headless
// summary line: levels won, defeats, the level being played (1-based), the last level's result,
// money and kills.

#include "app/AppMain.h"

namespace app {

void InstallGame(AppContext& context);

}  // namespace app
