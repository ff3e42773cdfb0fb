#include "app/BotSkill.h"

namespace app {

std::optional<BotSkill> BotSkill::Named(std::string_view name) {
  if (name == "careful") return BotSkill{};
  if (name == "careless") {
    BotSkill s;
    s.name = "careless";
    s.reactionFrames = 24;  // 0.4 s more than the careful bot's tenth of a second
    s.aimError = 0.8f;
    s.mergeChance = 0.35f;
    s.equipChance = 0.35f;
    s.missChance = 0.2f;
    return s;
  }
  return std::nullopt;
}

const std::vector<std::string>& BotSkill::Names() {
  static const std::vector<std::string> names{"careful", "careless"};
  return names;
}

BotRandom BotRandom::For(uint32_t seed, std::string_view skill) {
  // FNV-1a of the name, mixed with the seed: another skill or seed, another sequence.
  uint64_t h = 1469598103934665603ull;
  for (const char c : skill) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return BotRandom(h ^ (uint64_t{seed} * 0x9E3779B97F4A7C15ull));
}

uint64_t BotRandom::Next() {
  uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float BotRandom::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

}  // namespace app
