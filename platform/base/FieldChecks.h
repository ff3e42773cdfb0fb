#pragma once

// Range checks for designer records, run where a settings asset is loaded (SettingsAssets.h).
// A record lists its checked fields once:
//
//   template <class C> void CheckFields(C& c) {
//     c("bulletSpeed", bulletSpeed, 0.01f, 1000.f);         // a value: NaN, infinities and
//                                                          // values outside go back to the default
//     c.Count("bulletInPoolCount", bulletInPoolCount, 1, 1000);  // a count: outside refuses the asset
//     c.Each("rateTimeLevels", rateTimeLevels, 0.01f, 60.f);    // a list of values: one bad element
//                                                          // brings back the default list
//     c.Size("wavePlans", wavePlans, 1, 64);                // a list length: outside refuses the asset
//     c.Record("normal", normal);                           // a nested record with its own checks
//     c.Records("enemyTypePerWave", enemyTypePerWave, 0, 64);  // a list of them, length bounded
//     c.NotEmpty("damageValueLevels", damageValueLevels);   // an empty list takes the default list
//     c.FileName("fileName", fileName);                      // a plain file name, else the default
//     c.Require("enemyPerWave", AnyZombie(), "has no zombie in any wave");  // false refuses the asset
//   }
//
// Each value out of range is named in one warning and replaced by the field's default (the value
// the built-in defaults have, see DefaultsOf). A count or a length out of range is named in one
// error, and the whole asset is replaced by the built-in defaults: beyond the documented maxima the
// game would exhaust memory or never finish a level.

#include <fmt/format.h>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::json {

class FieldChecks;

template <class T>
concept HasFieldChecks = requires(T& t, FieldChecks& c) { t.CheckFields(c); };

// The built-in defaults of a record: its static Fallback() when it has one (a record whose
// default-constructed form is not usable on its own), else a default-constructed record.
template <class T>
T DefaultsOf() {
  if constexpr (requires { { T::Fallback() } -> std::convertible_to<T>; }) return T::Fallback();
  else return T{};
}

class FieldChecks {
public:
  // Checks `record` against a default-constructed one. False when the asset is refused (then
  // `refusal` says why); the warnings for replaced values are in `warnings`.
  template <class T>
  static bool Run(T& record, std::vector<std::string>& warnings, std::string& refusal) {
    FieldChecks collect(Mode::Collect, "");
    T defaults = DefaultsOf<T>();
    defaults.CheckFields(collect);
    FieldChecks apply(Mode::Apply, "");
    apply._defaults = std::move(collect._defaults);
    record.CheckFields(apply);
    warnings.insert(warnings.end(), apply._warnings.begin(), apply._warnings.end());
    refusal = apply._refusal;
    return refusal.empty();
  }

  template <class N>
    requires std::integral<N> || std::floating_point<N>
  void operator()(std::string_view key, N& value, N lowest, N highest) {
    if (_mode == Mode::Collect) {
      _defaults.emplace_back(static_cast<double>(value));
      return;
    }
    const double fallback = std::get<double>(_defaults.at(_next++));
    if (InRange(value, lowest, highest)) return;
    _warnings.push_back(Path(key) + " " + Text(value) + " is out of range [" + Text(lowest) + ", " + Text(highest) +
                        "]; using the default " + Text(static_cast<N>(fallback)));
    value = static_cast<N>(fallback);
  }

  template <class N>
  void Count(std::string_view key, const N& value, N lowest, N highest) {
    if (_mode == Mode::Collect || InRange(value, lowest, highest)) return;
    Refuse(Path(key) + " " + Text(value) + " is outside [" + Text(lowest) + ", " + Text(highest) + "]");
  }

  template <class E>
  void Size(std::string_view key, const std::vector<E>& list, std::size_t lowest, std::size_t highest) {
    if (_mode == Mode::Collect || (list.size() >= lowest && list.size() <= highest)) return;
    Refuse(fmt::format("{} has {} entries, outside [{}, {}]", Path(key), list.size(), lowest, highest));
  }

  template <class N>
  void Each(std::string_view key, std::vector<N>& list, N lowest, N highest) {
    if (_mode == Mode::Collect) {
      _defaults.emplace_back(std::vector<double>(list.begin(), list.end()));
      return;
    }
    const auto& fallback = std::get<std::vector<double>>(_defaults.at(_next++));
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (InRange(list[i], lowest, highest)) continue;
      _warnings.push_back(fmt::format("{}[{}] {} is out of range [{}, {}]; using the default list", Path(key), i,
                                      Text(list[i]), Text(lowest), Text(highest)));
      list.assign(fallback.begin(), fallback.end());
      return;
    }
  }

  template <class E>
  void NotEmpty(std::string_view key, std::vector<E>& list) {
    if (_mode == Mode::Collect) {
      _defaults.emplace_back(std::vector<double>(list.begin(), list.end()));
      return;
    }
    const auto& fallback = std::get<std::vector<double>>(_defaults.at(_next++));
    if (!list.empty()) return;
    _warnings.push_back(fmt::format("{} is empty; using the default list of {} entries", Path(key), fallback.size()));
    list.assign(fallback.begin(), fallback.end());
  }

  // A file name of its own: not empty, no folder separator, not "." or "..".
  void FileName(std::string_view key, std::string& value) {
    if (_mode == Mode::Collect) {
      _defaults.emplace_back(value);
      return;
    }
    const std::string& fallback = std::get<std::string>(_defaults.at(_next++));
    if (!value.empty() && value != "." && value != ".." && value.find_first_of("/\\") == std::string::npos &&
        value.find('\0') == std::string::npos)
      return;
    _warnings.push_back(Path(key) + (value.empty() ? std::string(" is empty") : " \"" + value + "\" is not a file name") +
                        "; using the default \"" + fallback + "\"");
    value = fallback;
  }

  void Require(std::string_view key, bool ok, std::string_view why) {
    if (_mode == Mode::Collect || ok) return;
    Refuse(Path(key) + " " + std::string(why));
  }

  template <class R>
  void Record(std::string_view key, R& record) {
    FieldChecks nested(_mode, Path(key));
    nested._defaults = std::move(_defaults);
    nested._next = _next;
    record.CheckFields(nested);
    _defaults = std::move(nested._defaults);
    _next = nested._next;
    Merge(nested);
  }

  template <class R>
  void Records(std::string_view key, std::vector<R>& list, std::size_t lowest, std::size_t highest) {
    Size(key, list, lowest, highest);
    if (_mode == Mode::Collect) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
      FieldChecks collect(Mode::Collect, "");
      R defaults = DefaultsOf<R>();
      defaults.CheckFields(collect);
      FieldChecks apply(Mode::Apply, fmt::format("{}[{}]", Path(key), i));
      apply._defaults = std::move(collect._defaults);
      list[i].CheckFields(apply);
      Merge(apply);
    }
  }

private:
  enum class Mode { Collect, Apply };
  FieldChecks(Mode mode, std::string path) : _mode(mode), _path(std::move(path)) {}

  template <class N>
  static bool InRange(N value, N lowest, N highest) {
    if constexpr (std::floating_point<N>) {
      if (!std::isfinite(value)) return false;
    }
    return value >= lowest && value <= highest;
  }
  template <class N>
  static std::string Text(N value) {
    if constexpr (std::floating_point<N>) {
      if (std::isnan(value)) return "NaN";
      if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
      std::string text = fmt::format("{:f}", value);
      while (text.size() > 1 && text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
      return text;
    } else {
      return fmt::format("{}", +value);
    }
  }
  std::string Path(std::string_view key) const { return _path.empty() ? std::string(key) : _path + "." + std::string(key); }
  void Refuse(std::string why) {
    if (_refusal.empty()) _refusal = std::move(why);
  }
  void Merge(const FieldChecks& nested) {
    _warnings.insert(_warnings.end(), nested._warnings.begin(), nested._warnings.end());
    if (_refusal.empty()) _refusal = nested._refusal;
  }

  Mode _mode;
  std::string _path;
  std::vector<std::variant<double, std::vector<double>, std::string>> _defaults;
  std::size_t _next = 0;
  std::vector<std::string> _warnings;
  std::string _refusal;
};

}  // namespace platform::json
