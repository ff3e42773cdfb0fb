#pragma once

#include "game/core/ISoundService.h"

namespace game::core {

// Plays on the current engine's audio (platform/audio), whose mixer caps the voices, spaces out
// repeats and follows the player's sound settings.
class SoundService final : public ISoundService {
public:
  void Play(std::string_view sound) override;
  void PlayMusic(std::string_view music) override;
};

}  // namespace game::core
