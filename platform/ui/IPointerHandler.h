#pragma once
// Marks a component that takes UI pointer events. The UI event system delivers press, drag,
// release and click (the component's OnPointerDown / Drag / Up / Click hooks) to the nearest
// object, from the element hit upward through its parents, that carries an enabled component
// deriving from this interface; every such component on that object receives them.
//
//   class AimSurface : public Component, public IPointerHandler {
//     void OnPointerDrag(const PointerEvent& e) override;
//   };

namespace platform {

class IPointerHandler {
public:
  virtual ~IPointerHandler() = default;
};

}  // namespace platform
