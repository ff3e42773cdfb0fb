#pragma once
// How the publisher bridges reach the game's player record without depending on the game: the
// game links its level counter (0-based, the level being played is counter + 1) and a way to
// stamp the record's last-played date and save it. Unlinked, the counter reads 0 and saving
// does nothing (a warning says so once per link state).

#include <cstdint>
#include <functional>

namespace framework::publisher {

class PlayerRecordLink {
public:
  using LevelSource = std::function<int32_t()>;
  using Saver = std::function<void()>;

  static void Link(LevelSource levelToLoad, Saver saveWithLastTimePlayed);
  static bool IsLinked();
  static int32_t LevelToLoad();
  static void SaveWithLastTimePlayed();
};

}  // namespace framework::publisher
