/*
 * Checks how the gunner's equipment levels become reload, rate and damage stats, and how dropped
 * items raise them. A test prepares the save record and the stat tables first and only then builds
 * the gunner, because the starting levels are read while it is made. Items reach the gunner
 * through a fake drop zone whose stay event carries a collider, and the checks then read the
 * stats, the shared save record, the record file on disk and the log.
 */
#include "game/core/PlayerStats.h"

#include <gtest/gtest.h>

#include "platform/base/SettingsAssets.h"

#include <memory>

#include "framework/app/SingletonBootstrap.h"
#include "game/core/IEquipmentItem.h"
#include "game/core/ITriggerObserver.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveMaster.h"
#include "platform/base/FileSystem.h"
#include "platform/base/JsonRecord.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/WorldText.h"
#include "testkit/EngineTest.h"

using namespace game::core;
using platform::SceneObject;

namespace {

// A drop zone whose stay event the test raises by hand.
class FakeDropZone : public platform::Component, public ITriggerObserver {
public:
  // Handed out by reference through TriggerStayEvent, so a raise on this member reaches the
  // handlers that were subscribed through the interface.
  platform::Signal<platform::Collider&> onStay;
  TriggerEvent& TriggerStayEvent() override { return onStay; }
};

class FakeItem : public platform::Component, public IEquipmentItem {
public:
  ITEM_TYPE type = ITEM_TYPE::WEAPON;
  int32_t level = 1;
  // Tells an accepted item from an ignored one: 1 after an equip, still 0 after a refusal.
  int taken = 0;
  ITEM_TYPE EquipmentType() const override { return type; }
  int32_t EquipmentLevel() const override { return level; }
  void InteractWithPlayer() override { ++taken; }
};

class PlayerStatsTest : public testkit::EngineTest {
protected:
  // The singletons have to be up before a test touches the record, since Record() dereferences the
  // very pointer asserted here.
  void SetUp() override {
    EngineTest::SetUp();
    framework::app::SingletonBootstrap::BeforeFirstScene();
    ASSERT_NE(SaveMaster::PlayerSave(), nullptr);
    config = std::make_shared<PlayerStatsConfig>();
    // Tables are indexed by level minus one: level 3 reads reloadTimeLevels[2], which is 8. The
    // damage table has three entries against four in the other two, so damage runs out of entries
    // from level 4 on.
    config->reloadTimeLevels = {5, 6, 8, 10};
    config->rateTimeLevels = {0.5f, 0.42f, 0.35f, 0.3f};
    config->damageValueLevels = {1, 1.5f, 2};
    config->timeToReload = 1.5f;
  }

  // Builds the gunner through a template whose builder reads `config` when it runs, so a test may
  // edit the tables or null the pointer up to this call. It may be called several times in one
  // test; `zone` then belongs to the newest gunner, and Drop reaches only that one.
  PlayerStats& MakeGunner() {
    platform::ObjectTemplates::Register("Gunner", [this](SceneObject& root) {
      // This local hides the fixture's `zone`, which is filled further down from the instantiated
      // object.
      auto& zone = root.AddComponent<FakeDropZone>();
      auto& stats = root.AddComponent<PlayerStats>();
      stats.SetPlayerStatsConfig(config);
      stats.SetTriggerObserver(&zone);
    });
    SceneObject* gunner = platform::ObjectTemplates::Instantiate("Gunner");
    zone = gunner->GetComponent<FakeDropZone>();
    return *gunner->GetComponent<PlayerStats>();
  }

  // Collider and item share one object because the stay event hands over only a collider, and the
  // item has to be found from it.
  FakeItem& Item(ITEM_TYPE type, int32_t level) {
    SceneObject& o = Create("item");
    auto& collider = o.AddComponent<platform::BoxCollider>();
    auto& item = o.AddComponent<FakeItem>();
    item.type = type;
    item.level = level;
    items.push_back(&collider);
    return item;
  }
  // The event is raised synchronously, so stats and record can be checked on the next line without
  // a step. A gunner must exist first, as `zone` is null until MakeGunner has run.
  void Drop(const FakeItem& item) { zone->onStay.Raise(*item.sceneObject().GetComponent<platform::BoxCollider>()); }

  static PlayerSave& Record() { return *SaveMaster::PlayerSave(); }

  std::shared_ptr<PlayerStatsConfig> config;
  FakeDropZone* zone = nullptr;
  std::vector<platform::BoxCollider*> items;
};

}  // namespace

TEST_F(PlayerStatsTest, StartsFromTheRecordsLevelsAndTakesTheLastEntryPastATable) {
  Record().MagazineLevel = 3;
  // Gun level 2 picks rate entry 1, which is 0.42, and magazine level 3 picks reload entry 2,
  // which is 8.
  Record().GunLevel = 2;
  Record().AmmoLevel = 7;  // beyond the damage table
  PlayerStats& stats = MakeGunner();
  EXPECT_EQ(PlayerStats::Instance(), &stats);
  EXPECT_FLOAT_EQ(stats.reloadTime(), 8);
  EXPECT_FLOAT_EQ(stats.rateTime(), 0.42f);
  // No entry for level 7: the bare default (damage 1) would leave a level-7 gunner killing
  // nothing; he keeps the table's best, and the short table is named once.
  EXPECT_FLOAT_EQ(stats.damageValue(), config->damageValueLevels.back());
  EXPECT_EQ(stats.ammoCurrentLevel(), 7);
  EXPECT_FLOAT_EQ(stats.timeToReload(), 1.5f);
  // A single warning for the short damage table; the two tables that do cover their levels must
  // add none.
  EXPECT_EQ(log().Count(platform::LogType::Warning), 1);
  EXPECT_TRUE(log().Contains("Settings asset PlayerStatsConfig: damageValueLevels has " +
                             std::to_string(config->damageValueLevels.size()) + " levels, fewer than the gunner's level 7"));
  EXPECT_EQ(platform::SettingsAssets::ProblemCount(), 1);
}

TEST_F(PlayerStatsTest, WithoutASaveMasterEverySlotTakesTheFirstEntryOfItsTable) {
  // Drops the singletons that SetUp made. It has to happen before the gunner is built, or the
  // gunner would still find a record to read.
  platform::StaticResets::RunAll();
  ASSERT_EQ(SaveMaster::Instance(), nullptr);
  config->rateTimeLevels[0] = 0.45f;
  // Moved off the bare default damage of 1, so that reading 1.25 below proves the value came from
  // the table.
  config->damageValueLevels[0] = 1.25f;
  PlayerStats& stats = MakeGunner();
  EXPECT_TRUE(log().Contains("PlayerStats: SaveMaster is missing; the gunner starts with level-1 equipment"));
  EXPECT_FLOAT_EQ(stats.reloadTime(), 5);
  EXPECT_FLOAT_EQ(stats.rateTime(), 0.45f);
  EXPECT_FLOAT_EQ(stats.damageValue(), 1.25f);
  EXPECT_EQ(stats.magazineCurrentLevel(), 1);
  EXPECT_EQ(stats.weaponCurrentLevel(), 1);
  EXPECT_EQ(stats.ammoCurrentLevel(), 1);
}

TEST_F(PlayerStatsTest, AfterAWinEverySlotStartsAtLevelOneWhileTheRecordKeepsItsLevels) {
  // With this flag set the starting levels ignore the record but do not rewrite it, which is why
  // GunLevel is still 4 after the gunner is built.
  Record().NeedToResetEquipmentProgress = 1;
  Record().MagazineLevel = 3;
  Record().GunLevel = 4;
  Record().AmmoLevel = 2;
  PlayerStats& stats = MakeGunner();
  EXPECT_FLOAT_EQ(stats.reloadTime(), 5);
  EXPECT_FLOAT_EQ(stats.rateTime(), 0.5f);
  EXPECT_FLOAT_EQ(stats.damageValue(), 1);
  EXPECT_EQ(stats.magazineCurrentLevel(), 1);
  EXPECT_EQ(stats.weaponCurrentLevel(), 1);
  EXPECT_EQ(stats.ammoCurrentLevel(), 1);
  EXPECT_EQ(Record().GunLevel, 4);

  // Level 2 is accepted although the record says 4, because the item is compared with the slot,
  // which stands at 1.
  Drop(Item(ITEM_TYPE::WEAPON, 2));
  EXPECT_EQ(stats.weaponCurrentLevel(), 2);
  EXPECT_EQ(Record().GunLevel, 2) << "the first equip overwrites the old level";
}

TEST_F(PlayerStatsTest, EquipsOnlyItemsAboveLevelOneAndAboveTheSlot) {
  PlayerStats& stats = MakeGunner();
  FakeItem& first = Item(ITEM_TYPE::WEAPON, 1);
  Drop(first);
  EXPECT_EQ(first.taken, 0) << "level-1 items are never equipped";

  // Levels may jump: going from 1 straight to 3 takes rate entry 2, which is 0.35, without passing
  // through 0.42.
  FakeItem& weapon = Item(ITEM_TYPE::WEAPON, 3);
  Drop(weapon);
  EXPECT_EQ(weapon.taken, 1);
  EXPECT_EQ(stats.weaponCurrentLevel(), 3) << "level 2 is skipped";
  EXPECT_FLOAT_EQ(stats.rateTime(), 0.35f);
  EXPECT_EQ(Record().GunLevel, 3);

  FakeItem& equal = Item(ITEM_TYPE::WEAPON, 3);
  Drop(equal);
  EXPECT_EQ(equal.taken, 0) << "an equal level does not improve the slot";

  FakeItem& magazine = Item(ITEM_TYPE::MAGAZINE, 2);
  Drop(magazine);
  EXPECT_EQ(magazine.taken, 1);
  EXPECT_FLOAT_EQ(stats.reloadTime(), 6);
  EXPECT_EQ(Record().MagazineLevel, 2);
  EXPECT_EQ(stats.weaponCurrentLevel(), 3) << "slots are independent";
}

// The record file holds an equip at once, not only after the next kill or wave: a page closed or
// an app killed in between would lose it.
TEST_F(PlayerStatsTest, AnEquipReachesTheRecordFileAtOnce) {
  MakeGunner();
  const std::filesystem::path file = dataDir() / "PlayerSave.save";
  for (const auto& [type, field] : {std::pair{ITEM_TYPE::WEAPON, "GunLevel"}, std::pair{ITEM_TYPE::AMMO, "AmmoLevel"},
                                    std::pair{ITEM_TYPE::MAGAZINE, "MagazineLevel"}}) {
    // The file is read back right after the drop with no step in between, so a save put off to a
    // later frame would fail here.
    Drop(Item(type, 2));
    std::string text;
    ASSERT_TRUE(platform::ReadFile(file, text, nullptr)) << field;
    nlohmann::ordered_json json;
    ASSERT_TRUE(platform::json::Parse(text, json, nullptr)) << text;
    // A missing field reads as 0 and so fails in the same way as a wrong level.
    EXPECT_EQ(json.value(field, 0), 2) << field << " in " << text;
  }
}

TEST_F(PlayerStatsTest, ALevelBeyondTheTableRaisesTheSlotButKeepsTheStat) {
  PlayerStats& stats = MakeGunner();
  // Brings the damage to the last entry, 2, so that the level-9 drop has an earlier value to keep
  // that differs from the default of 1.
  Drop(Item(ITEM_TYPE::AMMO, 3));
  EXPECT_FLOAT_EQ(stats.damageValue(), 2);
  FakeItem& beyond = Item(ITEM_TYPE::AMMO, 9);
  Drop(beyond);
  EXPECT_EQ(beyond.taken, 1);
  EXPECT_EQ(stats.ammoCurrentLevel(), 9);
  EXPECT_EQ(Record().AmmoLevel, 9);
  EXPECT_FLOAT_EQ(stats.damageValue(), 2) << "the previous stat stays";
}

TEST_F(PlayerStatsTest, AnUnknownKindIsLoggedAndChangesNothing) {
  PlayerStats& stats = MakeGunner();
  // Level 5 would improve any of the three slots, so the unknown kind is the only reason left for
  // the refusal.
  FakeItem& odd = Item(static_cast<ITEM_TYPE>(7), 5);
  Drop(odd);
  EXPECT_EQ(odd.taken, 0);
  EXPECT_TRUE(log().Contains("Type not found"));
  EXPECT_EQ(stats.weaponCurrentLevel(), 1);
  EXPECT_EQ(stats.ammoCurrentLevel(), 1);
  EXPECT_EQ(stats.magazineCurrentLevel(), 1);
}

TEST_F(PlayerStatsTest, ObjectsWithoutAnItemAreIgnoredAndMissingTablesDoNotCrash) {
  // The builder passes this null on to the gunner, so it has to be cleared before MakeGunner.
  config = nullptr;
  PlayerStats& stats = MakeGunner();
  EXPECT_TRUE(log().Contains("stat tables are not set"));
  SceneObject& wall = Create("wall");
  zone->onStay.Raise(wall.AddComponent<platform::BoxCollider>());
  // Without tables the slot still rises to 4; only the stat stays behind, at 2 rather than the 5
  // that the first table entry would give.
  Drop(Item(ITEM_TYPE::MAGAZINE, 4));
  EXPECT_EQ(stats.magazineCurrentLevel(), 4);
  EXPECT_FLOAT_EQ(stats.reloadTime(), 2) << "without tables the defaults stay";
}

TEST_F(PlayerStatsTest, TheFirstGunnerStaysTheInstanceUntilItIsDestroyed) {
  PlayerStats& first = MakeGunner();
  PlayerStats& second = MakeGunner();
  EXPECT_EQ(PlayerStats::Instance(), &first);
  // Destroying the first gunner does not promote the second one: the instance stays empty until
  // another gunner is made. The step lets the destruction take effect before the instance is read.
  platform::Destroy(&first.sceneObject());
  Step();
  EXPECT_EQ(PlayerStats::Instance(), nullptr);
  (void)second;
  PlayerStats& third = MakeGunner();
  EXPECT_EQ(PlayerStats::Instance(), &third);
}

TEST_F(PlayerStatsTest, AnEquipShowsWhatItChangedAboveTheGunner) {
  struct Case {
    ITEM_TYPE type;
    float before, after;
    const char* label;
  };
  // A label appears only for an improvement. Damage and bullets improve by growing and show the
  // difference, as 8 - 5 gives +3 bullets. Rate time improves by shrinking and shows the gain in
  // rate: 0.5 / 0.35 is about 1.43, hence +43%. A new rate time of 0 gives an empty label, as it
  // has no finite ratio.
  const Case cases[] = {
      {ITEM_TYPE::AMMO, 1, 2, "+1 damage"},          {ITEM_TYPE::AMMO, 1, 1.5f, "+0.5 damage"},
      {ITEM_TYPE::AMMO, 2, 2, ""},                   {ITEM_TYPE::MAGAZINE, 5, 8, "+3 bullets"},
      {ITEM_TYPE::MAGAZINE, 6, 6, ""},               {ITEM_TYPE::WEAPON, 0.5f, 0.35f, "+43% fire rate"},
      {ITEM_TYPE::WEAPON, 0.35f, 0.5f, ""},          {ITEM_TYPE::WEAPON, 0.5f, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerStats::StatChangeLabel(c.type, c.before, c.after), c.label)
        << static_cast<int>(c.type) << " " << c.before << " -> " << c.after;

  // On the gunner: an equip pops the text in with its change, and it goes again.
  PlayerStats& stats = MakeGunner();
  SceneObject& textObject = stats.sceneObject().CreateChild("StatChange");
  textObject.transform().SetLocalPosition({0, 3, 0});
  auto& text = textObject.AddComponent<platform::WorldText>();
  stats.SetStatChangeText(&text);
  // Handing the text over hides it, so nothing shows before the first equip.
  EXPECT_FALSE(textObject.ActiveSelf());
  Drop(Item(ITEM_TYPE::AMMO, 3));
  EXPECT_TRUE(textObject.ActiveSelf());
  EXPECT_EQ(text.GetText(), "+1 damage");
  StepSeconds(0.5);
  EXPECT_GT(textObject.transform().LocalPosition().y, 3.1f) << "it rises";
  EXPECT_GT(textObject.transform().LocalScale().x, 0.9f);
  // Half a second has already gone, so another full show time ends well after the text should have
  // disappeared.
  StepSeconds(PlayerStats::kStatTextShowTime);
  EXPECT_FALSE(textObject.ActiveSelf());
  Drop(Item(ITEM_TYPE::AMMO, 3));
  EXPECT_FALSE(textObject.ActiveSelf()) << "an item that changes nothing shows nothing";
}
