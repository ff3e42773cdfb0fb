/*
 * Checks save file names, makes random ids, keeps saved texts by element id and runs callbacks
 * that wait for an element's initialisation.
 */
#include "framework/app/Datastore.h"

#include <cstdio>

#include "platform/base/Random.h"

namespace framework::app {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string NewGuid() {
  uint32_t words[4];
  for (uint32_t& w : words) w = platform::Random::NextUInt();
  words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;  // version 4
  words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;  // variant 1
  char text[37];
  // The middle words are split into halves: 0x1234ABCD as the second word becomes 0x12344BCD above
  // and prints as "1234-4bcd". The 36 characters and the terminator fill the buffer exactly.
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16, words[1] & 0xFFFFu,
                words[2] >> 16, words[2] & 0xFFFFu, words[3]);
  return text;
}

std::string StoreSave::GetData(std::string_view guid) const {
  for (const Data& data : datas)
    if (data.guid == guid) return data.value;
  return {};
}

void StoreSave::SetData(std::string_view guid, std::string data) {
  for (Data& entry : datas) {
    if (entry.guid != guid) continue;
    entry.value = std::move(data);
    return;
  }
  datas.push_back({std::string(guid), std::move(data)});
}

void Element::Initialize() {
  initialized = true;
  // The list is moved out before the loop. A callback that registers another one finds the flag
  // already set, so the new one runs at once.
  std::vector<std::function<void()>> pending = std::move(OnInitialize);
  OnInitialize.clear();
  for (auto& callback : pending)
    if (callback) callback();
}

void Element::AfterInitialization(std::function<void()> callback) {
  if (!callback) return;
  if (initialized) callback();
  else OnInitialize.push_back(std::move(callback));
}

}  // namespace framework::app
