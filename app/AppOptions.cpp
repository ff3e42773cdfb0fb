/*
 * Turns the command line into an AppOptions value in two stages. CLI11 first checks the arguments
 * on their own (range, existing file, known name) and the links between options. Parse then copies
 * its locals into the optional fields and checks what CLI11 was not asked to: empty file names,
 * the frame range, the overrides against the data on disk, the screenshot time against the run's
 * length. A failure in either stage returns a message and an exit code with `options` left empty,
 * so callers test `options` first.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <string_view>

#include "app/BotSkill.h"
#include "platform/base/SettingsAssets.h"

namespace app {

namespace {

// A finite number above zero (or from zero); NaN and infinities are refused.
CLI::Validator FiniteNumber(bool allowZero) {
  // CLI11 takes an empty string as acceptance and other text as the error to show. `allowZero` is
  // captured by value because the validator is stored in its option and outlives this call.
  return CLI::Validator(
      [allowZero](std::string& text) -> std::string {
        double value = 0;
        if (!CLI::detail::lexical_cast(text, value)) return "not a number: " + text;
        // NaN compares false with zero either way, so the sign test below would let it through; it
        // has to be stopped here.
        if (!std::isfinite(value)) return "not a finite number: " + text;
        if (allowZero ? value < 0 : value <= 0)
          return std::string(allowZero ? "not a number from zero up: " : "not a number above zero: ") + text;
        return {};
      },
      allowZero ? "NUMBER >= 0" : "NUMBER > 0");
}

// "FIRST:LAST", two frame numbers (digits only, at most 12 each) with FIRST <= LAST.
std::optional<AppOptions::FrameRange> ParseFrameRange(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const auto number = [](std::string_view digits) -> std::optional<uint64_t> {
    // Twelve digits keep the value below 10^12, far inside uint64_t, so the sum below cannot
    // overflow. An empty half, as in ":5", is refused too.
    if (digits.empty() || digits.size() > 12) return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
  };
  const std::string_view view(text);
  const auto first = number(view.substr(0, colon)), last = number(view.substr(colon + 1));
  if (!first || !last || *first > *last) return std::nullopt;
  return AppOptions::FrameRange{*first, *last};
}

}  // namespace

ParsedOptions AppOptions::Parse(int argc, const char* const* argv) {
  AppOptions o;
  // CLI11 writes into these by reference during parse. Options whose field is a std::optional go
  // through a local, so that one not given leaves its field empty; --fps, --skill and the like
  // bind to the field and keep its default.
  std::string dataDir, assetsDir, input, screenshot, audioOut;
  int64_t seed = 0;
  double seconds = 0;

  CLI::App app{"Gunner: merge weapons, equip the gunner, hold off the zombie waves.", "gunner"};
  app.add_flag("--headless", o.headless, "Run without a window, on a virtual clock");
  app.add_flag("--demo", o.demo, "Show the renderer's demo scene instead of the game");
  auto* botOption = app.add_flag("--bot", o.bot, "Let the built-in bot play, through touches");
  int soakLevels = 0;
  auto* soakOption = app.add_option("--soak", soakLevels, "With --bot: stop after this many levels, report the soak figures (headless without "
                                     "--seconds: at most 600 s of game time a level; a run that plays fewer exits with 1)")
                         ->check(CLI::Range(1, 1000000));
  int levels = 0;
  auto* levelsOption = app.add_option("--levels", levels, "Stop once this many levels have ended, won or lost")
                           ->check(CLI::Range(1, 1000000));
  app.add_flag("--progress", o.progress, "Print a line per wave and per level to stderr");
  auto* skillOption = app.add_option("--skill", o.skill, "With --bot: careful (the default) or careless")
                          ->check(CLI::IsMember(BotSkill::Names()));
  int balanceLevels = 0;
  auto* balanceOption =
      app.add_option("--balance", balanceLevels, "With --bot: play until this level is won, a CSV row per level played")
          ->check(CLI::Range(1, 10000));
  auto* triesOption = app.add_option("--max-tries", o.maxTries, "With --balance: plays of one level before the run stops")
                          ->check(CLI::Range(1, 10000));
  auto* limitOption = app.add_option("--level-limit", o.levelLimit, "With --balance: game seconds of one play before it counts as hung")
                          ->check(FiniteNumber(false));
  std::vector<std::string> sets;
  // take_all keeps the values of repeated --set options. Without extra arguments one --set takes a
  // single value, so it cannot swallow the argument after it.
  app.add_option("--set", sets, "Override designer data: FILE.field=value or FILE.field*=factor (repeatable)")
      ->take_all()
      ->allow_extra_args(false);
  auto* dataDirOption = app.add_option("--data-dir", dataDir, "Folder for saves, preferences and analytics");
  auto* assetsOption = app.add_option("--assets", assetsDir, "Folder of the designer data (the game's assets/)")
                           ->check(CLI::ExistingDirectory);
  // Read as 64 bits, so that -1 or 4294967296 is refused by the range instead of wrapping; the
  // cast to uint32_t further down then loses nothing.
  auto* seedOption = app.add_option("--seed", seed, "Seed of the random source")->check(CLI::Range(int64_t{0}, int64_t{UINT32_MAX}));
  app.add_option("--fps", o.fps, "Frames per second (headless clock, or the window's target)")->check(CLI::Range(1, 1000));
  auto* secondsOption = app.add_option("--seconds", seconds, "Stop after this many seconds of game time")
                            ->check(FiniteNumber(false));
  auto* inputOption = app.add_option("--input", input, "Input script to play")->check(CLI::ExistingFile);
  auto* screenshotOption = app.add_option("--screenshot", screenshot, "Write a frame to this PNG file");
  auto* shotAtOption = app.add_option("--shot-at", o.shotAt, "Seconds into the run for the screenshot")
                           ->check(FiniteNumber(true));
  auto* audioOutOption = app.add_option("--audio-out", audioOut, "Write the mixed sound of the run to this WAV file");
  std::string hashTrace;
  auto* hashTraceOption = app.add_option("--hash-trace", hashTrace,
                                         "Write each frame's state hash to stderr, and the changes of frames FIRST:LAST");
  app.add_option("--width", o.width, "Game screen width in pixels")->check(CLI::Range(16, 8192));
  app.add_option("--height", o.height, "Game screen height in pixels")->check(CLI::Range(16, 8192));
  // needs works in the direction written: --soak requires --bot, while --bot runs alone. excludes
  // holds both ways, so one call for a pair is enough.
  shotAtOption->needs(screenshotOption);
  botOption->excludes(inputOption);
  soakOption->needs(botOption);
  levelsOption->excludes(soakOption);
  skillOption->needs(botOption);
  balanceOption->needs(botOption);
  balanceOption->excludes(soakOption);
  triesOption->needs(balanceOption);
  limitOption->needs(balanceOption);

  ParsedOptions result;
  // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would end as
  // a bad command line with exit code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.exitCode = 0;
    result.message = app.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = 2;
    result.message = std::string("gunner: ") + e.what() + "\nRun with --help for the options.";
    return result;
  }
  // count() tells a given option from an absent one: --seed 0 sets a seed of 0, no --seed leaves
  // the field empty.
  if (dataDirOption->count()) o.dataDir = std::filesystem::path(dataDir);
  if (assetsOption->count()) o.assetsDir = std::filesystem::path(assetsDir);
  if (seedOption->count()) o.seed = static_cast<uint32_t>(seed);
  if (secondsOption->count()) o.seconds = seconds;
  if (soakOption->count()) o.soakLevels = soakLevels;
  if (levelsOption->count()) o.levels = levels;
  if (balanceOption->count()) o.balanceLevels = balanceLevels;
  if (!sets.empty()) {
    std::string error;
    const std::filesystem::path root = o.assetsDir ? *o.assetsDir : platform::SettingsAssets::DefaultRoot();
    auto overrides = AssetOverrides::Check(sets, root, error);
    if (!overrides) {
      result.exitCode = 2;
      result.message = "gunner: " + error;
      return result;
    }
    o.overrides = std::move(*overrides);
  }
  if (inputOption->count()) o.inputFile = std::filesystem::path(input);
  if (screenshotOption->count()) {
    if (screenshot.empty()) {
      result.exitCode = 2;
      result.message = "gunner: --screenshot needs a file name";
      return result;
    }
    o.screenshot = std::filesystem::path(screenshot);
  }
  if (audioOutOption->count()) {
    if (audioOut.empty()) {
      result.exitCode = 2;
      result.message = "gunner: --audio-out needs a file name";
      return result;
    }
    o.audioOut = std::filesystem::path(audioOut);
  }
  if (hashTraceOption->count()) {
    // An empty hashTrace means no trace, so a range that does not parse must become an error here
    // or it would pass as an option not given.
    o.hashTrace = ParseFrameRange(hashTrace);
    if (!o.hashTrace) {
      result.exitCode = 2;
      result.message = "gunner: --hash-trace takes FIRST:LAST, two frame numbers with FIRST <= LAST (got \"" + hashTrace + "\")";
      return result;
    }
  }
  // Equal times pass: --seconds 5 with --shot-at 5 is accepted. Without --seconds there is no end
  // to compare with.
  if (o.seconds && o.screenshot && o.shotAt > *o.seconds) {
    result.exitCode = 2;
    result.message = "gunner: --shot-at " + CLI::detail::to_string(o.shotAt) + " is after the end of the run (--seconds " +
                     CLI::detail::to_string(*o.seconds) + ")";
    return result;
  }
  result.options = o;
  return result;
}

ParsedOptions AppOptions::Parse(const std::vector<std::string>& arguments) {
  // The program name takes index 0, which CLI11 does not read as an option. The pointers borrow
  // from `arguments`, which outlives the call.
  std::vector<const char*> argv{"gunner"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  return Parse(static_cast<int>(argv.size()), argv.data());
}

}  // namespace app
