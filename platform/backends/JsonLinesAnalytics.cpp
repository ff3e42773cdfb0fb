#include "platform/backends/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/DataDirectory.h"
#include "platform/base/FileLayer.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {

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
  if (value) line["value"] = json::FloatingToJson(json::FloatToJsonNumber(*value));
  AddTime(line);
  Append(Dump(line));
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02) {
  json::Json line = json::Json::object();
  line["type"] = "progression";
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
  if (_refusedPath && *_refusedPath == path) return;
  auto fail = [&](const std::string& why) {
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
  FileLayer& layer = FileLayer::Current();
  // O_NOFOLLOW: a link, dangling or not, is never followed; O_NONBLOCK: a FIFO never waits.
  const int fd = layer.Open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int saved = errno;
    if (saved == ELOOP) return refuse("it is a symbolic link");
    if (saved == ENXIO) return refuse("it is a FIFO");
    return fail(std::strerror(saved));
  }
  struct stat info {};
  if (layer.Fstat(fd, &info) != 0) {
    const int saved = errno;
    layer.Close(fd);
    return fail(std::strerror(saved));
  }
  if (!S_ISREG(info.st_mode)) {
    layer.Close(fd);
    if (S_ISDIR(info.st_mode)) return fail("it is a folder");
    if (S_ISFIFO(info.st_mode)) return refuse("it is a FIFO");
    return refuse("it is not a regular file");
  }
  if (info.st_nlink > 1) {
    layer.Close(fd);
    return refuse("it is a hard link, another file's name");
  }
  // A line cut short earlier (a crash, an older writer) gets its newline, so this one stands alone.
  std::string text;
  text.reserve(line.size() + 2);
  if (info.st_size > 0) {
    char last = '\n';
    if (layer.Pread(fd, &last, 1, info.st_size - 1) != 1 || last != '\n') text += '\n';
  }
  text += line;
  text += '\n';
  // One write of the whole line; a short one (a full disk) is cut back, so no line is ever torn.
  ssize_t written = -1;
  do {
    written = layer.Write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  const int saved = errno;
  if (written != static_cast<ssize_t>(text.size())) {
    if (written > 0) layer.Ftruncate(fd, info.st_size);
    layer.Close(fd);
    return fail(written < 0 ? std::strerror(saved) : "the disk took only part of the line");
  }
  layer.Close(fd);
}

}  // namespace platform
