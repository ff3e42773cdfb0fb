/*
 * Turns queued touch and key events into the state of one frame and answers the static reads from
 * it. The Inject calls append to the queues of the current engine's module; OnFrameBegin then
 * retires finished touches, applies the queues, and derives movement and the primary pointer, in
 * that order. Instance finds the module for reads and injections, and reads fall back to defaults
 * when no engine is current. Screen, dpi, safe area and cursor lock sit apart in one Device that
 * outlives the engines.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/StaticResets.h"

namespace platform {
namespace {

constexpr Vec2 kDefaultScreenSize{540, 1170};
constexpr float kDefaultDpi = 326;

struct Device {
  Vec2 screenSize = kDefaultScreenSize;
  float dpi = kDefaultDpi;
  bool safeAreaSet = false;
  Rect safeArea;
  bool cursorLocked = false;
};

Device& TheDevice() {
  static Device device;
  return device;
}

}  // namespace

// The device's reset counts as a change of it.
const bool Input::_deviceReset = StaticResets::Register([] {
  TheDevice() = Device{};
  ++_deviceChanges;
});

namespace {

bool IsGone(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

Input::Input(Engine& engine) : _engine(engine) {
  _touches.reserve(16);
  _frameStart.reserve(16);
  _queue.reserve(64);
  _waiting.reserve(64);
  _heldFingers.reserve(16);
}

Input& Input::Get() { return Engine::CurrentModule<Input>(); }

Input::~Input() {
  // Without this, a later engine created at the same address would match _lastEngine and be given
  // the destroyed module.
  if (_lastInput == this) {
    _lastInput = nullptr;
    _lastEngine = nullptr;
  }
}

Input* Input::Instance() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (e == _lastEngine) return _lastInput;
  _lastInput = &e->Module<Input>();
  _lastEngine = e;
  return _lastInput;
}

int Input::TouchCount() {
  Input* in = Instance();
  return in ? static_cast<int>(in->_touches.size()) : 0;
}

// The reference points into _touches, which the next OnFrameBegin compacts and rewrites, so copy
// the touch to keep it longer than the frame.
const Touch& Input::GetTouch(int index) {
  static const Touch none{};
  Input* in = Instance();
  int count = in ? static_cast<int>(in->_touches.size()) : 0;
  if (index < 0 || index >= count) {
    Log::Errorf("Input::GetTouch: index {} is out of range ({} touches)", index, count);
    return none;
  }
  return in->_touches[static_cast<size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) {
  Input* in = Instance();
  if (!in) return nullptr;
  int i = in->IndexOf(fingerId);
  return i < 0 ? nullptr : &in->_touches[static_cast<size_t>(i)];
}

bool Input::GetMouseButtonDown(int button) {
  Input* in = Instance();
  return button == 0 && in && in->_primaryDown;
}

bool Input::GetMouseButton(int button) {
  Input* in = Instance();
  return button == 0 && in && in->_primaryHeld;
}

bool Input::GetMouseButtonUp(int button) {
  Input* in = Instance();
  return button == 0 && in && in->_primaryUp;
}

Vec2 Input::MousePosition() {
  Input* in = Instance();
  return in ? in->_mousePosition : Vec2{0, 0};
}

int Input::PrimaryFingerId() {
  Input* in = Instance();
  if (!in || in->_primary < 0) return -1;
  return in->_touches[static_cast<size_t>(in->_primary)].fingerId;
}

bool Input::ReleasedForPhysics() {
  Input* in = Instance();
  return in && in->_releaseLatched;
}

Vec2 Input::ScreenSize() { return TheDevice().screenSize; }

bool Input::CursorLocked() { return TheDevice().cursorLocked; }

void Input::SetCursorLocked(bool locked) { TheDevice().cursorLocked = locked; }

void Input::SetScreenSize(Vec2 pixels) {
  // The negated comparison also catches NaN, for which every ordering test is false; isfinite is
  // left to stop infinity.
  if (!(pixels.x > 0 && pixels.y > 0) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
    Log::Errorf("Input::SetScreenSize: {:f} x {:f} is not a screen size; kept the current one", pixels.x, pixels.y);
    return;
  }
  // Setting the same size again must not bump the counter, or users of DeviceChanges would see a
  // change where there is none.
  if (TheDevice().screenSize == pixels) return;
  TheDevice().screenSize = pixels;
  ++_deviceChanges;
}

float Input::Dpi() { return TheDevice().dpi; }

void Input::SetDpi(float dpi) {
  if (!(dpi > 0) || !std::isfinite(dpi)) {
    Log::Errorf("Input::SetDpi: {:f} is not a dpi; kept the current one", dpi);
    return;
  }
  if (TheDevice().dpi == dpi) return;
  TheDevice().dpi = dpi;
  ++_deviceChanges;
}

Rect Input::SafeArea() {
  const Device& d = TheDevice();
  // Until an area is set, this is computed on each call and so follows later changes of the screen
  // size.
  return d.safeAreaSet ? d.safeArea : Rect{0, 0, d.screenSize.x, d.screenSize.y};
}

void Input::SetSafeArea(Rect area) {
  Device& d = TheDevice();
  if (d.safeAreaSet && d.safeArea == area) return;
  d.safeArea = area;
  d.safeAreaSet = true;
  ++_deviceChanges;
}

void Input::InjectDown(int fingerId, Vec2 position) { Queue(EventType::Down, fingerId, position); }
void Input::InjectMove(int fingerId, Vec2 position) { Queue(EventType::Move, fingerId, position); }
void Input::InjectUp(int fingerId) { Queue(EventType::Up, fingerId, {0, 0}); }
void Input::InjectCancel(int fingerId) { Queue(EventType::Cancel, fingerId, {0, 0}); }

namespace {

// Returns 0 for None and for values out of range. Slot 0 belongs to None, so callers can test the
// index as a flag before using it.
size_t KeyIndex(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  return key != KeyCode::None && key < KeyCode::Count ? i : 0;
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
  Input* in = Instance();
  const size_t i = KeyIndex(key);
  return in && i && in->_keyDown[i];
}

bool Input::GetKey(KeyCode key) {
  Input* in = Instance();
  const size_t i = KeyIndex(key);
  return in && i && in->_keyHeld[i];
}

bool Input::GetKeyUp(KeyCode key) {
  Input* in = Instance();
  const size_t i = KeyIndex(key);
  return in && i && in->_keyUp[i];
}

void Input::InjectKeyDown(KeyCode key) {
  Input* in = Instance();
  if (in && KeyIndex(key)) in->_keyQueue.push_back({key, true});
}

void Input::InjectKeyUp(KeyCode key) {
  Input* in = Instance();
  if (in && KeyIndex(key)) in->_keyQueue.push_back({key, false});
}

void Input::ApplyKeys() {
  _keyDown.fill(false);
  _keyUp.fill(false);
  std::array<bool, kKeyCount> changed{};
  size_t applied = 0;
  for (; applied < _keyQueue.size(); ++applied) {
    const KeyEvent& e = _keyQueue[applied];
    const size_t i = KeyIndex(e.key);
    if (changed[i]) break;  // a second change of one key waits for the next frame, with all after it
    // Matches the state already held, so it is consumed without a Down or Up flag and without
    // marking the key as changed.
    if (e.down == _keyHeld[i]) continue;  // a repeat
    changed[i] = true;
    _keyHeld[i] = e.down;
    (e.down ? _keyDown : _keyUp)[i] = true;
  }
  // Removes just the consumed prefix. With Space up and a down and an up queued, the loop stops at
  // index 1, the down is erased, and the up is first in line next frame.
  _keyQueue.erase(_keyQueue.begin(), _keyQueue.begin() + static_cast<std::ptrdiff_t>(applied));
}

void Input::Queue(EventType type, int fingerId, Vec2 position) {
  Input* in = Instance();
  if (!in) {
    Log::Error("Input: an input event was injected while no engine runs; dropped");
    return;
  }
  if (fingerId < 0) {
    Log::Errorf("Input: finger id {} is negative; event dropped", fingerId);
    return;
  }
  in->_queue.push_back({type, fingerId, position});
}

int Input::IndexOf(int fingerId) const {
  for (size_t i = 0; i < _touches.size(); ++i)
    if (_touches[i].fingerId == fingerId) return static_cast<int>(i);
  return -1;
}

bool Input::IsHeld(int fingerId) const {
  return std::find(_heldFingers.begin(), _heldFingers.end(), fingerId) != _heldFingers.end();
}

bool Input::Apply(const Event& e, float deltaTime) {
  int i = IndexOf(e.fingerId);
  Touch* t = i < 0 ? nullptr : &_touches[static_cast<size_t>(i)];
  // A new Down for this finger must not touch the ended entry: it would only move it, and the new
  // press would be lost when the entry is removed next frame.
  if (t && IsGone(t->phase)) return false;  // ended this frame: whatever follows belongs to the next
  switch (e.type) {
    case EventType::Down:
      // A second Down for a finger already present acts as a move and does not begin the touch
      // again.
      if (t) {
        t->position = e.position;
      } else {
        _touches.push_back({e.fingerId, e.position, {0, 0}, TouchPhase::Began, deltaTime, 1});
        // _frameStart runs parallel to _touches, so both grow together.
        _frameStart.push_back(e.position);
      }
      return true;
    case EventType::Move:
      if (t) t->position = e.position;
      return true;
    case EventType::Up:
    case EventType::Cancel:
      // An Up or Cancel for an unknown finger counts as handled and is dropped; returning false
      // would keep it queued for good.
      if (!t) return true;
      if (t->phase == TouchPhase::Began) return false;  // give the finger its Began frame first
      t->phase = e.type == EventType::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
  }
  return true;
}

void Input::OnFrameBegin() {
  const TimeState& time = _engine.time();
  // The feeder comes first so that the events it injects are applied in this same frame.
  if (_feeder) _feeder->Feed(time.unscaledTime);

  // A release at step count 10 stays latched while the count is 10 and clears once it reads 11.
  // This runs before the new release is latched below, so a fresh one is not cleared at once.
  if (_releaseLatched && time.physicsStepCount > _releaseStepMark) _releaseLatched = false;

  // Compacts in place and keeps the order. The start positions need no shifting because the next
  // loop rewrites each one.
  size_t kept = 0;
  for (size_t i = 0; i < _touches.size(); ++i) {
    if (IsGone(_touches[i].phase)) continue;
    _touches[kept] = _touches[i];
    ++kept;
  }
  _touches.resize(kept);
  _frameStart.resize(kept);

  const float deltaTime = static_cast<float>(time.unscaledDeltaTime);
  for (size_t i = 0; i < _touches.size(); ++i) {
    Touch& t = _touches[i];
    _frameStart[i] = t.position;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
    t.deltaTime = deltaTime;
  }

  ApplyKeys();

  _heldFingers.clear();
  _waiting.clear();
  for (const Event& e : _queue) {
    // The IsHeld test comes first so that no later event of a waiting finger overtakes the one
    // that waits. For a Down and Up queued together, the Down applies, the Up is refused, and a
    // further Down of that finger waits behind it; other fingers carry on.
    if (IsHeld(e.fingerId) || !Apply(e, deltaTime)) {
      if (!IsHeld(e.fingerId)) _heldFingers.push_back(e.fingerId);
      _waiting.push_back(e);
    }
  }
  // The waiting events become the front of the next queue in their old order, ahead of anything
  // injected later. Swapping also keeps both buffers' capacity.
  std::swap(_queue, _waiting);

  for (size_t i = 0; i < _touches.size(); ++i) {
    Touch& t = _touches[i];
    // A touch that began this frame keeps a zero delta, even if a move followed its Down in the
    // same frame.
    if (t.phase == TouchPhase::Began) continue;
    t.deltaPosition = t.position - _frameStart[i];
    // Only Stationary is promoted, so an ended finger keeps its phase while still reporting its
    // last movement.
    if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vec2{0, 0}) t.phase = TouchPhase::Moved;
  }

  UpdatePrimary();
  if (_primaryUp) {
    _releaseLatched = true;
    _releaseStepMark = time.physicsStepCount;
  }
}

// An ended touch still counts in its last frame. If fingers 0 and 3 are present and 0 ends, 0 is
// primary with _primaryUp set; next frame 3 takes over as held, without a _primaryDown, as it is
// not in its Began phase.
void Input::UpdatePrimary() {
  _primary = -1;
  for (size_t i = 0; i < _touches.size(); ++i) {
    if (_primary < 0 || _touches[i].fingerId < _touches[static_cast<size_t>(_primary)].fingerId)
      _primary = static_cast<int>(i);
  }
  if (_primary < 0) {
    // _mousePosition is left alone here, which is what keeps the last seen position readable.
    _primaryDown = _primaryHeld = _primaryUp = false;
    return;
  }
  const Touch& t = _touches[static_cast<size_t>(_primary)];
  _primaryDown = t.phase == TouchPhase::Began;
  _primaryUp = IsGone(t.phase);
  _primaryHeld = !_primaryUp;
  _mousePosition = t.position;
}

}  // namespace platform
