#pragma once

// JSON records: the one field visitor used for persisted records and settings assets.
//
// A record lists its persisted fields once, in declaration order, base fields first:
//
//   struct Speeds : Base {
//     float speed = 0.1f;
//     template <class V> void VisitFields(V& v) { Base::VisitFields(v); v("speed", speed); }
//   };
//
// Field types: bool, integers, enums (as integers), float, double, std::string, records
// (nested objects), std::vector of any of these (arrays), glm::vec2/3/4 and glm::quat
// (objects {"x","y","z"[,"w"]}) and raw nlohmann::ordered_json.
//
// Writing: keys in visit order. A float is written as the double with the float's shortest
// decimal form, so 0.1f dumps as 0.1 (not 0.10000000149011612); whole values keep a decimal
// point the way nlohmann prints them (1.0f dumps as 1.0). Integers dump as integers. Non-finite
// floats and doubles are written as the strings "Infinity", "-Infinity" and "NaN" (JSON has no
// such numbers) and read back from them.
//
// Overwriting from JSON: a present key overwrites its field, a missing key keeps it, an unknown
// key is ignored. A value of the wrong JSON type leaves its field unchanged and is listed in
// LoadResult::wrongTypeKeys by path ("parent.child", "list[2]"). Integer and enum fields take
// integral numbers that fit the type (3.0 counts as integral, 2.5 does not); float and double
// fields take any number; bool takes only true/false, string only strings. An array with an
// unreadable element leaves the whole vector unchanged; inside an array of records, each
// element starts from a default record and follows the rules above.
//
// A record may define `void OnAfterLoad()`; it is called after each overwrite of that record
// (to restore invariants such as sorted keys).

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::json {

using Json = nlohmann::ordered_json;

struct LoadResult {
  bool ok = true;  // false when a field had the wrong type or the root was not an object
  std::vector<std::string> wrongTypeKeys;
};

namespace detail {

struct FieldProbe {
  template <class F>
  void operator()(std::string_view, F&) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

}  // namespace detail

template <class T>
concept Record = requires(T& t, detail::FieldProbe& probe) { t.VisitFields(probe); };

template <class T>
concept HasAfterLoad = requires(T& t) { t.OnAfterLoad(); };

// The double whose shortest decimal form equals the float's shortest decimal form.
double FloatToJsonNumber(float value);

// "Infinity", "-Infinity" or "NaN" for a non-finite value, else a JSON number.
Json FloatingToJson(double value);
// Reads a number, or one of the strings above. False for anything else.
bool ReadFloating(const Json& j, double& value);

std::string JoinPath(std::string_view parent, std::string_view key);

template <class T>
Json ToJson(const T& value);

namespace detail {

class Writer {
public:
  explicit Writer(Json& out) : _out(out) {}
  template <class F>
  void operator()(std::string_view key, F& field) {
    _out[std::string(key)] = ToJson(field);
  }

private:
  Json& _out;
};

template <class G>
Json WriteComponents(const G& g) {
  Json out = Json::object();
  out["x"] = FloatingToJson(FloatToJsonNumber(g.x));
  if constexpr (G::length() >= 2) out["y"] = FloatingToJson(FloatToJsonNumber(g.y));
  if constexpr (G::length() >= 3) out["z"] = FloatingToJson(FloatToJsonNumber(g.z));
  if constexpr (G::length() >= 4) out["w"] = FloatingToJson(FloatToJsonNumber(g.w));
  return out;
}

// Reads one value into `target`. Returns false (target untouched) when the JSON type is wrong.
// Nested wrong types below `target` are appended to `result` under `path`.
template <class T>
bool ReadValue(T& target, const Json& j, const std::string& path, LoadResult& result);

// ReadValue that lists `path` as a wrong-typed key on failure, unless a deeper path was listed.
template <class T>
bool ReadField(T& target, const Json& j, const std::string& path, LoadResult& result) {
  const std::size_t listed = result.wrongTypeKeys.size();
  if (ReadValue(target, j, path, result)) return true;
  if (result.wrongTypeKeys.size() == listed) result.wrongTypeKeys.push_back(path);
  result.ok = false;
  return false;
}

template <class I>
bool ReadInteger(I& target, const Json& j) {
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    const auto v = j.get<std::int64_t>();
    if (!std::in_range<I>(v)) return false;
    target = static_cast<I>(v);
    return true;
  }
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (!std::in_range<I>(v)) return false;
    target = static_cast<I>(v);
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) return false;
    if (d < static_cast<double>(std::numeric_limits<I>::lowest()) ||
        d > static_cast<double>(std::numeric_limits<I>::max()))
      return false;
    const auto v = static_cast<I>(d);
    if (static_cast<double>(v) != d) return false;
    target = v;
    return true;
  }
  return false;
}

class Reader {
public:
  Reader(const Json& in, const std::string& path, LoadResult& result) : _in(in), _path(path), _result(result) {}
  template <class F>
  void operator()(std::string_view key, F& field) {
    auto it = _in.find(key);
    if (it == _in.end()) return;
    ReadField(field, *it, JoinPath(_path, key), _result);
  }

private:
  const Json& _in;
  const std::string& _path;
  LoadResult& _result;
};

template <class G>
bool ReadComponents(G& g, const Json& j, const std::string& path, LoadResult& result) {
  if (!j.is_object()) return false;
  auto component = [&](const char* key, float& value) {
    auto it = j.find(key);
    if (it == j.end()) return;
    ReadField(value, *it, JoinPath(path, key), result);
  };
  component("x", g.x);
  if constexpr (G::length() >= 2) component("y", g.y);
  if constexpr (G::length() >= 3) component("z", g.z);
  if constexpr (G::length() >= 4) component("w", g.w);
  return true;
}

template <class T>
bool ReadValue(T& target, const Json& j, const std::string& path, LoadResult& result) {
  if constexpr (std::is_same_v<T, Json>) {
    target = j;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
    target = j.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadInteger(raw, j)) return false;
    target = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(target, j);
  } else if constexpr (std::is_floating_point_v<T>) {
    double d = 0.0;
    if (!ReadFloating(j, d)) return false;
    if constexpr (std::is_same_v<T, float>) {
      if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    }
    target = static_cast<T>(d);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return false;
    target = j.get<std::string>();
    return true;
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                       std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>) {
    return ReadComponents(target, j, path, result);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return false;
    using Element = typename T::value_type;
    T items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      Element element{};
      const std::string elementPath = fmt::format("{}[{}]", path, i);
      if (!ReadField(element, j[i], elementPath, result)) return false;
      items.push_back(std::move(element));
    }
    target = std::move(items);
    return true;
  } else if constexpr (Record<T>) {
    if (!j.is_object()) return false;
    Reader reader(j, path, result);
    target.VisitFields(reader);
    if constexpr (HasAfterLoad<T>) target.OnAfterLoad();
    return true;
  } else {
    static_assert(sizeof(T) == 0, "unsupported JSON record field type");
  }
}

}  // namespace detail

template <class T>
Json ToJson(const T& value) {
  if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatingToJson(FloatToJsonNumber(value));
  } else if constexpr (std::is_same_v<T, double>) {
    return FloatingToJson(value);
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                       std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>) {
    return detail::WriteComponents(value);
  } else if constexpr (detail::IsVector<T>::value) {
    Json out = Json::array();
    for (const auto& element : value) out.push_back(ToJson(static_cast<const typename T::value_type&>(element)));
    return out;
  } else if constexpr (Record<T>) {
    Json out = Json::object();
    detail::Writer writer(out);
    // Visiting only reads the fields; VisitFields is written once for reading and writing.
    const_cast<T&>(value).VisitFields(writer);
    return out;
  } else {
    static_assert(sizeof(T) == 0, "unsupported JSON record field type");
  }
}

// One line, no whitespace; invalid UTF-8 in strings is replaced rather than thrown.
std::string Dump(const Json& json);

template <class T>
std::string Dump(const T& value) {
  return Dump(ToJson(value));
}

template <Record T>
LoadResult Overwrite(T& target, const Json& json) {
  LoadResult result;
  if (!json.is_object()) {
    result.ok = false;
    return result;
  }
  const std::string root;
  detail::Reader reader(json, root, result);
  target.VisitFields(reader);
  if constexpr (HasAfterLoad<T>) target.OnAfterLoad();
  return result;
}

// Objects and arrays may nest this deep; deeper documents are refused by Parse.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Parses without throwing, in time linear in the text. On failure `out` is left discarded and
// `error` (if given) says why: the parser's message with the byte offset, or the nesting limit.
bool Parse(std::string_view text, Json& out, std::string* error);

// Copies the persisted fields of `from` into `to` through their JSON form.
template <Record T>
void Copy(const T& from, T& to) {
  Overwrite(to, ToJson(from));
}

}  // namespace platform::json
