#include "platform/base/JsonRecord.h"

#include <charconv>
#include <system_error>

namespace platform::json {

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
  if (!parent.empty()) path.push_back('.');
  path.append(key);
  return path;
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace); }

namespace {

// Collects the parser's message on the error path only; the DOM comes from the normal parse.
struct ErrorCollector {
  std::string message;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(std::string&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    message = ex.what();
    return false;
  }
};

}  // namespace

bool Parse(std::string_view text, Json& out, std::string* error) {
  out = Json::parse(text.begin(), text.end(), nullptr, false);
  if (!out.is_discarded()) return true;
  if (error) {
    ErrorCollector collector;
    Json::sax_parse(text.begin(), text.end(), &collector);
    *error = collector.message.empty() ? std::string("invalid JSON") : collector.message;
  }
  return false;
}

}  // namespace platform::json
