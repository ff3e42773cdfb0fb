#include "platform/web/WebFrontEnd.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/base/DeferredWrites.h"
#include "platform/base/Log.h"
#include "platform/frontend/PngFile.h"
#include "platform/input/Input.h"
#include "platform/web/WebFontRasterizer.h"
#include "platform/web/WebGl.h"

namespace platform {
namespace {

// The page's safe-area insets in CSS pixels: top, right, bottom, left.
EM_JS(double, gunner_safe_inset, (int side), {
  const names = ["--safe-top", "--safe-right", "--safe-bottom", "--safe-left"];
  const value = parseFloat(getComputedStyle(document.documentElement).getPropertyValue(names[side]));
  return isFinite(value) ? value : 0;
});

}  // namespace

WebFrontEnd::WebFrontEnd(const WebOptions& options) : _options(options), _canvas(options.canvas) {}

WebFrontEnd::~WebFrontEnd() {
  emscripten_set_touchstart_callback(_canvas.c_str(), nullptr, true, nullptr);
  emscripten_set_touchmove_callback(_canvas.c_str(), nullptr, true, nullptr);
  emscripten_set_touchend_callback(_canvas.c_str(), nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(_canvas.c_str(), nullptr, true, nullptr);
  emscripten_set_mousedown_callback(_canvas.c_str(), nullptr, true, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
  if (_context) emscripten_webgl_make_context_current(_context);
}

std::unique_ptr<WebFrontEnd> WebFrontEnd::Open(const WebOptions& options, std::string* message) {
  std::unique_ptr<WebFrontEnd> web(new WebFrontEnd(options));
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = true;
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  // A frame is read back (a screenshot) in the animation frame that drew it, before it is shown:
  // the drawing buffer need not outlive it, and the browser need not copy it every frame.
  attributes.preserveDrawingBuffer = false;
  web->_context = emscripten_webgl_create_context(web->_canvas.c_str(), &attributes);
  if (web->_context <= 0) {
    if (message) *message = "WebGL 2 is not available";
    return nullptr;
  }
  emscripten_webgl_make_context_current(web->_context);
  std::string reason;
  if (!web->_renderer.Init(std::make_unique<WebFontRasterizer>(options.fonts), &reason)) {
    if (message) *message = "Renderer: " + reason;
    return nullptr;
  }
  const char* canvas = web->_canvas.c_str();
  WebFrontEnd* self = web.get();
  emscripten_set_touchstart_callback(canvas, self, true, &WebFrontEnd::OnTouch);
  emscripten_set_touchmove_callback(canvas, self, true, &WebFrontEnd::OnTouch);
  emscripten_set_touchend_callback(canvas, self, true, &WebFrontEnd::OnTouch);
  emscripten_set_touchcancel_callback(canvas, self, true, &WebFrontEnd::OnTouch);
  emscripten_set_mousedown_callback(canvas, self, true, &WebFrontEnd::OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, &WebFrontEnd::OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, &WebFrontEnd::OnMouse);
  emscripten_set_visibilitychange_callback(self, true, &WebFrontEnd::OnVisibility);
  web->UpdateGameSize();
  return web;
}

std::unique_ptr<Clock> WebFrontEnd::MakeClock() const {
  if (_options.fixedFrameRate) return std::make_unique<VirtualClock>(*_options.fixedFrameRate);
  return std::make_unique<RealClock>();
}

void WebFrontEnd::UpdateGameSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(_canvas.c_str(), &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  _cssSize = {static_cast<float>(std::max(1.0, cssWidth)), static_cast<float>(std::max(1.0, cssHeight))};
  if (width == static_cast<int>(_gameSize.x) && height == static_cast<int>(_gameSize.y)) return;
  emscripten_set_canvas_element_size(_canvas.c_str(), width, height);
  _gameSize = {static_cast<float>(width), static_cast<float>(height)};
  _target.UseWindow(width, height);
  Input::SetScreenSize(_gameSize);
  const float scale = static_cast<float>(ratio);
  const float top = static_cast<float>(gunner_safe_inset(0)) * scale, right = static_cast<float>(gunner_safe_inset(1)) * scale;
  const float bottom = static_cast<float>(gunner_safe_inset(2)) * scale, left = static_cast<float>(gunner_safe_inset(3)) * scale;
  Input::SetSafeArea({left, bottom, std::max(1.f, _gameSize.x - left - right), std::max(1.f, _gameSize.y - top - bottom)});
}

Vec2 WebFrontEnd::ToGame(long cssX, long cssY) const {
  return {static_cast<float>(cssX) * _gameSize.x / _cssSize.x,
          _gameSize.y - static_cast<float>(cssY) * _gameSize.y / _cssSize.y};
}

int WebFrontEnd::FingerFor(long touchId, bool create) {
  for (const auto& [id, finger] : _fingers)
    if (id == touchId) return finger;
  if (!create) return -1;
  int finger = 0;
  while (std::any_of(_fingers.begin(), _fingers.end(), [finger](const auto& e) { return e.second == finger; }))
    ++finger;
  _fingers.emplace_back(touchId, finger);
  return finger;
}

void WebFrontEnd::ReleaseFinger(long touchId) {
  std::erase_if(_fingers, [touchId](const auto& entry) { return entry.first == touchId; });
}

EM_BOOL WebFrontEnd::OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  auto* self = static_cast<WebFrontEnd*>(user);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    const Vec2 at = self->ToGame(touch.targetX, touch.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      Input::InjectDown(self->FingerFor(touch.identifier, true), at);
    } else if (const int finger = self->FingerFor(touch.identifier, false); finger >= 0) {
      Input::InjectMove(finger, at);
      if (type == EMSCRIPTEN_EVENT_TOUCHEND) Input::InjectUp(finger);
      if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) Input::InjectCancel(finger);
      if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) self->ReleaseFinger(touch.identifier);
    }
  }
  return EM_TRUE;  // no mouse events made up from the touch, no scrolling
}

EM_BOOL WebFrontEnd::OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  auto* self = static_cast<WebFrontEnd*>(user);
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  // Positions relative to the canvas, also for the window's move and up events.
  const Vec2 at = self->ToGame(event->targetX, event->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    if (!self->_fingers.empty()) return EM_TRUE;  // a finger already drives finger 0
    self->_mouseDown = true;
    Input::InjectDown(0, at);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    if (!self->_mouseDown) return EM_FALSE;
    Input::InjectMove(0, at);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (!self->_mouseDown) return EM_FALSE;
    self->_mouseDown = false;
    Input::InjectMove(0, at);
    Input::InjectUp(0);
  }
  return EM_TRUE;
}

EM_BOOL WebFrontEnd::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
  static_cast<WebFrontEnd*>(user)->SetHidden(event->hidden != 0);
  return EM_TRUE;
}

void WebFrontEnd::SetHidden(bool hidden) {
  if (hidden == _hidden || !_engine) return;
  _hidden = hidden;
  _engine->NotifyApplicationFocus(!hidden);
  _engine->NotifyApplicationPause(hidden);
  if (hidden) StorageSettle(true);  // the saves of the pause written and copied to IndexedDB
}

void WebFrontEnd::PumpInput(Engine& engine) {
  _engine = &engine;
  UpdateGameSize();
}

void WebFrontEnd::Render(Engine& engine) {
  emscripten_webgl_make_context_current(_context);
  if (Input::ScreenSize() != _gameSize) Input::SetScreenSize(_gameSize);
  _renderer.Render(engine, _target);
}

FrameDrawn WebFrontEnd::Drawn() const {
  const DrawCounters& counters = _renderer.Gl().Counters();
  return {counters.draws, counters.triangles};
}

bool WebFrontEnd::SaveScreenshot(const std::filesystem::path& file) const {
  std::vector<uint8_t> rgba;
  _target.ReadPixels(rgba);
  return PngFile::Write(file, _target.Width(), _target.Height(), rgba);
}

}  // namespace platform
