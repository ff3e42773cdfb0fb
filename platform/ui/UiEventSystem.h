#pragma once
// Pointer events for the UI, once per frame in the pointer phase (or earlier in that phase when
// another module calls ProcessFrame first; a second call in the same frame does nothing).
//
// For each finger: on its press, the top-most element that takes rays under it is hit (see
// UiLayout for the order; a transparent full-screen image on a high-sorting canvas blocks
// everything below). The handler is the nearest object, from the hit element up through its
// parents, with an enabled IPointerHandler component (Button is one); its handler components
// receive PointerDown. While the finger is held, every frame it moved they receive PointerDrag
// with `delta` = the movement since the previous drag; on release PointerUp, then PointerClick
// when the element under the release has the same handler. A canceled or vanished finger gets
// PointerUp and no click. A handler destroyed or deactivated mid-press gets nothing more.

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

struct Touch;
struct UiElement;

class UiEventSystem : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::UiEvents;
  static UiEventSystem& Get();

  explicit UiEventSystem(Engine& engine);

  void ProcessFrame();
  void OnPointerPhase() override;

  // A UI element that takes rays is under that finger now.
  static bool IsPointerOverUI(int fingerId);
  // The object of the top-most element taking rays at a screen point, or null.
  static SceneObject* ElementAt(Vec2 screen);
  // The handler object of a finger's press in progress, or null.
  SceneObject* PressedObject(int fingerId) const;

private:
  struct Press {
    int fingerId = -1;
    bool active = false;
    Ref<SceneObject> handler;
    Vec2 pressPosition{0, 0};
    Vec2 lastPosition{0, 0};
    bool dragging = false;
    bool seen = false;  // its finger has a touch this frame
  };
  using Hook = void (*)(Component&, const PointerEvent&);

  Press* Find(int fingerId);
  Press* Allocate(int fingerId);
  const UiElement* Hit(Vec2 screen);
  void Begin(Press& press, Vec2 position);
  void Move(Press& press, Vec2 position);
  void End(Press& press, Vec2 position, bool click);
  PointerEvent Event(const Press& press, Vec2 position, Vec2 delta) const;
  static SceneObject* HandlerOf(SceneObject* object);
  static bool HasHandler(const SceneObject& object);
  void Deliver(SceneObject* object, Hook hook, const PointerEvent& e);

  std::array<Press, 10> _presses;
  bool _pressing = false;  // a press was active when the last frame's touches were done
  uint64_t _processedFrame = 0;
  bool _processedOnce = false;
};

}  // namespace platform
