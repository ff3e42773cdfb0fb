#pragma once
// The log viewer as a plain overlay canvas: a small "Logs" button in the top-left corner (in a
// Development build only, see BuildSetting::ShowsDevelopmentAids) opens and closes a dark panel holding the filter buttons (errors, warnings, logs, each with its
// count) and the lines, newest on top, one screen line each (a long message is cut at the
// panel's edge; the full text stays in Items()). The Logs component sits on the canvas root, so messages
// are collected while the panel is closed.
//
//   LogsViewer& viewer = LogsViewer::Build(scene.CreateObject("LogsViewer"));
//   viewer.Toggle();   // from a debug command; the corner button and toggleKey (F1, in every
//                      // build) do the same

#include "framework/app/Logs.h"
#include "platform/input/Input.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace framework::app {

class LogsViewer : public platform::Component {
public:
  static constexpr int SortingOrder = 1000;

  // Opens and closes the viewer when pressed; KeyCode::None for no key.
  platform::KeyCode toggleKey = platform::KeyCode::F1;

  // Builds the canvas on `root` (which should be a root object) and returns its viewer.
  static LogsViewer& Build(platform::SceneObject& root);

  bool IsOpen() const;
  void Open();
  void Close();
  void Toggle();
  Logs* GetLogs() const { return _logs.Get(); }
  platform::SceneObject* Panel() const { return _panel.Get(); }
  platform::SceneObject* CornerButton() const { return _cornerButton.Get(); }

private:
  void OnUpdate() override;

  platform::Ref<Logs> _logs;
  platform::Ref<platform::SceneObject> _panel;
  platform::Ref<platform::SceneObject> _cornerButton;
};

}  // namespace framework::app
