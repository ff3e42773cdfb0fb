#pragma once
// Touches and the primary pointer, as seen by one frame.
//
// Raw events (from the desktop backend, tests or a script) are queued by the Inject calls and
// applied, in order, in the input phase of the next frame (OnFrameBegin). Per finger and frame:
//   - several moves: the last position counts; deltaPosition is the change over the frame;
//   - a finger that did not move is Stationary; an Ended or Canceled finger is gone the frame after;
//   - a down and an up in the same frame still give a Began frame, then an Ended frame: an event
//     that would undo this frame's begin or end of a finger waits for the next frame, together
//     with every later event of that finger.
// The primary pointer (mouse button 0) is finger 0 when it is present this frame, otherwise the
// present finger with the lowest id. Its position stays where it was last seen once it is up.
//
// Keys: a key-down and a key-up queued for the same frame still give one frame where the key
// went down (GetKeyDown), then the up the frame after, as for fingers.
//
// ReleasedForPhysics latches the primary pointer's release and keeps it until a physics step has
// run after it: it is cleared at the start of the first later frame's input phase that follows
// at least one physics step, so a release in a frame without a physics step is seen by the
// steps of the next frame that has one.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MathTypes.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys a desktop player (or a debug build) reads; a phone has none of them.
enum class KeyCode : uint8_t { None = 0, F1, F2, F3, F4, Escape, Space, Return, Count };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // pixels, origin bottom left
  Vec2 deltaPosition{0, 0};  // change since the previous frame
  TouchPhase phase = TouchPhase::Began;
  float deltaTime = 0;       // real duration of the frame
  int tapCount = 1;
};

// Something that produces input events each frame (a script player, a bot). Input owns it and
// calls Feed at the start of each input phase, before the queued events are applied.
class InputFeeder {
public:
  virtual ~InputFeeder() = default;
  // `realTime`: real seconds since the engine started, at the end of the frame being begun.
  virtual void Feed(double realTime) = 0;
};

class Input : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::Input;
  static Input& Get();

  // Read side: this frame's state.
  static int TouchCount();
  static const Touch& GetTouch(int index);
  // The touch of `fingerId` this frame, or null.
  static const Touch* FindTouch(int fingerId);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition();
  // The finger that is the primary pointer this frame, or -1.
  static int PrimaryFingerId();
  static bool ReleasedForPhysics();
  // Keys, this frame.
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // The device (kept across engines; reset with the statics).
  static Vec2 ScreenSize();
  static void SetScreenSize(Vec2 pixels);
  static float Dpi();
  static void SetDpi(float dpi);
  static Rect SafeArea();  // the full screen unless set
  static void SetSafeArea(Rect area);
  // Bumped by every change of the screen size, the dpi or the safe area (and by the static
  // reset): while it holds, all three are as they were.
  static uint64_t DeviceChanges() { return _deviceChanges; }
  // A desktop's mouse cursor held in the window and hidden (a first-person style of control);
  // the desktop runtime applies it, touch screens have no cursor. Free unless set.
  static bool CursorLocked();
  static void SetCursorLocked(bool locked);

  // Injection: applied at the next frame's input phase.
  static void InjectDown(int fingerId, Vec2 position);
  static void InjectMove(int fingerId, Vec2 position);
  static void InjectUp(int fingerId);
  static void InjectCancel(int fingerId);
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);

  void SetFeeder(std::unique_ptr<InputFeeder> feeder) { _feeder = std::move(feeder); }
  InputFeeder* Feeder() const { return _feeder.get(); }

  explicit Input(Engine& engine);
  ~Input() override;
  void OnFrameBegin() override;

private:
  // The module of the engine asked for last, for the static reads asked many times a frame;
  // cleared when that module goes with its engine.
  static inline const Engine* _lastEngine = nullptr;
  static inline Input* _lastInput = nullptr;
  static inline uint64_t _deviceChanges = 0;
  static const bool _deviceReset;
  Engine& _engine;
  enum class EventType { Down, Move, Up, Cancel };
  struct Event {
    EventType type;
    int fingerId;
    Vec2 position;
  };

  static Input* Instance();
  static void Queue(EventType type, int fingerId, Vec2 position);
  int IndexOf(int fingerId) const;
  bool IsHeld(int fingerId) const;
  // False when the event has to wait for the next frame.
  bool Apply(const Event& e, float deltaTime);
  void UpdatePrimary();
  void ApplyKeys();
  static constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
  struct KeyEvent {
    KeyCode key;
    bool down;
  };

  std::vector<Touch> _touches;
  std::vector<Vec2> _frameStart;  // position of each touch when the frame began
  std::vector<Event> _queue;
  std::vector<Event> _waiting;
  std::vector<int> _heldFingers;  // fingers whose events wait for the next frame
  std::unique_ptr<InputFeeder> _feeder;
  std::vector<KeyEvent> _keyQueue;
  std::array<bool, kKeyCount> _keyHeld{};
  std::array<bool, kKeyCount> _keyDown{};
  std::array<bool, kKeyCount> _keyUp{};

  int _primary = -1;  // index into _touches
  bool _primaryDown = false;
  bool _primaryHeld = false;
  bool _primaryUp = false;
  Vec2 _mousePosition{0, 0};
  bool _releaseLatched = false;
  uint64_t _releaseStepMark = 0;
};

}  // namespace platform
