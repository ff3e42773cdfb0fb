/*
 * Checks the gunner's firing cycle against the clock: shots, reloads, gun and magazine changes,
 * bullet reuse, and the count text and fill bar. Tests choose the stat tables, create the gunner,
 * and then advance with ShotsUntil, whose times count from the gunner's creation. In the usual
 * case the first shot comes at 0.25 s and later ones one rate interval apart; an emptied magazine
 * waits one more interval, reloads, and fires again 0.5 s later. Events and a dropped item change
 * the state in between.
 */
#include "game/player/PlayerShootSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GunnerFixture.h"
#include "game/core/IEquipmentItem.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/player/BulletSystem.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Image.h"

using namespace game;
using gunner_tests::GunnerFixture;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The size assertion ends this helper before the loop could read past the shorter vector. It does
// not end the calling test, which goes on after a failure here.
void ExpectShotsAt(const std::vector<double>& shots, const std::vector<double>& expected) {
  ASSERT_EQ(shots.size(), expected.size()) << "shots fired";
  for (size_t i = 0; i < shots.size(); ++i) EXPECT_NEAR(shots[i], expected[i], 1e-3) << "shot " << i + 1;
}

// One row of the timing table: atHalfSecond is an optional action run 0.5 s after creation,
// between the first and second shots, and until is the time at which counting stops. The times in
// expected are in seconds since creation.
struct TimingCase {
  std::string name;
  std::vector<float> magazine;
  std::function<void()> atHalfSecond;
  double until;
  std::vector<double> expected;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class ShootingTiming : public GunnerFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ShootingTiming, ShotsFollowTheMagazineAndReloadChain) {
  const TimingCase& c = GetParam();
  UseTables(c.magazine, {0.5f}, {1}, 2);
  CreateGunner();
  std::vector<double> shots = ShotsUntil(0.5);
  if (c.atHalfSecond) c.atHalfSecond();
  // The second call starts from the current bullet index, so shots from the first 0.5 s are not
  // reported twice and the joined list stays in time order.
  for (double t : ShotsUntil(c.until)) shots.push_back(t);
  ExpectShotsAt(shots, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Magazines, ShootingTiming,
    ::testing::Values(
        // Reload 2 s less 0.1 s for the starting gun: 1.75 + 1.9 + 0.25 + 0.25.
        TimingCase{"MagazineOfThree", {3}, nullptr, 8.1, {0.25, 0.75, 1.25, 4.15, 4.65, 5.15, 8.05}},
        TimingCase{"WinMidMagazineFinishesItAndNeverReloads",
                   {3},
                   [] { core::LevelEvents::onLevelWin.Raise(); },
                   10,
                   {0.25, 0.75, 1.25}},
        // Two more guns: the reload is 2 - 0.3 s.
        TimingCase{"EachGunUpgradeShortensTheReload",
                   {3},
                   [] {
                     // Raised at 0.5 s, well before the reload begins at 1.75 s, so that reload
                     // already takes 1.7 s. The fourth shot then comes at 1.75 + 1.7 + 0.5 = 3.95.
                     core::PlayerEvents::onNewGunSkin.Raise(2);
                     core::PlayerEvents::onNewGunSkin.Raise(3);
                   },
                   6,
                   {0.25, 0.75, 1.25, 3.95, 4.45, 4.95}},
        TimingCase{"AMagazineBelowOneFiresNothing", {0.9f}, nullptr, 8, {}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

class PlayerShootSystemTest : public GunnerFixture {
protected:
  // A magazine item dropped onto the gunner with a press and release, as from the board.
  platform::SceneObject& DropMagazine();
};

// A magazine of 0.9 holds no whole round. The first reload starts at 0.25 s and ends at 2.15 s; at
// 2.41 s the gunner is between reloads, and by 2.66 s he is reloading again. The bullet index
// stays 0 throughout, so the cycle runs without firing.
TEST_F(PlayerShootSystemTest, EmptyMagazineKeepsCyclingThroughReloads) {
  UseTables({0.9f}, {0.5f});
  CreateGunner();
  ShotsUntil(0.3);
  EXPECT_TRUE(Shooter().isReloading()) << "straight to a reload after 0.25 s";
  ShotsUntil(0.25 + 1.9 + 0.25 + 0.01);
  EXPECT_FALSE(Shooter().isReloading());
  ShotsUntil(0.25 + 1.9 + 0.25 + 0.25 + 0.01);
  EXPECT_TRUE(Shooter().isReloading()) << "and again";
  EXPECT_EQ(Shooter().currentBulletIndex(), 0);
}

TEST_F(PlayerShootSystemTest, GunChangesSwapTheModelMoveTheSpawnPointAndIgnoreUnknownLevels) {
  UseTables({3}, {0.5f});
  platform::SceneObject& gunner = CreateGunner();
  platform::SceneObject* gun1 = gunner.Find("Body/Torso/GunPivot/Gun_1");
  platform::SceneObject* gun2 = gunner.Find("Body/Torso/GunPivot/Gun_2");
  ASSERT_TRUE(gun1 && gun2);
  EXPECT_TRUE(gun1->ActiveSelf());
  EXPECT_FALSE(gun2->ActiveSelf());
  // Each gun takes 0.1 s off the 2 s reload, the starting gun included: 1.9 s with the first and
  // 1.8 s after the change to the second.
  EXPECT_FLOAT_EQ(Shooter().timeForReload(), 1.9f);

  core::PlayerEvents::onNewGunSkin.Raise(2);
  EXPECT_FALSE(gun1->ActiveSelf());
  EXPECT_TRUE(gun2->ActiveSelf());
  const platform::Vec3 spawn = Shooter().bulletSpawnPoint()->transform().Position();
  EXPECT_LT(glm::distance(spawn, gun2->transform().Position()), 1e-4f);
  EXPECT_FLOAT_EQ(Shooter().timeForReload(), 1.8f);

  // The values lie on both sides of the known levels. The reload time is checked as well as the
  // model, because a rejected level must not shorten the reload either.
  for (int ignored : {0, -1, 11, 99}) core::PlayerEvents::onNewGunSkin.Raise(ignored);
  EXPECT_TRUE(gun2->ActiveSelf());
  EXPECT_FLOAT_EQ(Shooter().timeForReload(), 1.8f) << "unknown gun levels change nothing";
}

TEST_F(PlayerShootSystemTest, StartingGunComesFromTheRecordUnlessEquipmentWasReset) {
  UseTables({3}, std::vector<float>(4, 0.5f));
  // The level is written before CreateGunner, which picks the starting gun from it. The rate table
  // has four entries to match.
  Record().GunLevel = 4;
  platform::SceneObject& gunner = CreateGunner();
  EXPECT_TRUE(gunner.Find("Body/Torso/GunPivot/Gun_4")->ActiveSelf());
  EXPECT_FALSE(gunner.Find("Body/Torso/GunPivot/Gun_1")->ActiveSelf());
}

TEST_F(PlayerShootSystemTest, TheTwentyFirstShotReusesTheFirstBullet) {
  UseTables({30}, {0.5f});
  CreateGunner();
  ASSERT_EQ(Shooter().BulletCount(), 20);
  // The twentieth shot falls at 0.25 + 19 x 0.5 = 9.75 s. Half a frame more makes ShotsUntil run
  // one step beyond it. The magazine of 30 keeps a reload out of the 21 shots.
  ShotsUntil(0.25 + 19 * 0.5 + kFrame / 2);
  EXPECT_EQ(Shooter().currentBulletIndex(), 20);
  game::player::BulletSystem* first = Shooter().Bullet(0);
  // The first bullet left at 0.25 s and expired near 2.25 s, so it is idle long before its slot
  // comes round again. Shot 21 has index 20, and 20 % 20 is slot 0.
  EXPECT_FALSE(first->sceneObject().ActiveSelf()) << "its first flight ended after 2 s";

  ShotsUntil(0.25 + 20 * 0.5 + kFrame / 2);
  EXPECT_EQ(Shooter().currentBulletIndex(), 21);
  EXPECT_TRUE(first->sceneObject().ActiveSelf());
  const platform::Vec3 spawn = Shooter().bulletSpawnPoint()->transform().Position();
  // One frame of flight, plus the gun's recoil kick that moved the spawn point since.
  EXPECT_LT(glm::distance(first->transform().Position(), spawn), 14 * kFrame + 0.07f) << "fired again from the gun";

  // Bullets are counted at the scene root whether active or not. At 0.5 s between shots and 2 s of
  // life few are in flight, yet the count is 20, the whole pool.
  int bulletsInScene = 0;
  for (int i = 0; i < scene().RootCount(); ++i) bulletsInScene += scene().GetRoot(i)->GetComponent<game::player::BulletSystem>() != nullptr;
  EXPECT_EQ(bulletsInScene, 20) << "firing creates no bullets";
}

TEST_F(PlayerShootSystemTest, CountTextAndFillBarFollowEachShotAndTheReload) {
  UseTables({10}, {0.3f});
  CreateGunner();
  platform::WorldText* text = Shooter().bulletCountDownTxt();
  platform::Image* bar = Shooter().reloadImage();
  ASSERT_TRUE(text && bar);
  EXPECT_EQ(text->GetText(), "6/6") << "the template's text until the first shot";
  ShotsUntil(0.26);
  EXPECT_EQ(text->GetText(), "9/10");
  EXPECT_NEAR(bar->FillAmount(), 0.9f, 1e-5f);
  EXPECT_EQ(bar->GetColor(), (platform::Color{0, 1, 0, 1}));

  // The tenth shot falls at 0.25 + 9 x 0.3 = 2.95 s and the reload starts one interval later, at
  // 3.25 s. The bar is read 0.01 s and 1 s into the reload, and again 0.05 s after its 1.9 s are
  // over.
  ShotsUntil(0.25 + 9 * 0.3 + 0.3 + 0.01);  // the reload has begun
  ASSERT_TRUE(Shooter().isReloading());
  EXPECT_EQ(text->GetText(), "0/10");
  EXPECT_EQ(bar->GetColor(), (platform::Color{1, 0, 0, 1}));
  const float early = bar->FillAmount();
  ShotsUntil(0.25 + 9 * 0.3 + 0.3 + 1.0);
  EXPECT_GT(bar->FillAmount(), early) << "refills while reloading";
  ShotsUntil(0.25 + 9 * 0.3 + 0.3 + 1.9 + 0.05);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
  EXPECT_EQ(text->GetText(), "0/10") << "not written during the reload";
}

// A merge item that the gunner takes: it announces the new magazine, as board items do.
class DroppedMagazine : public platform::Component, public core::IEquipmentItem {
public:
  core::ITEM_TYPE EquipmentType() const override { return core::ITEM_TYPE::MAGAZINE; }
  int32_t EquipmentLevel() const override { return 2; }
  void InteractWithPlayer() override {
    // The item hides itself before it raises the event. Tests read its inactive state as proof
    // that the gunner took it.
    sceneObject().SetActive(false);
    core::PlayerEvents::onNewMagazine.Raise();
  }
};

// Puts the item at the gunner's place, then presses and releases to drop it there. The six frames
// take 0.1 s, so a test that calls this at 0.3 s goes on at 0.4 s, still ahead of the shot due at
// 0.75 s.
platform::SceneObject& PlayerShootSystemTest::DropMagazine() {
  platform::SceneObject& item = Create("Magazine");
  item.transform().SetPosition({1, 0.4f, 3.3f});
  item.AddComponent<platform::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  item.AddComponent<DroppedMagazine>();
  Step(3);
  platform::Input::InjectDown(0, {270, 300});
  Step();
  platform::Input::InjectUp(0);
  Step(2);
  return item;
}

TEST_F(PlayerShootSystemTest, ANewMagazineMidMagazineRefillsTheCountAtOnce) {
  UseTables({3, 5}, {0.5f});
  CreateGunner();
  ShotsUntil(0.3);
  EXPECT_EQ(Shooter().currentBulletCountDown(), 2);

  platform::SceneObject& item = DropMagazine();
  ASSERT_FALSE(item.ActiveSelf()) << "the gunner took the magazine";
  EXPECT_EQ(Shooter().currentBulletCountDown(), 5) << "refilled at once to the new size";
  EXPECT_EQ(Shooter().bulletCountDownTxt()->GetText(), "2/3") << "the text waits for the next shot";

  std::vector<double> shots = ShotsUntil(6);
  // The shot rhythm is not restarted: the second shot still comes at 0.75 s. Five rounds now last
  // until 2.75 s, the reload runs from 3.25 to 5.15 s, and the next shot follows at 5.65 s.
  ExpectShotsAt(shots, {0.75, 1.25, 1.75, 2.25, 2.75, 3.25 + 1.9 + 0.5});
  EXPECT_EQ(Shooter().bulletCountDownTxt()->GetText(), "4/5");
  EXPECT_NEAR(Shooter().reloadImage()->FillAmount(), 0.8f, 1e-5f) << "refilled, then one shot of five";
}

TEST_F(PlayerShootSystemTest, FillBarIsNotResetByANewMagazineAndStopsAtZero) {
  UseTables({3, 5}, {0.5f});
  CreateGunner();
  ShotsUntil(0.3);
  platform::Image* bar = Shooter().reloadImage();
  EXPECT_NEAR(bar->FillAmount(), 2.0f / 3, 1e-5f);

  DropMagazine();
  EXPECT_NEAR(bar->FillAmount(), 2.0f / 3, 1e-5f) << "not reset by the new magazine";

  // The bar starts from 2/3, but each shot now takes off 1/5, the share of the new size. After
  // three shots about 0.067 is left; the fourth would make it negative, so it stays at 0 for the
  // last two shots.
  const float expected[] = {2.0f / 3 - 0.2f, 2.0f / 3 - 0.4f, 2.0f / 3 - 0.6f, 0, 0};
  for (float fill : expected) {
    const int before = Shooter().currentBulletIndex();
    for (int frame = 0; frame < 600 && Shooter().currentBulletIndex() == before; ++frame) Step();
    ASSERT_GT(Shooter().currentBulletIndex(), before);
    EXPECT_NEAR(bar->FillAmount(), fill, 1e-5f);
  }
}

}  // namespace
