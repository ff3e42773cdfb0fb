/*
 * Turns queued SDL events into calls on Input and Engine. Pump drains the queue into Handle, which
 * maps positions through the shared ScreenMapping and keeps enough state to drop moves and
 * releases that have no matching press. Focus and minimise flags are folded by UpdatePause into
 * one pause state, so the engine hears of changes only. A window close and an application quit
 * both end in Quit.
 */
#include "platform/desktop/DesktopEvents.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace platform {

namespace {

// Keys not listed map to None, which Handle drops, so a new key needs a case here before it can
// reach Input.
KeyCode KeyFor(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_F1: return KeyCode::F1;
    case SDLK_F2: return KeyCode::F2;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F4: return KeyCode::F4;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    default: return KeyCode::None;
  }
}

}  // namespace

void DesktopEvents::Pump(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, engine);
}

// Returns -1 for an unknown touch when create is false, which is how Handle drops a move or
// release whose press it never saw.
int DesktopEvents::FingerFor(int64_t sdlFinger, bool create) {
  for (const auto& [id, finger] : _fingers)
    if (id == sdlFinger) return finger;
  if (!create) return -1;
  // Numbering starts at 1 because 0 is the mouse. With 1 and 3 held, a new touch gets 2.
  int finger = 1;
  while (std::any_of(_fingers.begin(), _fingers.end(), [finger](const auto& e) { return e.second == finger; }))
    ++finger;
  _fingers.emplace_back(sdlFinger, finger);
  return finger;
}

void DesktopEvents::ReleaseFinger(int64_t sdlFinger) {
  std::erase_if(_fingers, [sdlFinger](const auto& entry) { return entry.first == sdlFinger; });
}

Vec2 DesktopEvents::FromTouch(float x, float y) const {
  // SDL gives touch positions as fractions of the window, so they are scaled first: x 0.5 in a
  // window 800 wide becomes 400.
  return _mapping.WindowToGame(Vec2{x, y} * _mapping.WindowSize());
}

void DesktopEvents::Quit(Engine& engine) {
  // SDL can send both a window close and SDL_QUIT for one closing, so the flag limits the
  // notification to the first.
  if (!_quitNotified) engine.NotifyApplicationQuit();
  _quitNotified = true;
  _quit = true;
  engine.RequestQuit();
}

// A window out of focus or minimised is the desktop's app in the background: paused.
void DesktopEvents::UpdatePause(Engine& engine) {
  // Either flag alone pauses, and both must clear before the engine resumes.
  const bool paused = _minimised || _unfocused;
  if (paused == _paused) return;
  _paused = paused;
  engine.NotifyApplicationPause(paused);
}

void DesktopEvents::Handle(const SDL_Event& event, Engine& engine) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      _mouseDown = true;
      // Capture keeps motion and the release coming while the pointer is outside the window, so a
      // drag can still end.
      SDL_CaptureMouse(SDL_TRUE);
      Input::InjectDown(0, _mapping.WindowToGame({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
      Input::InjectMove(0, _mapping.WindowToGame({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
      _mouseDown = false;
      SDL_CaptureMouse(SDL_FALSE);
      // InjectUp takes no position, so the finger is first moved to where the button was let go.
      Input::InjectMove(0, _mapping.WindowToGame({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
      Input::InjectUp(0);
      break;
    case SDL_FINGERDOWN:
      Input::InjectDown(FingerFor(event.tfinger.fingerId, true), FromTouch(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (int finger = FingerFor(event.tfinger.fingerId, false); finger >= 0)
        Input::InjectMove(finger, FromTouch(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (int finger = FingerFor(event.tfinger.fingerId, false); finger >= 0) {
        Input::InjectMove(finger, FromTouch(event.tfinger.x, event.tfinger.y));
        Input::InjectUp(finger);
        // Frees the number for the next touch; it must come after the lookup that needs the entry.
        ReleaseFinger(event.tfinger.fingerId);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (const KeyCode key = KeyFor(event.key.keysym.sym); key != KeyCode::None) {
        // Auto-repeat sends further key downs while a key is held; only the first is injected.
        if (event.type == SDL_KEYUP) Input::InjectKeyUp(key);
        else if (!event.key.repeat) Input::InjectKeyDown(key);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine.NotifyApplicationFocus(true);
          _unfocused = false;
          UpdatePause(engine);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine.NotifyApplicationFocus(false);
          _unfocused = true;
          UpdatePause(engine);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          _minimised = true;
          UpdatePause(engine);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          _minimised = false;
          UpdatePause(engine);
          break;
        // Only a flag is set, so several size changes in one pump lead to a single update when
        // TakeResize is called.
        case SDL_WINDOWEVENT_SIZE_CHANGED: _resized = true; break;
        case SDL_WINDOWEVENT_CLOSE: Quit(engine); break;
        default: break;
      }
      break;
    case SDL_QUIT: Quit(engine); break;
    default: break;
  }
}

}  // namespace platform
