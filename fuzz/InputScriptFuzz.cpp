// Input scripts of any bytes: a parse never throws, and every event it accepts is in order,
// finite and within the time limit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder();
  std::string error;
  auto script = platform::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!script) {
    if (error.size() > 400) __builtin_trap();  // messages quote an excerpt only
    return 0;
  }
  double last = 0;
  for (const auto& event : script->Events()) {
    if (!std::isfinite(event.time) || event.time < last || event.time > 86400) __builtin_trap();
    if (!std::isfinite(event.point.x) || !std::isfinite(event.point.y) || event.fingerId < 0) __builtin_trap();
    last = event.time;
  }
  return 0;
}
