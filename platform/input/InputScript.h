#pragma once
// Scripted input: one event per line, `<time> <verb> [args] [finger]`.
//   <t> down <x> <y>     finger down at screen pixel (x, y), origin bottom left
//   <t> move <x> <y>
//   <t> up
//   <t> tap <x> <y>      down at t, up one frame later
//   downw / movew / tapw take world x and z instead: the point (x, 0, z) on the ground plane,
//   projected through the main camera when the event fires.
//   <t> key <name>       a key pressed at t and let go one frame later (F1 .. F4, Escape,
//                        Space, Return)
// The finger id is an optional last token (default 0). `#` starts a comment; blank lines are
// fine. Times are seconds from 0 to one day and may not go backwards. Load reads only a regular
// file of at most 4 MiB; an error quotes at most a short excerpt of the bad line.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/input/Input.h"

namespace platform {

enum class ScriptVerb { Down, Move, Up, Tap, Key };

struct ScriptedInput {
  double time = 0;
  ScriptVerb verb = ScriptVerb::Down;
  Vec2 point{0, 0};       // screen pixels, or world (x, z) when onGround
  bool onGround = false;  // one of the `w` verbs
  int fingerId = 0;
  KeyCode key = KeyCode::None;  // Key
  int line = 0;           // 1-based line of the script
};

class InputScript {
public:
  // The parsed script, or nothing with the first bad line described in `error` (and logged).
  static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error = nullptr);

  const std::vector<ScriptedInput>& Events() const { return _events; }
  bool Empty() const { return _events.empty(); }
  // Time of the last event; 0 for an empty script.
  double Duration() const { return _events.empty() ? 0 : _events.back().time; }

private:
  std::vector<ScriptedInput> _events;
};

}  // namespace platform
