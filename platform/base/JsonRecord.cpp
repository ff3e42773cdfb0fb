/*
 * Converts numbers to and from their JSON form and parses text into a document. The parser sends
 * events to a builder, which keeps a stack of open containers and writes each value straight into
 * its final place in the tree. Returning false from an event stops the parse, and the caller's
 * document is replaced only once the outcome is known.
 */
#include "platform/base/JsonRecord.h"

#include <fmt/format.h>

#include <charconv>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace platform::json {

// Prints the float's shortest digits and reads them back as a double; plain widening would carry
// the float's rounding error into the output.
double FloatToJsonNumber(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return static_cast<double>(value);
  double result = 0.0;
  auto parsed = std::from_chars(buffer, end, result);
  if (parsed.ec != std::errc()) return static_cast<double>(value);
  return result;
}

Json FloatingToJson(double value) {
  if (std::isnan(value)) return Json("NaN");
  if (std::isinf(value)) return Json(value > 0 ? "Infinity" : "-Infinity");
  return Json(value);
}

// The three strings must match exactly, including case; on false, value is untouched.
bool ReadFloating(const Json& j, double& value) {
  if (j.is_number()) {
    value = j.get<double>();
    return true;
  }
  if (!j.is_string()) return false;
  const auto& text = j.get_ref<const std::string&>();
  if (text == "Infinity") {
    value = std::numeric_limits<double>::infinity();
  } else if (text == "-Infinity") {
    value = -std::numeric_limits<double>::infinity();
  } else if (text == "NaN") {
    value = std::numeric_limits<double>::quiet_NaN();
  } else {
    return false;
  }
  return true;
}

std::string JoinPath(std::string_view parent, std::string_view key) {
  std::string path;
  path.reserve(parent.size() + key.size() + 1);
  path.append(parent);
  // An empty parent is the root, so its keys get no leading dot.
  if (!parent.empty()) path.push_back('.');
  path.append(key);
  return path;
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace); }

namespace {

// Builds the document in one pass. The ordered object type finds keys by linear search, so the
// library's own builder costs time quadratic in the number of keys of one object; here each open
// object keeps a hash index of its keys instead. A repeated key keeps its first place and takes
// the last value, as the library does.
class DomBuilder {
public:
  explicit DomBuilder(Json& root) : _root(root) {}

  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool value) { return Put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
  bool number_float(Json::number_float_t value, const std::string&) { return Put(Json(value)); }
  bool string(std::string& value) { return Put(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& name) {
    Level& level = _stack.back();
    // The map's vector, appended to directly: its own insert would search every key.
    auto& items = static_cast<Json::object_t::Container&>(*level.value->get_ptr<Json::object_t*>());
    // The index stores positions, not pointers, because items may reallocate as it grows. For
    // {"a":1,"b":2,"a":3} the second "a" finds position 0, giving a=3, b=2.
    auto [it, added] = level.keys.try_emplace(name, items.size());
    if (added) items.emplace_back(std::move(name), nullptr);
    // Stays valid until this object's next key, since nested values grow only their own storage.
    _pendingValue = &items[it->second].second;
    return true;
  }
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& ex) {
    message = fmt::format("{} (byte {})", ex.what(), byte);
    return false;
  }

  std::string message;

private:
  struct Level {
    // Points into the parent container, which gains no element until this one closes, so the
    // address holds while the level is open.
    Json* value;
    std::unordered_map<std::string, std::size_t> keys;
  };

  // Where the next value goes: the root, a new array element, or the place prepared by the last
  // key.
  Json* Slot() {
    if (_stack.empty()) return &_root;
    Json& top = *_stack.back().value;
    if (top.is_array()) {
      auto& items = *top.get_ptr<Json::array_t*>();
      items.emplace_back();
      return &items.back();
    }
    return _pendingValue;
  }
  bool Put(Json&& value) {
    *Slot() = std::move(value);
    return true;
  }
  bool Open(Json&& container) {
    // Checked before pushing, so 256 open containers are accepted and the 257th is refused.
    if (_stack.size() >= kMaxJsonDepth) {
      message = fmt::format("the JSON nests deeper than {} levels", kMaxJsonDepth);
      return false;
    }
    // Must come before the push, because Slot looks at the innermost open container, which here is
    // still the parent.
    Json* slot = Slot();
    *slot = std::move(container);
    _stack.push_back(Level{slot, {}});
    return true;
  }
  bool Close() {
    // The pending pointer needs no restoring: a parent object receives a new key before its next
    // value, and an array does not use it.
    _stack.pop_back();
    return true;
  }

  Json& _root;
  std::vector<Level> _stack;
  Json* _pendingValue = nullptr;
};

}  // namespace

bool Parse(std::string_view text, Json& out, std::string* error) {
  // Built locally so a failed parse never leaves a partial tree in out.
  Json result;
  DomBuilder builder(result);
  if (Json::sax_parse(text.begin(), text.end(), &builder)) {
    out = std::move(result);
    return true;
  }
  out = Json(Json::value_t::discarded);
  if (error) *error = builder.message.empty() ? std::string("invalid JSON") : builder.message;
  return false;
}

}  // namespace platform::json
