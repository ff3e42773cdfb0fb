#pragma once
// The gunner's stat tables per equipment level (index = level - 1), a settings asset.

#include <vector>

namespace game::core {

class PlayerStatsConfig {
public:
  // Per magazine level: bullets per magazine.
  std::vector<float> reloadTimeLevels;
  // Per weapon level: seconds between two shots.
  std::vector<float> rateTimeLevels;
  // Per ammunition level: damage of one bullet.
  std::vector<float> damageValueLevels;
  // Seconds of a reload.
  float timeToReload = 2;

  template <class V>
  void VisitFields(V& v) {
    v("reloadTimeLevels", reloadTimeLevels);
    v("rateTimeLevels", rateTimeLevels);
    v("damageValueLevels", damageValueLevels);
    v("timeToReload", timeToReload);
  }
};

}  // namespace game::core
