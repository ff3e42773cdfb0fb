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

  // At most 1000 levels per table; an empty table takes the built-in one.
  template <class C>
  void CheckFields(C& c) {
    c.Size("reloadTimeLevels", reloadTimeLevels, 0, 1000);
    c.Each("reloadTimeLevels", reloadTimeLevels, 1.f, 10000.f);
    c.NotEmpty("reloadTimeLevels", reloadTimeLevels);
    c.Size("rateTimeLevels", rateTimeLevels, 0, 1000);
    c.Each("rateTimeLevels", rateTimeLevels, 0.01f, 60.f);
    c.NotEmpty("rateTimeLevels", rateTimeLevels);
    c.Size("damageValueLevels", damageValueLevels, 0, 1000);
    c.Each("damageValueLevels", damageValueLevels, 0.f, 1e6f);
    c.NotEmpty("damageValueLevels", damageValueLevels);
    c("timeToReload", timeToReload, 0.f, 600.f);
  }
  // The tables used when an asset is refused or a table holds a value out of range.
  static PlayerStatsConfig Fallback();
};

}  // namespace game::core
