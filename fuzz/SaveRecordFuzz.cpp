// The player record loaded from a file of any bytes: parse, overwrite, clamping, the set-aside of
// an unusable file, then a save and a reload of what was written.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "game/core/PlayerSave.h"
#include "platform/base/FileLayer.h"

namespace {
// The real file calls without waiting for the disk: the fuzzer tests the logic, not the device.
struct NoSync : platform::FileLayer {
  int Fsync(int) override { return 0; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NoSync noSync;
  platform::FileLayer::Install(&noSync);
  const std::filesystem::path folder = fuzz::Folder() / "data";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "PlayerSave.save", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
  const framework::save::FileConfiguration designer(framework::save::DirectoryMode::RelativeToPersistentDataPath, "",
                                                    "PlayerSave", "save");
  auto record = game::core::PlayerSave::Create();
  record->saveConfig = designer;
  record->Load();
  record->CountSession();
  record->AdvanceLevel();
  record->AddMoney(record->Money);
  record->GetCurrentLevel(true);
  if (!record->Save()) __builtin_trap();  // the designer location is always writable here
  auto reread = game::core::PlayerSave::Create();
  reread->saveConfig = designer;
  if (!reread->Load()) __builtin_trap();  // what was just written must load
  if (reread->Money != record->Money || reread->LevelToLoad != record->LevelToLoad) __builtin_trap();
  return 0;
}
