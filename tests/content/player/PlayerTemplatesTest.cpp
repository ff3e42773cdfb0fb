/*
 * Checks the player's content: the shipped settings, the gunner built by the factory, his shooting
 * and aiming, and the aiming surface laid over the screen. Most tests get a gunner from
 * CreateGunner, advance the engine by exact frames or raise a player event, then read his
 * components and child objects. The surface tests call AddPlayerToLevel instead and look at what
 * it puts in the current and persistent scenes. Timing checks rely on a step of 1/60 second. The
 * log check in TearDown applies to every test of the fixture.
 */
#include "content/player/PlayerTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/player/GunnerSettings.h"
#include "framework/app/SingletonBootstrap.h"
#include "game/core/PlayerEvents.h"
#include "game/core/PlayerStats.h"
#include "game/core/PlayerEvents.h"
#include "game/core/PlayerStatsConfig.h"
#include "game/player/PlayerIKResolver.h"
#include "game/player/BulletSystem.h"
#include "game/player/PlayerFactory.h"
#include "game/player/PlayerLifeSystem.h"
#include "game/player/PlayerRotationUIHandler.h"
#include "game/player/PlayerShootSystem.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

using namespace game;

namespace {

constexpr platform::Vec3 kGunnerPosition{1, -0.25f, 3.5f};

class PlayerTemplatesTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    framework::app::SingletonBootstrap::BeforeFirstScene();
    content::player::RegisterPlayerTemplates();
  }
  // The logs are examined before the base class takes the engine down, so messages from the whole
  // test body count.
  void TearDown() override {
    ExpectOnlyInfoLogs();
    EngineTest::TearDown();
  }
  // Load has to come before Create, and Create leaves the new gunner in objReference. The returned
  // reference is to the factory's gunner, not to a copy.
  static platform::SceneObject& CreateGunner() {
    player::PlayerFactory* factory = player::PlayerFactory::Instance();
    factory->Load();
    factory->Create(kGunnerPosition);
    return *factory->objReference.Get();
  }
  // Gives the position of the first component that is a T or derives from it, or -1 if there is
  // none. Comparing two positions shows which component was added first.
  template <class T>
  static int IndexOf(const platform::SceneObject& object) {
    for (int i = 0; i < object.ComponentCount(); ++i)
      if (dynamic_cast<T*>(object.GetComponentAt(i))) return i;
    return -1;
  }
};

TEST_F(PlayerTemplatesTest, ShippedNumbersMatchTheDesign) {
  auto stats = platform::SettingsAssets::Load<core::PlayerStatsConfig>("PlayerStatsConfig");
  ASSERT_TRUE(stats);
  EXPECT_GE(stats->reloadTimeLevels.size(), 10u);
  EXPECT_GE(stats->rateTimeLevels.size(), 10u);
  EXPECT_GE(stats->damageValueLevels.size(), 10u);
  EXPECT_FLOAT_EQ(stats->timeToReload, 2);

  auto gunner = platform::SettingsAssets::Load<content::player::GunnerSettings>("Gunner");
  ASSERT_TRUE(gunner);
  EXPECT_FLOAT_EQ(gunner->playerLife, 5);
  EXPECT_FLOAT_EQ(gunner->bulletSpeed, 14);
  EXPECT_FLOAT_EQ(gunner->bulletLifetime, 2);
  // The settings count in int and the tables in size_t, hence the cast. A table longer than the
  // set of models would leave its top levels without a gun to show.
  EXPECT_GE(gunner->gunLevels, static_cast<int>(stats->rateTimeLevels.size())) << "a gun model per weapon level";
  EXPECT_GE(gunner->bulletLooks, static_cast<int>(stats->damageValueLevels.size()));
}

TEST_F(PlayerTemplatesTest, TheGunnerCarriesHisPartsWhereTheLevelNeedsThem) {
  platform::SceneObject& gunner = CreateGunner();
  EXPECT_LT(glm::distance(gunner.transform().Position(), kGunnerPosition), 1e-5f);
  EXPECT_GE(IndexOf<core::PlayerStats>(gunner), 0);
  // A missing shooter has index -1 and fails this too, since the stats' index was just found to be
  // 0 or more.
  EXPECT_LT(IndexOf<core::PlayerStats>(gunner), IndexOf<player::PlayerShootSystem>(gunner))
      << "the stats are created before the shooter";
  EXPECT_FLOAT_EQ(gunner.GetComponent<player::PlayerLifeSystem>()->playerLife(), 5);

  auto* dropZone = gunner.GetComponent<platform::BoxCollider>();
  // The pointer is tested first, so isTrigger is read only if there is a collider.
  ASSERT_TRUE(dropZone && dropZone->isTrigger);
  const platform::Bounds bounds = dropZone->Bounds();
  EXPECT_NEAR(bounds.Size().x, 1.6f, 1e-4f);
  EXPECT_NEAR(bounds.Size().y, 2.0f, 1e-4f);
  EXPECT_NEAR(bounds.Size().z, 1.2f, 1e-4f);
  // The zone is 1.2 deep around z 3.5, so it begins at 3.5 - 0.6 = 2.9. An item 0.7 deep reaches
  // 0.35 ahead of its centre, which gives the 2.55 in the message.
  EXPECT_NEAR(bounds.Min().z, 2.9f, 1e-4f) << "a held item (0.7 deep) overlaps it from z 2.55 on";

  auto& shooter = *gunner.GetComponent<player::PlayerShootSystem>();
  EXPECT_EQ(shooter.BulletCount(), 20);
  ASSERT_NE(shooter.WorldCanvas(), nullptr);
  EXPECT_LT(glm::distance(shooter.WorldCanvas()->transform().Position(), kGunnerPosition), 1e-5f)
      << "the count display stands over the gunner";
  // No step has run yet, so the full magazine and the full bar must be set up during creation.
  EXPECT_EQ(shooter.bulletCountDownTxt()->GetText(), "6/6");
  EXPECT_FLOAT_EQ(shooter.reloadImage()->FillAmount(), 1);
  EXPECT_EQ(shooter.reloadImage()->GetFillMethod(), platform::FillMethod::Horizontal);
  for (int level = 1; level <= 10; ++level)
    EXPECT_NE(gunner.Find("Body/Torso/GunPivot/Gun_" + std::to_string(level)), nullptr) << level;
}

TEST_F(PlayerTemplatesTest, WithTheShippedTablesTheFirstShotComesAfterAQuarterSecond) {
  CreateGunner();
  auto& shooter = *player::PlayerFactory::Instance()->objReference->GetComponent<player::PlayerShootSystem>();
  // 14 frames make 0.233 seconds, just short of the quarter second; the 15th reaches 0.25 and must
  // bring the shot.
  Step(14);
  EXPECT_EQ(shooter.currentBulletIndex(), 0);
  Step();
  EXPECT_EQ(shooter.currentBulletIndex(), 1);
  EXPECT_EQ(shooter.bulletCountDownTxt()->GetText(), "5/6");  // a magazine of 6 at level 1
  EXPECT_NEAR(shooter.reloadImage()->FillAmount(), 5.0f / 6, 1e-5f);
}

TEST_F(PlayerTemplatesTest, TheGunDisplayBurstsWhereTheNewGunIsShown) {
  CreateGunner();
  Step();
  core::PlayerEvents::onNewGunSkin.Raise(2);
  // Exactly one frame, because the reach worked out below allows the particles one frame of
  // travel.
  Step();
  const platform::SceneObject* burst = scene().Find(std::string(content::player::kGunDisplayFxTemplate) + "(Clone)");
  ASSERT_NE(burst, nullptr);
  const auto* fx = burst->GetComponent<platform::ParticleEffect>();
  // An empty burst would make the loop at the end pass without checking anything.
  ASSERT_GT(fx->ParticleCount(), 0);
  const platform::Vec3 shown =
      platform::SettingsAssets::Load<content::player::GunnerSettings>("Gunner")->gunPresentationPosition;
  // The display spot must be well away from the origin, or a burst left at the origin could pass
  // as well.
  ASSERT_GT(glm::length(shown), 1);
  // Born within the emitter's radius, then one frame at the fastest speed.
  const float reach = fx->shapeRadius + (fx->speed + fx->speedVariation) / 60.0f + 1e-3f;
  for (const platform::Particle& p : fx->Particles()) EXPECT_LE(glm::distance(p.position, shown), reach);
}

TEST_F(PlayerTemplatesTest, BulletsReachTheFarSideOfTheSpawnArea) {
  CreateGunner();
  auto& shooter = *player::PlayerFactory::Instance()->objReference->GetComponent<player::PlayerShootSystem>();
  // Just past the first shot at 0.25 seconds, so exactly one bullet is out and it is number 0.
  StepSeconds(0.26);
  ASSERT_EQ(shooter.currentBulletIndex(), 1);
  player::BulletSystem& bullet = *shooter.Bullet(0);
  float farthest = 0;
  // 200 frames are 3.3 seconds, longer than the bullet's 2 second lifetime, so the limit only
  // stops a bullet that never switches off. At 14 units a second, a straight flight along z covers
  // up to 28 units from about z 3.5.
  for (int frame = 0; frame < 200 && bullet.sceneObject().ActiveSelf(); ++frame) {
    // The position is taken before each step, so the last one recorded is from a frame in which
    // the bullet was still active.
    farthest = std::max(farthest, bullet.transform().Position().z);
    Step();
  }
  EXPECT_FALSE(bullet.sceneObject().ActiveSelf());
  EXPECT_GT(farthest, 18) << "zombies spawn up to z 18";
}

TEST_F(PlayerTemplatesTest, TheAimingSurfaceCoversTheScreenAboveTheBoard) {
  content::player::AddPlayerToLevel(scene());
  Step();
  player::PlayerRotationUIHandler* handler = player::PlayerRotationUIHandler::Instance();
  ASSERT_NE(handler, nullptr);
  platform::SceneObject* surface = handler->sceneObject().Find("SafeArea/AimSurface");
  ASSERT_NE(surface, nullptr);
  const platform::Rect area = surface->GetComponent<platform::UiRect>()->ScreenRect();
  // On a screen 1170 high the surface runs from 351 to 1053, across the full width of 540.
  EXPECT_NEAR(area.YMin(), 1170 * 0.3f, 0.5f);
  EXPECT_NEAR(area.YMax(), 1170 * 0.9f, 0.5f);
  EXPECT_NEAR(area.width, 540, 0.5f);

  // The first point, at height 585, is inside the surface; the second, at 234, is below its lower
  // edge. The surface has to catch the pointer even though its image is fully transparent.
  EXPECT_EQ(platform::UiEventSystem::ElementAt({270, 1170 * 0.5f}), surface);
  EXPECT_EQ(platform::UiEventSystem::ElementAt({270, 1170 * 0.2f}), nullptr) << "the board stays reachable";
  EXPECT_EQ(surface->GetComponent<platform::Image>()->GetColor().a, 0) << "transparent";

  platform::SceneObject* hint = handler->ftueGO();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Find("Label")->GetComponent<platform::Text>()->GetText(), "Drag to aim");
  EXPECT_EQ(hint->Find("ArrowRight")->GetComponent<platform::Image>()->SpriteName(), "arrow");
}

TEST_F(PlayerTemplatesTest, ALevelLoadedLaterAddsNoSecondAimingSurfaceOrFactory) {
  content::player::AddPlayerToLevel(scene());
  Step();
  platform::Scene& persistent = engine().scenes().PersistentScene();
  ASSERT_NE(persistent.Find(content::player::kAimCanvasName), nullptr) << "kept across scene loads";
  ASSERT_NE(persistent.Find(content::player::kPlayerFactoryName), nullptr);

  // Adding the player to the same scene again plays the part of a later level.
  content::player::AddPlayerToLevel(scene());
  Step();
  // Checked after a step, so a duplicate may either not be created at all or be gone by the end of
  // that frame.
  EXPECT_EQ(scene().Find(content::player::kAimCanvasName), nullptr);
  EXPECT_EQ(scene().Find(content::player::kPlayerFactoryName), nullptr);
}

}  // namespace

// With a rifle the torso turns 30 degrees off the aim (a shooter's bladed stance) and the rifle is
// held across the chest turned back by as much: it is carried by the torso, lies on the line
// from the chest to the aim target and points along it, wherever the aim is.
TEST_F(PlayerTemplatesTest, TheRifleIsHeldAcrossTheTurnedChestAndPointsAlongTheAimLine) {
  platform::SceneObject& gunner = CreateGunner();
  Step();
  core::PlayerEvents::onNewGunSkin.Raise(3);
  auto& ik = *gunner.GetComponent<player::PlayerIKResolver>();
  platform::SceneObject* torso = gunner.Find("Body/Torso");
  platform::SceneObject* pivot = gunner.Find("Body/Torso/GunPivot");
  platform::SceneObject* target = gunner.Find("AimTarget");
  const platform::SceneObject* muzzle = gunner.GetComponent<player::PlayerShootSystem>()->bulletSpawnPoint();
  ASSERT_TRUE(torso && pivot && target && muzzle);
  // The angle about the vertical axis, measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0,
  // 0) gives 90. Height is ignored, so only the turn is compared.
  auto bearing = [](const platform::Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); };
  for (float t : {0.0f, 0.5f, 0.8f}) {
    ik.StartIKAnimation(t);
    Step(3);
    const platform::Vec3 chest = torso->transform().Position();
    const float aim = bearing(target->transform().Position() - chest);
    EXPECT_NEAR(bearing(torso->transform().Forward()) - aim, 30, 0.5f) << "aim " << t;
    EXPECT_NEAR(bearing(pivot->transform().Position() - chest), aim, 0.5f) << "held on the aim line, aim " << t;
    // Measured from the muzzle, not the chest, since this is the line the gun itself must point
    // along.
    const platform::Vec3 toTarget = glm::normalize(target->transform().Position() - muzzle->transform().Position());
    // Both vectors have length 1, so the dot product is the cosine of the angle between them.
    // Above cos(1 degree), about 0.99985, they differ by less than one degree, up and down
    // included.
    EXPECT_GT(glm::dot(muzzle->transform().Forward(), toTarget), std::cos(glm::radians(1.0f)))
        << "the muzzle points at the aim target, aim " << t;
    // An Euler angle may come back as 330 instead of -30; the remainder by 360 brings both to -30.
    EXPECT_NEAR(std::remainder(platform::math::ToEuler(pivot->transform().LocalRotation()).y, 360.0f), -30, 0.5f)
        << "the rifle turns back by the torso's offset, aim " << t;
  }
}
