// The game's executable. The playable content and the window arrive with the desktop runtime;
// until then it runs the engine headless for a moment and says so.
#include <cstdio>
#include <cstring>

#include "platform/core/Engine.h"

int main(int argc, char** argv) {
  double seconds = 1;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
  std::printf("gunner: the game is not playable yet; running the engine headless for %.1f s\n", seconds);
  platform::Engine engine;
  engine.StepSeconds(seconds);
  std::printf("gunner: %llu frames\n", static_cast<unsigned long long>(engine.time().frameCount));
  return 0;
}
