#pragma once
// The browser front end of one engine: a WebGL 2 context on the page's canvas, the shared scene
// renderer drawing straight into it, and the page's events.
//
// The game screen is the canvas at the device's pixel ratio (a phone in portrait: its whole
// screen); Input::ScreenSize() follows it, and the browser's safe-area insets (the CSS
// variables --safe-top/right/bottom/left of the page, from env(safe-area-inset-*)) give the safe
// area. Touches: the first finger down is finger 0, as on a phone, the others the lowest free id
// while they last; the mouse (a desktop browser) is finger 0 too. A hidden page is the app in
// the background: paused (the game saves) and the storage committed at once, since a hidden
// page gets no more animation frames. The storage is the data folder in IndexedDB (WebStorage).

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <emscripten/html5.h>

#include "platform/core/Engine.h"
#include "platform/frontend/SceneRenderer.h"
#include "platform/frontend/gl/RenderTarget.h"
#include "platform/runtime/FrontEnd.h"

namespace platform {

struct WebOptions {
  const char* canvas = "#canvas";
  // A virtual clock at this rate: each animation frame advances 1/fps of game time, so a run is
  // the same as a headless one of the same seed (tests); otherwise real time.
  std::optional<int> fixedFrameRate;
  std::filesystem::path fonts = "/fonts";
};

class WebFrontEnd final : public FrontEnd {
public:
  // Null (with the reason) when WebGL 2 or the renderer cannot be had.
  static std::unique_ptr<WebFrontEnd> Open(const WebOptions& options, std::string* message);
  ~WebFrontEnd() override;

  std::unique_ptr<Clock> MakeClock() const override;
  void PumpInput(Engine& engine) override;
  void Render(Engine& engine) override;
  FrameDrawn Drawn() const override;
  void PaceFrame(const Engine&) override {}
  bool SaveScreenshot(const std::filesystem::path& file) const override;
  bool QuitNotified() const override { return false; }

  Vec2 GameSize() const { return _gameSize; }

private:
  explicit WebFrontEnd(const WebOptions& options);
  void UpdateGameSize();
  Vec2 ToGame(long cssX, long cssY) const;
  int FingerFor(long touchId, bool create);
  void ReleaseFinger(long touchId);
  void SetHidden(bool hidden);

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

  WebOptions _options;
  std::string _canvas;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
  SceneRenderer _renderer;
  RenderTarget _target;
  Vec2 _gameSize{1, 1};
  Vec2 _cssSize{1, 1};
  std::vector<std::pair<long, int>> _fingers;  // browser touch id, finger
  bool _mouseDown = false;
  bool _hidden = false;
  Engine* _engine = nullptr;  // seen at the last PumpInput, for the events between frames
};

}  // namespace platform
