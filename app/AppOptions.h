#pragma once
// The command line of `gunner`.
//
//   --headless            run without a window on a virtual clock (the default when there is no display)
//   --data-dir DIR        the per-user data folder (saves, preferences, analytics)
//   --assets DIR          the designer data folder (default: assets/ beside the executable, then
//                         the installed data folder, then the source tree's)
//   --seed N              seed of the engine's random source
//   --fps N               frame rate: of the virtual clock (headless), the target frame rate (window)
//   --seconds S           stop after S seconds of game time
//   --demo                show the renderer's demo scene instead of the game
//   --bot                 let the built-in bot play, through touches, level after level
//   --soak LEVELS         with --bot: stop after LEVELS levels played and add the soak figures
//                         (memory, handler counts, errors; see SoakProbe.h) to the summary line
//   --levels N            stop once N levels have ended, won or lost
//   --progress            print a line per wave and per level to stderr (ProgressReport.h)
//   --skill NAME          with --bot: how well it plays, careful (the default) or careless (BotSkill.h)
//   --balance M           with --bot: play until level M is won, one CSV row per level played in
//                         <data dir>/levels.csv (BalanceProbe.h); --max-tries N (default 20) plays
//                         of one level and --level-limit S (default 900) game seconds per play
//                         end the run early
//   --set FILE.field=V    override designer data for this run (repeatable; AssetOverrides.h)
//   --input FILE          an input script (see platform/input/InputScript.h)
//   --screenshot FILE     write the frame at --shot-at seconds as a PNG
//   --shot-at S           when to take the screenshot (default 0: the first frame)
//   --width, --height     the game screen in pixels (default 540 x 1170)
//   --audio-out FILE      write the mixed sound of the run as a WAV file (mono, 16-bit)
//   --hash-trace F:L      debugging: write each frame's state hash to stderr ("hash <frame> <state
//                         hash> <digest of the frame's changes>"), and for frames F to L also each
//                         change folded (ChangeDigest::SetTrace); 0:0 gives the hashes alone
// A headless run without --seconds lasts until the input script and the screenshot are done,
// and at least one second; a bot's run without --seconds lasts ten minutes of game time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AssetOverrides.h"

namespace app {

struct ParsedOptions;

struct AppOptions {
  bool headless = false;
  bool demo = false;
  bool bot = false;
  std::optional<int> soakLevels;
  std::optional<int> levels;
  bool progress = false;
  std::string skill = "careful";
  std::optional<int> balanceLevels;
  int maxTries = 20;
  double levelLimit = 900;
  std::vector<AssetOverride> overrides;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<uint32_t> seed;
  int fps = 60;
  std::optional<double> seconds;
  std::optional<std::filesystem::path> inputFile;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> audioOut;
  double shotAt = 0;
  struct FrameRange {
    uint64_t first = 0, last = 0;
  };
  std::optional<FrameRange> hashTrace;
  int width = 540;
  int height = 1170;

  static ParsedOptions Parse(int argc, const char* const* argv);
  static ParsedOptions Parse(const std::vector<std::string>& arguments);  // without the program name
};

struct ParsedOptions {
  std::optional<AppOptions> options;  // empty: stop with `exitCode`, printing `message`
  int exitCode = 0;                   // 0 for --help, 2 for a bad command line
  std::string message;
};

}  // namespace app
