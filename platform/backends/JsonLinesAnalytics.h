#pragma once
// Analytics for the desktop player: every event is appended as one JSON line to
// analytics.jsonl in the data directory (DataDirectory::Get(), read at each send, so a changed
// data directory takes effect at once):
//   {"type":"design","name":"Level_0001:Score","value":12.5,"time":3.25}
//   {"type":"progression","name":"complete:Level_0001","status":"complete","progression01":"Level_0001","time":40.0}
// Every line names its event in "name" (a progression event: status:progression01[:progression02]).
// "value" appears only when the event has one, "progression02" only when it is not empty, and
// "time" (seconds of real time since the engine started) only while an engine runs.
//
// Each event is one append of its whole line (Storage::Append) to a regular file of one name: a
// line the disk takes only in part is cut back, so the file holds whole lines only, and a file
// whose last line lacks its newline (a crash mid-write) gets one first. A symbolic link, a FIFO, a device or a hard link
// at the file's name is refused with one error and analytics stay off for that folder (nothing is
// written through it, nothing waits). A file that cannot be written (a full disk) is logged once
// as an error; later sends keep trying quietly.

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/backends/Analytics.h"

namespace platform {

class JsonLinesAnalytics final : public IAnalytics {
public:
  static constexpr const char* FileName = "analytics.jsonl";

  void DesignEvent(std::string_view eventName, std::optional<float> value = std::nullopt) override;
  void ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                        std::string_view progression02 = {}) override;

  static std::filesystem::path FilePath();

private:
  void Append(const std::string& line);
  bool _failureLogged = false;
  std::optional<std::filesystem::path> _refusedPath;
};

}  // namespace platform
