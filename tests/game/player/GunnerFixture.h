#pragma once
// A level with the gunner made from the real "Player_root" template, with stat tables chosen by
// the test, and helpers to follow his shots frame by frame.

#include <memory>
#include <vector>

#include "content/player/PlayerTemplates.h"
#include "framework/app/SingletonBootstrap.h"
#include "game/core/PlayerSave.h"
#include "game/core/PlayerStatsConfig.h"
#include "game/core/SaveMaster.h"
#include "game/player/PlayerFactory.h"
#include "game/player/PlayerShootSystem.h"
#include "platform/base/SettingsAssets.h"
#include "testkit/EngineTest.h"

namespace gunner_tests {

inline constexpr platform::Vec3 kGunnerPosition{1, -0.25f, 3.5f};

class GunnerFixture : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    framework::app::SingletonBootstrap::BeforeFirstScene();
    content::player::RegisterPlayerTemplates();
  }

  void TearDown() override {
    ExpectOnlyInfoLogs();
    EngineTest::TearDown();
  }

  // Replaces the shipped tables (before the gunner is created).
  static void UseTables(std::vector<float> magazine, std::vector<float> rate, std::vector<float> damage = {1},
                        float timeToReload = 2) {
    auto config = std::make_shared<game::core::PlayerStatsConfig>();
    config->reloadTimeLevels = std::move(magazine);
    config->rateTimeLevels = std::move(rate);
    config->damageValueLevels = std::move(damage);
    config->timeToReload = timeToReload;
    platform::SettingsAssets::Register("PlayerStatsConfig", config);
  }

  static game::core::PlayerSave& Record() { return *game::core::SaveMaster::PlayerSave(); }

  platform::SceneObject& CreateGunner() {
    game::player::PlayerFactory* factory = game::player::PlayerFactory::Instance();
    factory->Load();
    factory->Create(kGunnerPosition);
    _created = engine().time().time;
    return *factory->objReference.Get();
  }

  static game::player::PlayerShootSystem& Shooter() {
    return *game::player::PlayerFactory::Instance()->objReference->GetComponent<game::player::PlayerShootSystem>();
  }

  double SinceCreation() const { return const_cast<GunnerFixture*>(this)->engine().time().time - _created; }

  // Steps until `seconds` after the gunner's creation; returns the moments of the shots fired.
  std::vector<double> ShotsUntil(double seconds) {
    std::vector<double> shots;
    int fired = Shooter().currentBulletIndex();
    while (SinceCreation() < seconds - 1e-6) {
      Step();
      for (; fired < Shooter().currentBulletIndex(); ++fired) shots.push_back(SinceCreation());
    }
    return shots;
  }

private:
  double _created = 0;
};

}  // namespace gunner_tests
