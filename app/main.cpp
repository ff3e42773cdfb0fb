// The game's executable: the desktop player and the headless runner (see AppMain.h).
#include "app/AppMain.h"
#include "app/DemoScene.h"

int main(int argc, char** argv) { return app::RunFromCommandLine(argc, argv, &app::InstallDemoScene); }
