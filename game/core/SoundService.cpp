#include "game/core/SoundService.h"

#include "game/core/ServiceDI.h"
#include "platform/audio/Audio.h"

namespace game::core {

void SoundService::Play(std::string_view sound) { platform::audio::Audio::Get().Play(sound); }

void SoundService::PlayMusic(std::string_view music) { platform::audio::Audio::Get().PlayMusic(music); }

void PlaySound(std::string_view sound) {
  // The slot itself: no bare registry is made and no reference count moves on this hot path.
  if (const auto& service = ServiceDI::Implementation<ISoundService>::ServiceInstance()) service->Play(sound);
}

}  // namespace game::core
