#pragma once
// An on-screen log viewer: every message written to the engine log at or below `severity` (by
// type number: error 0, assert 1, warning 2, log 3, exception 4) is kept and, when its type is
// among the shown `types`, drawn as one rich-text line, newest on top. Filter buttons count the
// messages of their type and toggle it. Redrawing is spread over frames, one line per frame.
//
// Line text: "<b>" [type icon " "] ["[h:m:s] "] message "</b>" [line break, stack trace], the
// time without leading zeros ([9:5:3]) and the icons "<sprite name=error>" (errors and
// exceptions), "<sprite name=warning>", "<sprite name=log>" (asserts have none).
//
// Designer-set before creation: the line template (a Text at its root; a plain text line when
// unset), the holder of the lines, the filters with their label and image, the colours. The
// time of receipt comes from a replaceable clock (the system's local time by default). At most
// kMaxItems messages, and at most kMaxItemBytes of their text, are kept in a ring: the oldest
// are dropped, each in constant time. A single message keeps at most kMaxMessageBytes of its
// text and of its trace. At most kMaxLines of them are drawn.

#include <functional>
#include <string>
#include <vector>

#include "framework/app/Ring.h"
#include "platform/base/Log.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
class Image;
}  // namespace platform

namespace framework::app {

struct LogTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct Log {
  LogTime date;
  std::string message;
  std::string trace;
  platform::LogType type = platform::LogType::Log;
  bool drawn = false;

  // "[h:m:s]"
  std::string Date() const;
  // The type's sprite tag, or empty.
  std::string Type() const;
  // One plain line: icon, time, message, "<br/>", trace.
  std::string Build() const;
};

struct Filter {
  platform::LogType type = platform::LogType::Log;
  platform::Ref<platform::Text> text;
  platform::Ref<platform::Image> image;
  int count = 0;
  bool active = true;
  platform::Signal<bool> toggle;

  void Add();
  void Clear();
  // Inverts `active` and raises toggle with it.
  void Toggle();
};

class Logs : public platform::Component {
public:
  static constexpr size_t kMaxItems = 5000;
  static constexpr size_t kMaxItemBytes = size_t{4} << 20;
  static constexpr size_t kMaxMessageBytes = size_t{64} << 10;
  // Lines drawn on the viewer at most (each one is a UI object); older lines are taken down.
  static constexpr size_t kMaxLines = 200;

  platform::ObjectTemplate lineTemplate;
  platform::Ref<platform::SceneObject> panel;
  platform::Ref<platform::SceneObject> holder;
  std::string font;
  platform::Color activeColor{1, 1, 1, 1};
  platform::Color inactiveColor{0.5f, 0.5f, 0.5f, 1};
  float size = 24;
  platform::LogType severity = platform::LogType::Log;
  bool type = true;
  bool date = true;
  bool trace = true;
  std::vector<std::unique_ptr<Filter>> filters;
  std::vector<platform::LogType> types;

  platform::Sink<>& onFilter = _onFilter;
  platform::Sink<>& onDraw = _onDraw;

  const Ring<Log>& Items() const { return items; }
  // The bytes of message and trace text the kept messages hold.
  size_t ItemBytes() const { return _itemBytes; }
  const std::vector<platform::Ref<platform::Text>>& Texts() const { return texts; }

  void Initialize();
  void Open();
  void Close();
  void Refresh();
  void Resize(float newSize);
  void HandleLog(std::string_view message, std::string_view stackTrace, platform::LogType logType);
  bool TryDraw(Log& log);
  void DrawTexts();
  void ClearTexts();
  void ClearItems();
  void ClearFiltersCount();
  platform::Text* Create();
  std::string Build(const Log& log) const;
  bool TryGetFilter(platform::LogType logType, Filter*& filter);
  void ToggleFilter(int index);
  bool ToggleFilter(platform::LogType logType);
  bool AddFilter(platform::LogType logType);
  bool RemoveFilter(platform::LogType logType);

  // The clock of the receipt times; null restores the system's local time.
  static void SetNowSource(std::function<LogTime()> source);

private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  platform::Routine DrawRoutine();
  platform::Routine ResizeRoutine();
  bool IsShown(platform::LogType logType) const;
  void Store(Log log, bool draw);
  void FlushIncoming();
  void DropOldest();

  Ring<Log> items{kMaxItems};
  size_t _itemBytes = 0;
  std::vector<platform::Ref<platform::Text>> texts;
  std::vector<Log> _incoming;
  bool _handling = false;
  platform::LogListener _listener;
  bool _initialized = false;
  platform::RoutineHandle _draw;
  platform::RoutineHandle _resize;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<> _onFilter;
  platform::Signal<> _onDraw;
};

}  // namespace framework::app
