/*
 * Writes each analytics event as one JSON object on its own line of a file in the data folder.
 * Both event methods build the object, add the time, turn it into text and hand it to Append, the
 * single place that touches storage. Problems end in the log and are not returned to the caller. A
 * refused path is not tried again, while an ordinary failure leaves the next event free to try.
 */
#include "platform/backends/JsonLinesAnalytics.h"

#include <string>

#include "platform/base/DataDirectory.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"
#include "platform/base/Storage.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {

// With no current engine the line simply has no "time" key.
void AddTime(json::Json& line) {
  if (Engine* engine = Engine::Current()) line["time"] = json::FloatToJsonNumber(static_cast<float>(engine->time().unscaledTime));
}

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
  // Tests whether a value was given, not what it is, so a value of 0 is still written.
  if (value) line["value"] = json::FloatingToJson(json::FloatToJsonNumber(*value));
  AddTime(line);
  Append(Dump(line));
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02) {
  json::Json line = json::Json::object();
  line["type"] = "progression";
  // Joins the parts with colons, as in "start:Level_0001:Part_0002"; without a second name the
  // last colon is left out too.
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
  // The refusal is tied to the path, so if the data folder changes, the new file gets its own try.
  if (_refusedPath && *_refusedPath == path) return;
  auto fail = [&](const std::string& why) {
    // Only the first failure is logged, so a full disk doesn't add an error for every event.
    if (_failureLogged) return;
    _failureLogged = true;
    Log::Error("Analytics: cannot append to '" + path.string() + "': " + why);
  };
  auto refuse = [&](const std::string& what) {
    // Written through, it would land outside the data folder or block the game: no analytics.
    _refusedPath = path;
    Log::Error("Analytics: cannot append to '" + path.string() + "': " + what +
               ", not a file inside the data folder; analytics are off for this run");
  };
  std::string text;
  text.reserve(line.size() + 1);
  text += line;
  // The line and its end go out in one append rather than two.
  text += '\n';
  std::string why;
  switch (Storage::Current().Append(path, text, &why)) {
    case AppendResult::kAppended:
      return;
    case AppendResult::kRefused:
      return refuse(why);
    case AppendResult::kFailed:
      return fail(why);
  }
}

}  // namespace platform
