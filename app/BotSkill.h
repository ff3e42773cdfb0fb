#pragma once
// How well the bot plays: from a careful player (the bot as it always played: reacts within a
// tenth of a second, aims dead on, takes every merge and equip it sees, never misses a drop) to
// a careless one (slow to react, aims off, lets merges and equips wait, now and then lets an
// item go beside its target).
//
// The chances are drawn from the skill's own generator, seeded from the run's seed and the
// skill's name: the same seed and skill play the same game, and the game's own random sequence
// (spawn points, floating texts) sees no draw of the bot's. A careful bot draws nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct BotSkill {
  std::string name = "careful";
  // Frames added to every wait between two decisions (60 frames a second).
  int reactionFrames = 0;
  // Aim error in world units along the aim line (at the aim depth): each new target gets an
  // error drawn evenly from [-aimError, aimError], kept while the target stays the nearest.
  float aimError = 0;
  // The chance that a merge or an equip the bot sees is taken at this decision.
  float mergeChance = 1;
  float equipChance = 1;
  // The chance that a drag (merge or equip) is let go halfway, beside its target.
  float missChance = 0;

  bool DrawsNothing() const {
    return reactionFrames == 0 && aimError == 0 && mergeChance >= 1 && equipChance >= 1 && missChance <= 0;
  }

  // "careful" or "careless"; empty for another name.
  static std::optional<BotSkill> Named(std::string_view name);
  static const std::vector<std::string>& Names();
};

// A small generator of its own (SplitMix64): the bot's draws never touch the game's source.
class BotRandom {
public:
  explicit BotRandom(uint64_t seed = 0) : _state(seed) {}
  static BotRandom For(uint32_t seed, std::string_view skill);
  uint64_t Next();
  // Evenly in [0, 1).
  float Unit();
  bool Chance(float p) { return p >= 1 || (p > 0 && Unit() < p); }
  float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
  uint64_t _state;
};

}  // namespace app
