#pragma once

#include <string_view>

#include "game/core/IService.h"

namespace game::core {

// Sound effects by name (the names of the designer data "Sounds") and the music loop.
class ISoundService : public IService {
public:
  virtual void Play(std::string_view sound) = 0;
  virtual void PlayMusic(std::string_view music) = 0;
};

// Plays `sound` through the registered sound service; nothing before ServiceInitHandler has run.
void PlaySound(std::string_view sound);

}  // namespace game::core
