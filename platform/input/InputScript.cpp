#include "platform/input/InputScript.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

// One verb as written in a script. Two names can share a ScriptVerb and differ in onGround, which
// says that the coordinates are x and z instead of x and y.
struct VerbName {
  std::string_view name;
  ScriptVerb verb;
  bool onGround;
};

// The message for an unknown verb in Parse lists these names by hand, so a change here needs one
// there as well. The same holds for the key table below.
constexpr VerbName kVerbs[] = {
    {"down", ScriptVerb::Down, false}, {"move", ScriptVerb::Move, false}, {"up", ScriptVerb::Up, false},
    {"tap", ScriptVerb::Tap, false},   {"downw", ScriptVerb::Down, true}, {"movew", ScriptVerb::Move, true},
    {"tapw", ScriptVerb::Tap, true},   {"key", ScriptVerb::Key, false},
};

struct KeyName {
  std::string_view name;
  KeyCode key;
};

constexpr KeyName kKeys[] = {{"F1", KeyCode::F1},         {"F2", KeyCode::F2},       {"F3", KeyCode::F3},
                             {"F4", KeyCode::F4},         {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space},
                             {"Return", KeyCode::Return}};

// The longest valid line has five tokens: time, verb, two coordinates and a finger. The sixth slot
// lets a line with one value too many reach the message that shows the verb's usage.
constexpr size_t kMaxTokens = 6;
// The longest script file read, and the latest time an event may have (one day).
constexpr size_t kMaxScriptBytes = size_t{4} << 20;
constexpr double kMaxEventTime = 24 * 60 * 60;
// Coordinates beyond this (pixels or world units) are refused: they would not fit a float.
constexpr double kMaxCoordinate = 1e6;
// Error messages quote at most this many bytes of a line or a token.
constexpr size_t kMaxQuoted = 60;

// The length of the well-formed UTF-8 sequence at the start of `s` (overlong forms, surrogates
// and code points past U+10FFFF are not), or 0.
size_t Utf8SequenceLength(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// `text` as it may be shown on a terminal: at most kMaxQuoted bytes of quoted text ("..." added when
// the rest is cut; an escape counts as the bytes it prints), with control bytes (NUL and the C1 controls among them), backslashes and bytes that are not UTF-8
// written as escapes (\0, \t, \\, \xNN), so a script can never send raw bytes to the terminal.
std::string Excerpt(std::string_view text) {
  std::string out;
  size_t i = 0;
  for (; i < text.size() && out.size() < kMaxQuoted;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) length = 0;  // C1 controls
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    if (c == '\\') out += "\\\\";
    else if (c == '\0') out += "\\0";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (length == 1 && c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
    else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
    ++i;
  }
  if (i < text.size()) out += "...";
  return out;
}

// Carriage returns are trimmed too, so files with Windows line ends parse the same. A blank string
// gives an empty view.
std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Splits on spaces and tabs; false when there are more than kMaxTokens tokens.
bool Split(std::string_view s, std::string_view (&tokens)[kMaxTokens], size_t& count) {
  // The tokens are views into the given text and are valid as long as it is.
  count = 0;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    // Tested before storing, so a seventh token fails without writing past the array.
    if (count == kMaxTokens) return false;
    tokens[count++] = s.substr(start, i - start);
  }
  return true;
}

bool ParseNumber(std::string_view token, double& out) {
  const char* begin = token.data();
  const char* end = begin + token.size();
  // from_chars does not accept a leading plus, so it is skipped here.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  // The whole token must be used, which refuses "1.5s". from_chars also reads "inf" and "nan",
  // hence the test for a finite value.
  return ec == std::errc{} && ptr == end && std::isfinite(out);
}

bool ParseFinger(std::string_view token, int& out) {
  auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  // Refuses fractions, trailing text, values too large for an int and negative ids. A leading plus
  // is refused as well.
  return ec == std::errc{} && ptr == token.data() + token.size() && out >= 0;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  InputScript script;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view raw = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNumber;

    std::string_view line = raw;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;

    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
      std::string message =
          fmt::format("Input script line {} \"{}\": {}", lineNumber, Excerpt(Trim(raw)), why);
      Log::Error(message);
      if (error) *error = std::move(message);
      return std::nullopt;
    };

    std::string_view tokens[kMaxTokens];
    size_t count = 0;
    if (!Split(line, tokens, count)) return fail("too many values");
    if (count < 2) return fail("expected <time> <verb>");

    ScriptedInput event;
    event.line = lineNumber;
    if (!ParseNumber(tokens[0], event.time) || event.time < 0)
      return fail("the time \"" + Excerpt(tokens[0]) + "\" is not a number of seconds");
    if (event.time > kMaxEventTime)
      return fail(fmt::format("the time {} is later than {} s", Excerpt(tokens[0]), static_cast<int>(kMaxEventTime)));
    if (!script._events.empty() && event.time < script._events.back().time)
      return fail(fmt::format("the time goes backwards (the line before is at {:f} s)", script._events.back().time));

    const VerbName* verb = nullptr;
    for (const VerbName& v : kVerbs)
      if (v.name == tokens[1]) verb = &v;
    if (!verb)
      return fail("unknown verb \"" + Excerpt(tokens[1]) + "\" (expected down, move, up, tap, downw, movew, tapw, key)");
    event.verb = verb->verb;
    event.onGround = verb->onGround;

    if (event.verb == ScriptVerb::Key) {
      if (count != 3) return fail("expected key <name>");
      for (const KeyName& k : kKeys)
        if (k.name == tokens[2]) event.key = k.key;
      if (event.key == KeyCode::None)
        return fail("unknown key \"" + Excerpt(tokens[2]) + "\" (expected F1, F2, F3, F4, Escape, Space, Return)");
      script._events.push_back(event);
      continue;
    }

    const size_t coordinates = event.verb == ScriptVerb::Up ? 0 : 2;
    const size_t args = count - 2;
    if (args < coordinates || args > coordinates + 1) {
      std::string usage = std::string(verb->name) + (coordinates ? (verb->onGround ? " <x> <z>" : " <x> <y>") : "");
      return fail("expected " + usage + " [finger]");
    }
    if (coordinates == 2) {
      double x = 0, y = 0;
      if (!ParseNumber(tokens[2], x)) return fail("\"" + Excerpt(tokens[2]) + "\" is not a number");
      if (!ParseNumber(tokens[3], y)) return fail("\"" + Excerpt(tokens[3]) + "\" is not a number");
      if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate)
        return fail(fmt::format("a coordinate is beyond {}", static_cast<int>(kMaxCoordinate)));
      event.point = {static_cast<float>(x), static_cast<float>(y)};
    }
    if (args == coordinates + 1 && !ParseFinger(tokens[count - 1], event.fingerId))
      return fail("the finger id \"" + Excerpt(tokens[count - 1]) + "\" is not a whole number >= 0");

    script._events.push_back(event);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error) {
  std::string content, why;
  // The size limit is passed to the read, so an oversized file is refused here with the reason in
  // the message, before any parsing.
  if (!ReadFile(file, content, &why, kMaxScriptBytes)) {
    std::string message = "Input script " + file.string() + " could not be read: " + why;
    Log::Error(message);
    if (error) *error = std::move(message);
    return std::nullopt;
  }
  return Parse(content, error);
}

}  // namespace platform
