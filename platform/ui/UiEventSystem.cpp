/*
 * Turns the frame's touches into pointer calls on components, keeping one slot per finger from
 * frame to frame. Each touch finds its slot by finger id and goes through Begin, Move and End,
 * which call the components of the handler found at the press. Handlers run in the middle of this
 * and may change the scene, so the slot holds its handler in a Ref and each hit asks the layout
 * afresh.
 */
#include "platform/ui/UiEventSystem.h"

#include "platform/input/Input.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/UiLayout.h"

namespace platform {

UiEventSystem& UiEventSystem::Get() { return Engine::CurrentModule<UiEventSystem>(); }

UiEventSystem::UiEventSystem(Engine& engine) {
  // The events read the touches and the layout: both run with them.
  engine.Module<Input>();
  engine.Module<UiLayout>();
}

void UiEventSystem::OnPointerPhase() { ProcessFrame(); }

void UiEventSystem::ProcessFrame() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  const uint64_t frame = engine->time().frameCount;
  if (_processedOnce && frame == _processedFrame) return;
  // Noted before any handler runs, so a handler that calls ProcessFrame returns at once instead of
  // delivering the same touches twice.
  _processedOnce = true;
  _processedFrame = frame;

  const int count = Input::TouchCount();
  if (count == 0 && !_pressing) return;  // no finger, no press to end
  for (Press& p : _presses) p.seen = false;
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    Press* press = Find(touch.fingerId);
    switch (touch.phase) {
      case TouchPhase::Began:
        // A finger that begins again while its slot is still active first ends the old press
        // without a click, which frees the slot for the new one.
        if (press) End(*press, press->lastPosition, false);
        if ((press = Allocate(touch.fingerId))) Begin(*press, touch.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (press) Move(*press, touch.position);
        break;
      case TouchPhase::Ended:
        // A touch first seen as Ended gets its press here, so a tap shorter than a frame still
        // gives down, up and click.
        if (!press && (press = Allocate(touch.fingerId))) Begin(*press, touch.position);
        if (press) {
          Move(*press, touch.position);
          End(*press, touch.position, true);
        }
        break;
      case TouchPhase::Canceled:
        if (press) {
          Move(*press, touch.position);
          End(*press, touch.position, false);
        }
        break;
    }
    if (press) press->seen = true;
  }
  _pressing = false;
  for (Press& p : _presses) {
    // A slot no touch claimed this frame lost its finger: it is ended where the finger was last
    // known, without a click.
    if (p.active && !p.seen) End(p, p.lastPosition, false);
    _pressing = _pressing || p.active;
  }
}

bool UiEventSystem::IsPointerOverUI(int fingerId) {
  const Touch* touch = Input::FindTouch(fingerId);
  return touch && ElementAt(touch->position) != nullptr;
}

SceneObject* UiEventSystem::ElementAt(Vec2 screen) {
  const UiElement* e = UiLayout::Get().HitTestNow(screen);
  return e ? e->object : nullptr;
}

SceneObject* UiEventSystem::PressedObject(int fingerId) const {
  for (const Press& p : _presses)
    if (p.active && p.fingerId == fingerId) return p.handler.Get();
  return nullptr;
}

UiEventSystem::Press* UiEventSystem::Find(int fingerId) {
  for (Press& p : _presses)
    if (p.active && p.fingerId == fingerId) return &p;
  return nullptr;
}

// Null when all ten slots are taken; the callers then skip that touch.
UiEventSystem::Press* UiEventSystem::Allocate(int fingerId) {
  for (Press& p : _presses)
    if (!p.active) {
      p = Press{};
      p.fingerId = fingerId;
      p.active = true;
      return &p;
    }
  return nullptr;
}

const UiElement* UiEventSystem::Hit(Vec2 screen) {
  // Lists again only when something the last list read has changed (a handler may have).
  return UiLayout::Get().HitTestNow(screen);
}

PointerEvent UiEventSystem::Event(const Press& press, Vec2 position, Vec2 delta) const {
  PointerEvent e;
  e.fingerId = press.fingerId;
  e.position = position;
  e.pressPosition = press.pressPosition;
  e.delta = delta;
  e.dragging = press.dragging;
  return e;
}

// With nothing hit the slot stays active with an empty handler, so a finger that later slides onto
// a button does not press it.
void UiEventSystem::Begin(Press& press, Vec2 position) {
  press.pressPosition = press.lastPosition = position;
  const UiElement* hit = Hit(position);
  SceneObject* handler = hit ? HandlerOf(hit->object) : nullptr;
  press.handler.Reset(handler);
  if (handler) Deliver(handler, &Lifecycle::PointerDown, Event(press, position, {0, 0}));
}

void UiEventSystem::Move(Press& press, Vec2 position) {
  if (position == press.lastPosition) return;
  const Vec2 delta = position - press.lastPosition;
  press.lastPosition = position;
  press.dragging = true;
  if (SceneObject* handler = press.handler.Get()) Deliver(handler, &Lifecycle::PointerDrag, Event(press, position, delta));
}

void UiEventSystem::End(Press& press, Vec2 position, bool click) {
  // The slot is freed before the handlers run, so PressedObject no longer reports this press to
  // them; the copy supplies the event's data.
  const Press ended = press;
  press = Press{};
  SceneObject* handler = ended.handler.Get();
  if (!handler) return;
  Deliver(handler, &Lifecycle::PointerUp, Event(ended, position, {0, 0}));
  if (!click) return;
  // Hit again after PointerUp, whose handlers may have changed the layout. Handlers are compared,
  // not elements: pressing a button's label and releasing on its background is still a click.
  const UiElement* hit = Hit(position);
  if (hit && HandlerOf(hit->object) == handler) Deliver(handler, &Lifecycle::PointerClick, Event(ended, position, {0, 0}));
}

bool UiEventSystem::HasHandler(const SceneObject& object) {
  for (int i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.GetComponentAt(i);
    if (!c->IsDestroyPending() && c->IsActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c)) return true;
  }
  return false;
}

SceneObject* UiEventSystem::HandlerOf(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->Parent())
    if (HasHandler(*o)) return o;
  return nullptr;
}

void UiEventSystem::Deliver(SceneObject* object, Hook hook, const PointerEvent& e) {
  if (object->IsDestroyPending()) return;
  const int count = object->ComponentCount();
  // Components a handler adds are beyond the count taken at the start and get no call; the second
  // bound guards against a list that has become shorter.
  for (int i = 0; i < count && i < object->ComponentCount(); ++i) {
    Component* c = object->GetComponentAt(i);
    if (c->IsDestroyPending() || !c->IsActiveAndEnabled() || !dynamic_cast<IPointerHandler*>(c)) continue;
    hook(*c, e);
  }
}

}  // namespace platform
