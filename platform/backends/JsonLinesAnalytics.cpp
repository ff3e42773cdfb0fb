/*
 * Turns each analytics event into one JSON object and appends it to a file as a line. Both event
 * methods take the same path: fill the fields, add the time, dump to text, then Append, which
 * opens and closes the file on every call. Append reports a failure only to the log.
 */
#include "platform/backends/JsonLinesAnalytics.h"

#include <fstream>
#include <string>

#include "platform/base/DataDirectory.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {

void AddTime(json::Json& line) {
  if (Engine* engine = Engine::Current()) line["time"] = json::FloatToJsonNumber(static_cast<float>(engine->time().unscaledTime));
}

// Indent -1 keeps the record on one line, as the file format needs; invalid UTF-8 is written as
// the replacement character.
std::string Dump(const json::Json& line) {
  // Names come from game code and designer data: never let a bad byte throw.
  return line.dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

}  // namespace

std::filesystem::path JsonLinesAnalytics::FilePath() { return DataDirectory::Get() / FileName; }

void JsonLinesAnalytics::DesignEvent(std::string_view eventName, std::optional<float> value) {
  json::Json line = json::Json::object();
  line["type"] = "design";
  line["name"] = std::string(eventName);
  if (value) line["value"] = json::FloatingToJson(json::FloatToJsonNumber(*value));
  AddTime(line);
  Append(Dump(line));
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02) {
  json::Json line = json::Json::object();
  line["type"] = "progression";
  // Complete with "Level_0001" and "Part_0002" gives "complete:Level_0001:Part_0002"; an empty
  // second name adds no trailing colon.
  std::string name = std::string(ProgressionStatusName(status)) + ":" + std::string(progression01);
  if (!progression02.empty()) name += ":" + std::string(progression02);
  line["name"] = std::move(name);
  line["status"] = ProgressionStatusName(status);
  line["progression01"] = std::string(progression01);
  if (!progression02.empty()) line["progression02"] = std::string(progression02);
  AddTime(line);
  Append(Dump(line));
}

void JsonLinesAnalytics::Append(const std::string& line) {
  const std::filesystem::path path = FilePath();
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
  // Flushing before the last test brings a buffered write error into the stream state, where it
  // would otherwise pass unseen when the stream closes.
  if (out) out.flush();
  if (out) return;
  // The flag is not cleared by a later success, so each instance logs one failure at most.
  if (_failureLogged) return;
  _failureLogged = true;
  Log::Error("Analytics: cannot append to " + path.string());
}

}  // namespace platform
