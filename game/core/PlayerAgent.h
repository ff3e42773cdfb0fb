#pragma once
// The player as the framework's currency modules see him: the vault account "PlayerAccount"
// (opened on first use, with a balance of the main currency from the first frame), a position
// 1.5 units above his own, always active. GiveMoney is a debug command adding 10000 of the main
// currency. Collect and interaction callbacks do nothing: the game's own flow keeps its money in
// the player record.
//
// The currency drawer that shows the account is a screen; whoever builds it links it through
// onAccountReady, which is raised once the account exists.

#include <string>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace framework::vault {
class Account;
}

namespace game::core {

class PlayerAgent : public platform::Component {
public:
  static constexpr const char* AccountId = "PlayerAccount";
  static constexpr float GiveMoneyAmount = 10000;

  // Null before the vault is initialised.
  framework::vault::Account* Account();
  platform::Vec3 Position() const;
  bool IsActive() const { return true; }
  void OnCollect() {}
  void OnInteract() {}
  void GiveMoney();

  platform::Sink<framework::vault::Account&>& onAccountReady = _onAccountReady;

private:
  void OnStart() override;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<framework::vault::Account&> _onAccountReady;
};

}  // namespace game::core
