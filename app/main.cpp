// The game's executable: the desktop player and the headless runner (see AppMain.h).
#include "app/AppMain.h"
#include "app/DemoScene.h"
#include "app/GameInstaller.h"

int main(int argc, char** argv) {
  return app::RunFromCommandLine(argc, argv, [](app::AppContext& context) {
    if (context.options.demo) app::InstallDemoScene(context);
    else app::InstallGame(context);
  });
}
