// The framework's own files loaded from any bytes: the first byte picks the file (0 vault.save,
// 1 a datastore's file, 2 preferences.json), the rest is its content. Each is loaded, used,
// saved and loaded again: nothing may crash, a vault amount is always a finite number of at
// least 0, and what was saved must load back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/app/Datastore.h"
#include "framework/vault/Vault.h"
#include "platform/base/FileLayer.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Preferences.h"

namespace {

// The real file calls without waiting for the disk: the fuzzer tests the logic, not the device.
struct NoSync : platform::FileLayer {
  int Fsync(int) override { return 0; }
};

struct DoorState {
  bool open = false;
  int32_t visits = 0;
  float angle = 0;
  std::string label;
  std::vector<int32_t> keys;
  template <class V>
  void VisitFields(V& v) {
    v("open", open);
    v("visits", visits);
    v("angle", angle);
    v("label", label);
    v("keys", keys);
  }
};

struct Door : framework::app::ElementSaveable<DoorState> {
  DoorState state;
  void FromElementSave(const DoorState& s) override { state = s; }
  DoorState ToElementSave() const override { return state; }
};

framework::app::StoreSaveable<Door> Doors() {
  framework::app::StoreSaveable<Door> store;
  store.saveName = "doors";
  for (const char* id : {"door-a", "door-b"}) {
    auto door = std::make_shared<Door>();
    door->guid = id;
    store.elements.push_back(door);
  }
  return store;
}

std::string Dump(const framework::app::StoreSaveable<Door>& store) {
  std::string text = platform::json::Dump(*store.Record());
  for (const auto& door : store.elements) text += platform::json::Dump(door->state);
  return text;
}

void Vault() {
  auto data = framework::vault::VaultSaveData::Create(framework::vault::Vault::SaveName);
  data->Load();
  for (const auto& account : data->accounts)
    for (float amount : account->currencies)
      if (!std::isfinite(amount) || amount < 0) __builtin_trap();
  if (!data->Save()) __builtin_trap();
  auto reread = framework::vault::VaultSaveData::Create(framework::vault::Vault::SaveName);
  if (!reread->Load() || reread->accounts.size() != data->accounts.size()) __builtin_trap();
  for (size_t i = 0; i < data->accounts.size(); ++i)
    if (reread->accounts[i]->id != data->accounts[i]->id ||
        reread->accounts[i]->currencies != data->accounts[i]->currencies)
      __builtin_trap();
}

void Datastore() {
  auto store = Doors();
  store.Initialize();
  store.elements[0]->state.visits += 1;
  if (!store.Save()) __builtin_trap();  // "doors" is a usable name and the folder is writable
  auto reread = Doors();
  reread.Initialize();
  if (Dump(reread) != Dump(store)) __builtin_trap();
}

void Preferences() {
  platform::Preferences::Reset();
  const int before = platform::Preferences::GetInt("Ambrel_damage", -7);
  const std::string text = platform::Preferences::GetString("name", "none");
  platform::Preferences::GetFloat("volume", 0.5f);
  platform::Preferences::SetInt("fuzz", 1);
  platform::Preferences::Reset();
  if (platform::Preferences::GetInt("fuzz") != 1) __builtin_trap();
  if (platform::Preferences::GetInt("Ambrel_damage", -7) != before) __builtin_trap();
  if (platform::Preferences::GetString("name", "none") != text) __builtin_trap();
  platform::Preferences::Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NoSync noSync;
  platform::FileLayer::Install(&noSync);
  if (size == 0) return 0;
  const std::filesystem::path folder = fuzz::Folder() / "data";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const int file = data[0] % 3;
  const char* names[] = {"vault.save", "doors.save", "preferences.json"};
  std::ofstream(folder / names[file], std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  switch (file) {
    case 0: Vault(); break;
    case 1: Datastore(); break;
    default: Preferences(); break;
  }
  return 0;
}
