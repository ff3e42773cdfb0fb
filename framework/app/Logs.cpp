/*
 * Receives engine log messages through a listener, keeps them in a ring bounded by count and
 * bytes, and draws those of the shown types as text lines in the scene. A message passes from
 * HandleLog to Store, which trims it, makes room, draws it and counts it on its type's filter. A
 * change of the shown types removes the lines, and a routine rebuilds them from the ring over
 * later frames. Messages and lines are tied only by drawing order and each message's drawn flag,
 * so both must change together.
 */
#include "framework/app/Logs.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/base/Format.h"
#include "platform/base/WallClock.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticResets.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace framework::app {
namespace {

std::function<LogTime()>& NowSource() {
  static std::function<LogTime()> source;
  return source;
}

// Puts the system clock back on a static reset, so a replaced clock does not outlast it.
const bool s_reset = platform::StaticResets::Register([] { NowSource() = nullptr; });

LogTime Now() {
  if (NowSource()) return NowSource()();
  const platform::CalendarTime local = platform::WallClock::LocalNow();
  return {local.hour, local.minute, local.second};
}

// Cuts `text` to Logs::kMaxMessageBytes, at a character's start, marking the cut.
void CutToLimit(std::string& text) {
  if (text.size() <= Logs::kMaxMessageBytes) return;
  static constexpr std::string_view kMark = " [...]";
  // The mark takes 6 bytes, so the cut starts at 65530. If a three-byte character begins at 65529,
  // the loop below steps back to it and the result is 65535 bytes long.
  size_t end = Logs::kMaxMessageBytes - kMark.size();
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  text += kMark;
  text.shrink_to_fit();
}

}  // namespace

std::string Log::Date() const { return platform::Format::Composite("[{0}:{1}:{2}]", date.hour, date.minute, date.second); }

std::string Log::Type() const {
  switch (type) {
    case platform::LogType::Error:
    case platform::LogType::Exception: return "<sprite name=error>";
    case platform::LogType::Warning: return "<sprite name=warning>";
    case platform::LogType::Log: return "<sprite name=log>";
    default: return {};
  }
}

std::string Log::Build() const { return Type() + " " + Date() + " " + message + "<br/>" + trace; }

// Counts messages received since the last Clear, including hidden ones; dropping a message from
// the ring does not lower it.
void Filter::Add() {
  ++count;
  if (platform::Text* label = text.Get()) label->SetText(fmt::format("{}", count));
}

void Filter::Clear() {
  count = 0;
  if (platform::Text* label = text.Get()) label->SetText("0");
}

void Filter::Toggle() {
  active = !active;
  toggle.Raise(active);
}

void Logs::SetNowSource(std::function<LogTime()> source) { NowSource() = std::move(source); }

void Logs::OnCreate() { Initialize(); }

void Logs::Initialize() {
  // A second run would subscribe twice, and each message would be stored and counted double.
  if (_initialized) return;
  _initialized = true;
  // The callback captures this, so OnDestroy has to release the listener.
  _listener = platform::Log::AddListener(
      [this](platform::LogType logType, std::string_view message) { HandleLog(message, {}, logType); });
  for (auto& filter : filters) {
    Filter* f = filter.get();
    f->toggle.Subscribe([this, f](bool active) {
      if (platform::Image* image = f->image.Get()) image->SetColor(active ? activeColor : inactiveColor);
      if (active) AddFilter(f->type);
      else RemoveFilter(f->type);
      _onFilter.Raise();
    });
    // Runs the handler just subscribed, so the image colour and the shown types agree with the
    // flag as inverted here.
    f->Toggle();
  }
}

void Logs::OnEnable() { Refresh(); }

void Logs::OnDestroy() {
  _listener.Reset();
}

bool Logs::IsShown(platform::LogType logType) const {
  return std::find(types.begin(), types.end(), logType) != types.end();
}

void Logs::HandleLog(std::string_view message, std::string_view stackTrace, platform::LogType logType) {
  if (static_cast<int>(severity) < static_cast<int>(logType)) return;
  // The views are copied into strings because the message outlives this call.
  Log log{Now(), std::string(message), std::string(stackTrace), logType, false};
  // A message written while the viewer makes a line is kept and counted but drawn only by the
  // next redraw: no stored message moves while it is drawn, and lines that log cannot cascade.
  if (_handling) {
    _incoming.push_back(std::move(log));
    return;
  }
  Store(std::move(log), true);
}

void Logs::FlushIncoming() {
  // Taken out first, so a message queued during the loop cannot disturb the iteration.
  std::vector<Log> waiting = std::move(_incoming);
  _incoming.clear();
  for (Log& log : waiting) Store(std::move(log), false);
}

void Logs::DropOldest() {
  // Read the flag and sizes before the pop, which discards them. A drawn front message is paired
  // with the first line, as lines are appended in drawing order.
  const bool wasDrawn = items.front().drawn;
  _itemBytes -= items.front().message.size() + items.front().trace.size();
  items.pop_front();
  if (wasDrawn && !texts.empty()) {
    if (platform::Text* oldest = texts.front().Get()) platform::Destroy(&oldest->sceneObject());
    texts.erase(texts.begin());
  }
}

void Logs::Store(Log log, bool draw) {
  CutToLimit(log.message);
  CutToLimit(log.trace);
  // Measured after the cuts: at most 128 KiB against the 4 MiB limit, so dropping old messages can
  // always make enough room.
  const size_t bytes = log.message.size() + log.trace.size();
  while (!items.empty() && (items.full() || _itemBytes + bytes > kMaxItemBytes)) DropOldest();
  // Copied now because log is moved from below, and drawing may flush waiting messages and change
  // the ring's last item.
  const platform::LogType logType = log.type;
  _itemBytes += bytes;
  items.push_back(std::move(log));
  if (draw) TryDraw(items.back());
  Filter* filter = nullptr;
  if (TryGetFilter(logType, filter)) filter->Add();
}

bool Logs::TryDraw(Log& log) {
  if (!IsShown(log.type) || log.drawn) return false;
  const bool outer = !_handling;
  _handling = true;
  platform::Text* line = Create();
  if (line) {
    line->SetText(Build(log));
    // Set only when a line was made, so a later redraw tries a failed one again.
    log.drawn = true;
  }
  if (outer) {
    _handling = false;
    // Flushing can drop old messages, possibly this one, so log must not be used after it.
    FlushIncoming();
  }
  return line != nullptr;
}

std::string Logs::Build(const Log& log) const {
  std::string text = "<b>";
  if (type) text += platform::Format::Composite("{0} ", log.Type());
  if (date) text += platform::Format::Composite("{0} ", log.Date());
  text += platform::Format::Composite("{0}</b>", log.message);
  // The line break is added even for an empty trace, which is what the log listener passes.
  if (trace) text += "\n" + log.trace;
  return text;
}

platform::Text* Logs::Create() {
  platform::SceneObject* parent = holder.Get() ? holder.Get() : &sceneObject();
  platform::SceneObject* line = nullptr;
  if (lineTemplate.IsSet()) {
    line = lineTemplate.Instantiate(parent);
  } else {
    line = &parent->CreateChild("LogLine");
    auto& rect = line->AddComponent<platform::UiRect>();
    rect.SetLayout({0, 1}, {1, 1}, {0, 0}, {0, size * 1.3f});
    line->AddComponent<platform::Text>().SetWordWrap(false);  // the line's height holds one line
  }
  if (!line) return nullptr;
  // Lines are made from oldest to newest, so inserting each at the top leaves the newest first.
  line->SetSiblingIndex(0);
  line->SetActive(true);
  auto* text = line->GetComponent<platform::Text>();
  if (!text) text = line->GetComponentInChildren<platform::Text>(true);
  if (!text) return nullptr;
  text->SetFontSize(size);
  // Only the ending of the name counts: "MainBold" gives bold, "BoldItalic" does not. The length
  // check keeps the subtraction from wrapping on short names.
  text->SetBold(font.size() >= 4 && font.compare(font.size() - 4, 4, "Bold") == 0);
  texts.emplace_back(text);
  if (texts.size() > kMaxLines) {
    // The oldest line goes; its message is kept, no longer drawn.
    if (platform::Text* oldest = texts.front().Get()) platform::Destroy(&oldest->sceneObject());
    texts.erase(texts.begin());
    for (Log& item : items)
      if (item.drawn) {
        // Without this, DropOldest would later take down a line that belongs to a newer message.
        item.drawn = false;
        break;
      }
  }
  return text;
}

void Logs::DrawTexts() {
  if (!sceneObject().ActiveInHierarchy()) return;
  StopRoutine(_draw);
  _draw = StartRoutine(DrawRoutine());
}

platform::Routine Logs::DrawRoutine() {
  for (size_t i = 0; i < items.size(); ++i) {
    // A frame passes for every kept message, even one that TryDraw skips, so 300 messages take 300
    // frames.
    co_await platform::NextFrame{};
    // The ring may have been cleared during the wait, so the index is checked again.
    if (i < items.size()) TryDraw(items[i]);
  }
  _onDraw.Raise();
}

void Logs::ClearTexts() {
  // Stopped first, or a redraw under way would go on adding lines after the clearing.
  StopRoutine(_draw);
  for (auto& text : texts)
    if (platform::Text* t = text.Get()) platform::Destroy(&t->sceneObject());
  texts.clear();
  for (Log& log : items) log.drawn = false;
}

void Logs::Refresh() {
  ClearTexts();
  DrawTexts();
}

void Logs::Close() { ClearTexts(); }

void Logs::Open() {
  DrawTexts();
  // Reaches the lines that already exist; those drawn later take the size in Create.
  Resize(size);
}

void Logs::Resize(float newSize) {
  size = newSize;
  if (!sceneObject().ActiveInHierarchy()) return;
  StopRoutine(_resize);
  _resize = StartRoutine(ResizeRoutine());
}

platform::Routine Logs::ResizeRoutine() {
  // Goes from the newest line to the oldest, one per frame; lines may vanish between frames, hence
  // the second bounds check.
  for (size_t i = texts.size(); i-- > 0;) {
    if (i < texts.size())
      if (platform::Text* t = texts[i].Get()) t->SetFontSize(size);
    co_await platform::NextFrame{};
  }
}

void Logs::ClearItems() {
  ClearTexts();
  items.clear();
  // Must be zeroed with the ring, or Store would drop messages to free bytes nobody holds.
  _itemBytes = 0;
  ClearFiltersCount();
}

void Logs::ClearFiltersCount() {
  for (auto& filter : filters) filter->Clear();
}

bool Logs::TryGetFilter(platform::LogType logType, Filter*& filter) {
  filter = nullptr;
  for (auto& f : filters) {
    if (f->type != logType) continue;
    filter = f.get();
    return true;
  }
  return false;
}

void Logs::ToggleFilter(int index) {
  if (index >= 0 && index < static_cast<int>(filters.size())) filters[static_cast<size_t>(index)]->Toggle();
}

bool Logs::ToggleFilter(platform::LogType logType) {
  // Changes the shown types directly rather than through a Filter, so onFilter is not raised. The
  // result tells whether the type is now shown.
  if (IsShown(logType)) {
    RemoveFilter(logType);
    return false;
  }
  AddFilter(logType);
  return true;
}

bool Logs::AddFilter(platform::LogType logType) {
  if (IsShown(logType)) return false;
  types.push_back(logType);
  Refresh();
  return true;
}

bool Logs::RemoveFilter(platform::LogType logType) {
  if (!IsShown(logType)) return false;
  // Removes every occurrence, as the public list may hold a type twice.
  std::erase(types, logType);
  Refresh();
  return true;
}

}  // namespace framework::app
