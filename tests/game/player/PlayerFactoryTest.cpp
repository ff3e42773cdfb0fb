/*
 * Checks that the factory creates a gunner only once its template has been loaded, and that
 * objReference follows the newest one. Load has to come before Create; without a loaded template,
 * Create leaves the reference empty. The last test runs the same path through IPlayerFactory,
 * where a small adapter forwards each call to the shared factory instance.
 */
#include "game/player/PlayerFactory.h"

#include <gtest/gtest.h>

#include "GunnerFixture.h"
#include "game/player/IPlayerFactory.h"
#include "testkit/EngineTest.h"

using namespace game;

namespace {

// Built on the plain engine fixture because GunnerFixture would register the player templates, and
// its teardown accepts only info logs while this test provokes another message.
class PlayerFactoryWithoutTemplate : public testkit::EngineTest {};

TEST_F(PlayerFactoryWithoutTemplate, LoadLogsTheMissingTemplateAndCreateDoesNothing) {
  player::PlayerFactory* factory = player::PlayerFactory::Instance();
  factory->Create({1, 0, 0});
  EXPECT_FALSE(factory->objReference) << "nothing before a load";
  factory->Load();
  EXPECT_TRUE(log().Contains("\"Player_root\" does not exist"));
  factory->Create({1, 0, 0});
  EXPECT_FALSE(factory->objReference);
  EXPECT_EQ(scene().RootCount(), 0) << "no gunner (the factory itself is kept across scene loads)";
}

class PlayerFactoryTest : public gunner_tests::GunnerFixture {};

TEST_F(PlayerFactoryTest, ObjReferenceIsTheGunnerCreatedLast) {
  UseTables({5}, {0.5f});
  platform::SceneObject& first = CreateGunner();
  player::PlayerFactory* factory = player::PlayerFactory::Instance();
  factory->Create({4, 0, 2});
  platform::SceneObject* second = factory->objReference.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, &first);
  EXPECT_EQ(second->transform().Position(), platform::Vec3(4, 0, 2));
  // The older gunner stays in the scene where it was; only the reference moves on.
  EXPECT_EQ(first.transform().Position(), gunner_tests::kGunnerPosition);
}

// A maker of the gunner behind the interface: the scene's factory, reached as a service.
class FactoryService : public player::IPlayerFactory {
public:
  platform::SceneObject* objReference() const override { return player::PlayerFactory::Instance()->objReference.Get(); }
  void objReference(platform::SceneObject* gunner) override {
    player::PlayerFactory::Instance()->objReference.Reset(gunner);
  }
  void Load() override { player::PlayerFactory::Instance()->Load(); }
  void Create(platform::Vec3 pos) override { player::PlayerFactory::Instance()->Create(pos); }
};

TEST_F(PlayerFactoryTest, TheFactoryInterfaceReadsAndWritesTheGunnerCreatedLast) {
  UseTables({5}, {0.5f});
  FactoryService service;
  // Calls go through the base type, so the virtual overloads are what gets tested.
  player::IPlayerFactory& factory = service;
  factory.Load();
  factory.Create({2, 0, 1});
  platform::SceneObject* gunner = factory.objReference();
  ASSERT_NE(gunner, nullptr);
  EXPECT_EQ(gunner->transform().Position(), platform::Vec3(2, 0, 1));
  // Only the reference is cleared here; the local pointer is kept so that the same gunner can be
  // put back.
  factory.objReference(nullptr);
  EXPECT_EQ(factory.objReference(), nullptr);
  EXPECT_FALSE(player::PlayerFactory::Instance()->objReference);
  factory.objReference(gunner);
  EXPECT_EQ(player::PlayerFactory::Instance()->objReference.Get(), gunner);
}

}  // namespace
