#pragma once
// An upgrade button bound to one incremental stat. It shows the stat's level and the cost of the
// next upgrade, is interactable only while the money it was last told about covers that cost,
// and on a click raises OnUpgrade(cost) and raises the stat's level. It never owns the money:
// its owner passes the current money to Refresh and takes the spent amount from OnUpgrade.
//
// Designer-set before creation: the stat, the two texts, the objects shown when affordable or
// not, and the upgrade effects (templates instantiated at the button, effects played in place).

#include <memory>
#include <optional>
#include <vector>

#include "framework/upgrades/IncrementalStat.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Text;
class ParticleEffect;
}  // namespace platform

namespace framework::upgrades {

class IncrementalStatButton : public platform::Component {
public:
  std::shared_ptr<IncrementalStat> stat;
  platform::Ref<platform::Text> levelIndexText;
  platform::Ref<platform::Text> costText;
  std::vector<platform::Ref<platform::SceneObject>> activeWhenEnabled;
  std::vector<platform::Ref<platform::SceneObject>> activeWhenDisabled;
  // Templates with a particle effect at their root, destroyed after the effect's duration.
  std::vector<platform::ObjectTemplate> upgradeEffectsToInstantiate;
  std::vector<platform::Ref<platform::ParticleEffect>> upgradeEffectsToPlay;

  platform::Sink<float>& OnUpgrade = _onUpgrade;

  // The button on the same object; null when there is none.
  platform::Button* Button();
  void Refresh(float money);
  float Money() const { return _money; }
  std::optional<bool> IsEnabled() const { return _isEnabled; }

private:
  void OnCreate() override;
  void OnDestroy() override;
  void OnClick();
  void Upgrade(float cost);

  platform::Ref<platform::Button> _button;
  float _money = 0;
  std::optional<bool> _isEnabled;
  platform::ScopedConnection _clickListener;
  platform::ScopedConnection _levelSubscription;
  std::shared_ptr<IncrementalStat> _subscribedStat;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<float> _onUpgrade;
};

}  // namespace framework::upgrades
