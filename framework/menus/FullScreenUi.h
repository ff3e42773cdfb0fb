#pragma once
// Keeps its rectangle over the whole screen, wherever it hangs: after the frame's updates it
// copies the world position and size delta of the nearest canvas above it (so its anchors
// should meet at one point and its pivot match the canvas's, the middle).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

class FullScreenUi : public platform::Component {
public:
  platform::UiRect* UiRect();
  // The rectangle of the nearest canvas above, or none.
  platform::UiRect* Copy();
  // Copies it now.
  void Fit();

private:
  void OnEnable() override { Fit(); }
  void OnLateUpdate() override { Fit(); }

  platform::Ref<platform::UiRect> m_rect;
  platform::Ref<platform::UiRect> m_copy;
};

}  // namespace framework::menus
