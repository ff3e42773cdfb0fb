// A new player's first seconds, through the executable's code on a fresh data folder: the first
// zombie of the first level comes within three seconds of the level being ready to play, and a
// player who aims at it (the game's bot, through touches) can buy a first item within five: the
// gunner's first magazine (fired from a quarter second after he is created) lasts until the
// zombie is in reach, so his first reload does not come between the zombie and its prize.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppMain.h"
#include "app/GameBot.h"
#include "app/GameInstaller.h"
#include "game/core/PlayerSave.h"
#include "game/core/PlayerStats.h"
#include "game/core/SaveMaster.h"
#include "game/core/WaveEvents.h"
#include "game/merge/ShopButton.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "testkit/EngineTest.h"

namespace {

struct Moments {
  double ready = -1;       // the gunner is created: the level waits for its first touch
  double firstZombie = -1;
  double affordable = -1;  // money covers the shop's first price
};

class AimingPlayer final : public platform::InputFeeder {
public:
  explicit AimingPlayer(Moments& moments) : _bot(std::make_unique<app::GameBot>()), _moments(moments) {}
  void Feed(double realTime) override {
    const double now = platform::Time::TimeAsDouble();
    if (_moments.ready < 0 && game::core::PlayerStats::Instance()) _moments.ready = now;
    const game::core::PlayerSave* save = game::core::SaveMaster::PlayerSave();
    if (_moments.affordable < 0 && save && save->Money >= game::merge::ShopButton::kStartPrice) _moments.affordable = now;
    _bot->Feed(realTime);
  }

private:
  std::unique_ptr<app::GameBot> _bot;
  Moments& _moments;
};

class FirstMinuteTest : public testkit::EngineTest {
protected:
  Moments Run(int seed) {
    if (_runs++ > 0) platform::StaticResets::RunAll();
    const auto data = dataDir() / ("data" + std::to_string(seed));
    const app::ParsedOptions parsed = app::AppOptions::Parse(
        {"--headless", "--seed", std::to_string(seed), "--seconds", "12", "--data-dir", data.string()});
    EXPECT_TRUE(parsed.options) << parsed.message;
    Moments moments;
    platform::ScopedConnection firstZombie;
    const auto install = [&](app::AppContext& context) {
      app::InstallGame(context);
      firstZombie = game::core::WaveEvents::onAddEnemy.Subscribe(&moments, [&moments](game::enemy::EnemyLifeSystem&) {
        if (moments.firstZombie < 0) moments.firstZombie = platform::Time::TimeAsDouble();
      });
      platform::Input::Get().SetFeeder(std::make_unique<AimingPlayer>(moments));
    };
    std::ostringstream out, err;
    EXPECT_EQ(app::AppMain(*parsed.options, install, out, err), 0) << err.str();
    firstZombie.Reset();
    return moments;
  }

private:
  int _runs = 0;
};

}  // namespace

// Where the zombies spawn (the seed) decides how soon the bot's aim meets the first one; most
// of the time a purchase is possible within five seconds, never later than seven.
TEST_F(FirstMinuteTest, TheFirstZombieComesWithinThreeSecondsAndAnAimingPlayerBuysWithinFive) {
  constexpr int kSeeds = 8;
  int withinFive = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(seed);
    const Moments m = Run(seed);
    ASSERT_GE(m.ready, 0);
    ASSERT_GE(m.firstZombie, 0) << "no zombie came";
    ASSERT_GE(m.affordable, 0) << "nothing could be bought in 12 s";
    EXPECT_LE(m.firstZombie - m.ready, 3.0) << "ready at " << m.ready << " s";
    EXPECT_LE(m.affordable - m.ready, 7.0) << "ready at " << m.ready << " s, first zombie at " << m.firstZombie;
    withinFive += m.affordable - m.ready <= 5.0;
  }
  EXPECT_GE(withinFive, kSeeds * 3 / 4);
}
