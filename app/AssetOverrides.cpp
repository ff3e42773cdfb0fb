/*
 * Parses the --set texts, tries them out and applies them to JSON designer data.
 * AssetOverride::Parse splits a text into file, field path and value or factor; ApplyAt walks a
 * document along that path; Apply does this for the overrides of one file. Check parses the texts,
 * then applies each override to its own fresh copy of the file, so one that fits nothing is
 * reported early. The copies are dropped and the parsed list is returned.
 */
#include "app/AssetOverrides.h"

#include <fmt/format.h>

#include <cmath>
#include <system_error>

#include "platform/base/Storage.h"

namespace app {

namespace json = platform::json;

namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsResourceName(const std::string& name) {
  // A leading slash matters most: joining a root with an absolute path drops the root. "a/b"
  // passes, "a//b" does not.
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  bool lastSlash = false;
  for (const char c : name) {
    if (c == '/') {
      if (lastSlash) return false;
      lastSlash = true;
      continue;
    }
    if (!IsNameChar(c)) return false;
    lastSlash = false;
  }
  return true;  // dots never reach here, so ".." cannot either
}

bool SameKind(const json::Json& a, const json::Json& b) {
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

// Applies `o` at `node` from segment `at`; counts the fields changed; false on a kind mismatch.
bool ApplyAt(const AssetOverride& o, size_t at, json::Json& node, int& changed, std::string& error) {
  if (at == o.path.size()) {
    if (o.multiply) {
      if (!node.is_number()) {
        error = "multiplies a field that is not a number";
        return false;
      }
      const double product = node.get<double>() * o.value.get<double>();
      // The bound also keeps llround below within int64_t.
      if (!std::isfinite(product) || std::abs(product) > 1e12) {
        error = "gives a number out of range";
        return false;
      }
      // An integer field stays an integer, with halves rounded away from zero: 5 times 0.5 is 2.5
      // and is stored as 3.
      if (node.is_number_integer()) node = static_cast<int64_t>(std::llround(product));
      else node = product;
    } else {
      if (!SameKind(node, o.value)) {
        error = "gives a " + std::string(o.value.type_name()) + " to a field that holds a " + node.type_name();
        return false;
      }
      node = o.value;
    }
    // Counts a field even when its new value equals the old one, so a count of 0 means that the
    // path matched nothing.
    ++changed;
    return true;
  }
  const std::string& key = o.path[at];
  // The star branches into the children: on [{"hp":10},{"hp":20}] the path *.hp counts two
  // changes. On a plain value it matches nothing.
  if (key == "*") {
    if (node.is_object()) {
      for (auto& [name, child] : node.items()) {
        (void)name;
        if (!ApplyAt(o, at + 1, child, changed, error)) return false;
      }
    } else if (node.is_array()) {
      for (json::Json& child : node)
        if (!ApplyAt(o, at + 1, child, changed, error)) return false;
    }
    return true;
  }
  if (node.is_object()) {
    // find does not create the key. A missing one is no error here; Check refuses a total of 0.
    auto found = node.find(key);
    if (found != node.end()) return ApplyAt(o, at + 1, *found, changed, error);
    return true;
  }
  // Digits alone and at most six of them, so stoul cannot throw.
  if (node.is_array() && !key.empty() && key.size() <= 6 &&
      key.find_first_not_of("0123456789") == std::string::npos) {
    const size_t index = std::stoul(key);
    if (index < node.size()) return ApplyAt(o, at + 1, node[index], changed, error);
  }
  return true;
}

}  // namespace

// On failure `error` is a phrase without a subject, which Check puts after "--set TEXT".
// "units.0.hp*=1.5" gives the file units, the path 0, hp and the factor 1.5.
std::optional<AssetOverride> AssetOverride::Parse(const std::string& text, std::string& error) {
  if (text.size() > AssetOverrides::kMaxTextLength) {
    error = fmt::format("is longer than {} characters", AssetOverrides::kMaxTextLength);
    return std::nullopt;
  }
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    error = "is not FILE.field=value";
    return std::nullopt;
  }
  AssetOverride o;
  size_t lhsEnd = equals;
  // A star next to '=' belongs to the operator: "units.**=2" has the path * and multiplies each
  // child by 2.
  if (text[equals - 1] == '*') {
    o.multiply = true;
    --lhsEnd;
  }
  const std::string lhs = text.substr(0, lhsEnd);
  const std::string rhs = text.substr(equals + 1);
  const size_t dot = lhs.find('.');
  if (dot == std::string::npos) {
    error = "names no field (FILE.field=value)";
    return std::nullopt;
  }
  o.file = lhs.substr(0, dot);
  if (!IsResourceName(o.file)) {
    error = "names a file that is not a plain name inside the assets folder";
    return std::nullopt;
  }
  size_t start = dot + 1;
  while (true) {
    const size_t next = lhs.find('.', start);
    std::string segment = lhs.substr(start, next == std::string::npos ? std::string::npos : next - start);
    if (segment.empty()) {
      error = "has an empty field name";
      return std::nullopt;
    }
    o.path.push_back(std::move(segment));
    if (next == std::string::npos) break;
    start = next + 1;
  }
  json::Json value;
  std::string parseError;
  // Text that is not JSON becomes a string, so a bare word needs no quotes, while 5 is a number.
  if (!json::Parse(rhs, value, &parseError)) value = rhs;
  if (o.multiply && (!value.is_number() || !std::isfinite(value.get<double>()))) {
    error = "multiplies by something that is not a finite number";
    return std::nullopt;
  }
  o.value = std::move(value);
  return o;
}

// Gives one entry per override, in the same order: the number of fields changed, 0 for another
// file or no match, -1 on failure. Overrides work on the same data in turn, so setting 10 and then
// multiplying by 2 gives 20.
std::vector<int> AssetOverrides::Apply(const std::vector<AssetOverride>& overrides, const std::string& file,
                                       json::Json& data, std::string* error) {
  std::vector<int> changed(overrides.size(), 0);
  for (size_t i = 0; i < overrides.size(); ++i) {
    if (overrides[i].file != file) continue;
    std::string message;
    int count = 0;
    if (!ApplyAt(overrides[i], 0, data, count, message)) {
      if (error && error->empty()) *error = message;
      changed[i] = -1;
      continue;
    }
    changed[i] = count;
  }
  return changed;
}

std::optional<std::vector<AssetOverride>> AssetOverrides::Check(const std::vector<std::string>& texts,
                                                                const std::filesystem::path& root,
                                                                std::string& error) {
  if (texts.size() > kMaxOverrides) {
    error = fmt::format("more than {} --set overrides", kMaxOverrides);
    return std::nullopt;
  }
  std::vector<AssetOverride> overrides;
  for (const std::string& text : texts) {
    std::string why;
    auto o = AssetOverride::Parse(text, why);
    if (!o) {
      error = "--set " + text + " " + why;
      return std::nullopt;
    }
    overrides.push_back(std::move(*o));
  }
  for (size_t i = 0; i < overrides.size(); ++i) {
    const std::filesystem::path path = root / (overrides[i].file + ".json");
    std::string text, why;
    // Read anew for each override, which is therefore tested on the stored file and not on the
    // result of those before it.
    json::Json data;
    if (!platform::Storage::Current().Read(path, text, &why, kMaxFileBytes) || text.empty() ||
        !json::Parse(text, data, &why) || !data.is_object()) {
      error = "--set " + texts[i] + ": no designer data file " + path.string();
      return std::nullopt;
    }
    std::string message;
    const std::vector<AssetOverride> one{overrides[i]};
    const int changed = Apply(one, overrides[i].file, data, &message).front();
    if (changed < 0) {
      error = "--set " + texts[i] + " " + message;
      return std::nullopt;
    }
    if (changed == 0) {
      error = "--set " + texts[i] + ": " + overrides[i].file + ".json has no such field";
      return std::nullopt;
    }
  }
  return overrides;
}

}  // namespace app
