#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace framework::publisher {

// A background shown while an ad loads: Activate shows it and keeps the close callback,
// Deactivate hides it and drops the callback, ButtonClose calls it and then deactivates.
class LoadingAdsBackground : public platform::Component {
public:
  void Activate(std::function<void()> closeCallback);
  void Deactivate();
  void ButtonClose();

private:
  std::function<void()> callback;
};

}  // namespace framework::publisher
