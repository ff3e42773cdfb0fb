#pragma once
// An overlay that shows every gain of a linked account as currency icons popping out at the
// gain's screen position and flying to a target rectangle. One icon per whole unit of the gain
// (rounded up, at most `max`); a spend shows none. Icons are images under this object, reused
// once their flight has ended (an icon is busy while its object is active).

#include <memory>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class Image;
class UiRect;
}  // namespace platform

namespace framework::vault {

class Account;
struct Currency;

class VaultCanvas : public platform::Component {
public:
  platform::Ref<platform::Camera> cam;
  platform::Vec2 distanceRange{50, 150};
  platform::Vec2 durationRange{0.3f, 0.6f};
  int max = 100;
  std::vector<platform::Ref<platform::Image>> items;

  Account* LinkedAccount() const;
  void Link(Account* account, platform::UiRect* root);
  void Unlink();
  void GainAnimation(const std::shared_ptr<Currency>& currency, float amount, platform::Vec3 worldPosition);
  void GainAnimation(const std::shared_ptr<Currency>& currency, platform::Vec2 screenPosition);

  // Icons in flight now.
  int BusyCount() const;

private:
  void OnDestroy() override;
  platform::Image* FreeImage();

  std::weak_ptr<Account> account;
  platform::Ref<platform::UiRect> root;
  platform::ScopedConnection _subscription;
  platform::Vec2 rand{0, 0};
  platform::Vec2 pos{0, 0};
  float dur = 0;
};

}  // namespace framework::vault
