/*
 * Plays the merge board's content the way a player does and checks what comes of it. The fixture
 * registers the templates, and LoadLevel builds a scene with a camera, the merge objects and a
 * gunner to equip. Taps and drags start as world points, are projected through that camera and
 * reach the game as pointer input, one engine step at a time. Results are read back from the grid,
 * the save record, the player's stats and the scene's root objects. Tests that only inspect
 * prototypes skip LoadLevel, but a tap or drag needs it first.
 */
#include "content/merge/MergeTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/SingletonBootstrap.h"
#include "framework/camera/CameraManager.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/PlayerStats.h"
#include "game/core/SaveMaster.h"
#include "game/merge/GridSystem.h"
#include "game/merge/GridTile.h"
#include "game/merge/ItemView.h"
#include "game/merge/ItemViewModel.h"
#include "game/merge/ShopButton.h"
#include "game/presentation/FXSystem.h"
#include "game/presentation/TriggerObserver.h"
#include "platform/base/SettingsAssets.h"
#include "platform/camera/Camera.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "testkit/EngineTest.h"

using game::core::ITEM_TYPE;
using game::merge::GridSystem;
using game::merge::ItemView;
using game::merge::ItemViewModel;
using game::merge::ShopButton;
using platform::Input;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// The weights add up to 1, so white gives 1 and black 0, and green counts far more than blue at
// equal strength.
float Luminance(const platform::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The size and colour of a look: the first mesh of the skin.
struct Look {
  float scale;
  float luminance;
};
// The skin must have a mesh with a material as its first child. Only the x scale is read, so
// growth along y or z alone would not count as bigger.
Look LookOf(const SceneObject& skin) {
  const auto* mesh = skin.GetChild(0)->GetComponent<platform::MeshRenderer>();
  return {skin.GetChild(0)->transform().LocalScale().x, Luminance(mesh->RenderMaterial()->GetColor("_BaseColor"))};
}

class MergeContentTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Taps are given in pixels of this window, so its size is set before a level is loaded or a
    // point projected.
    Input::SetScreenSize({540, 1170});
    framework::app::SingletonBootstrap::BeforeFirstScene();
    content::merge::RegisterMergeTemplates();
  }

  // A level scene holding the camera as CONTENT places it, the merge objects, and a gunner.
  void LoadLevel() {
    platform::ObjectTemplates::Register("Gunner", [](SceneObject& root) {
      root.transform().SetPosition({1, -0.25f, 3.5f});
      auto& zone = root.AddComponent<platform::BoxCollider>();
      zone.isTrigger = true;
      // With the centre raised by 1, the zone spans x 0.2 to 1.8, y -0.25 to 1.75 and z 2.7 to 4.3
      // in the world, so it starts at the gunner's feet.
      zone.SetSize({1.6f, 2, 1.6f});
      zone.SetCenter({0, 1, 0});
      auto& observer = root.AddComponent<game::presentation::TriggerObserver>();
      auto& stats = root.AddComponent<game::core::PlayerStats>();
      stats.SetPlayerStatsConfig(platform::SettingsAssets::Load<game::core::PlayerStatsConfig>("PlayerStatsConfig"));
      stats.SetTriggerObserver(&observer);
    });
    platform::SceneRegistry::Register(5, "MergeLevel", [](platform::Scene& scene) {
      SceneObject& cam = scene.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.transform().SetPosition({1, 10, -5.5f});
      cam.transform().LookAt({1, 0, 6.5f});
      cam.AddComponent<platform::Camera>();
      cam.AddComponent<framework::camera::CameraManager>();
      content::merge::AddMergeToLevel(scene);
    });
    engine().scenes().LoadScene("MergeLevel");
    Step();
    // The gunner joins one step after the level, so the merge objects run their first frame
    // without him.
    platform::ObjectTemplates::Instantiate("Gunner");
    Step();
    // Read anew on each call: a second LoadLevel builds a new camera, and the pointer from the
    // first load must not be used any more.
    camera = platform::Camera::Main();
  }

  Vec2 ScreenOf(const Vec3& world) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Press and release get a step each, so the game sees them in separate frames.
  void Tap(const Vec3& world) {
    Input::InjectDown(0, ScreenOf(world));
    Step();
    Input::InjectUp(0);
    Step();
  }
  // Drags the item of tile (i, j) so that it floats above (x, z), then lets go.
  void Drag(int i, int j, float x, float z, double settle = 1) {
    const Vec3 foot{static_cast<float>(i), 0, static_cast<float>(j)};
    // This is the distance along the camera's view direction, not the straight line to the eye.
    // The drag keeps to this depth.
    const float depth = camera->WorldToScreenPoint(foot).z;
    Input::InjectDown(0, ScreenOf(foot));
    Step();
    const Vec3 eye = camera->transform().Position();
    const Vec3 f = camera->transform().Forward();
    // Solves dot(f, point - eye) = depth for y, which puts the point above (x, z) on the plane
    // through the tile that faces the camera. With the camera as LoadLevel places it, y rises 1.2
    // for each unit of z: from tile (0, 0) to z 1 gives y 1.2, from tile (0, 1) to z 3.4 gives
    // 2.88. The camera must not look level, or f.y would be 0.
    const float y = eye.y + (depth - f.x * (x - eye.x) - f.z * (z - eye.z)) / f.y;
    // The target is the same in each pass; the repeats give the held item six frames there before
    // the release.
    for (int n = 0; n < 6; ++n) {
      Input::InjectMove(0, ScreenOf({x, y, z}));
      Step();
    }
    Input::InjectUp(0);
    Step();
    StepSeconds(settle);
  }
  // Looks at root objects only and matches the whole name, so "X" counts the objects called
  // "X(Clone)". A clone parented under another object is not counted.
  int Clones(std::string_view name) {
    int n = 0;
    std::vector<SceneObject*> roots;
    scene().GetRootObjects(roots);
    for (SceneObject* root : roots) n += root->Name() == std::string(name) + "(Clone)";
    return n;
  }
  // Hands out the live record, not a copy: tests set Money through it and later read what the
  // purchases left.
  static game::core::PlayerSave& Record() { return *game::core::SaveMaster::PlayerSave(); }

  // Null until LoadLevel sets it, so ScreenOf, Tap and Drag may be called only after that.
  platform::Camera* camera = nullptr;
};

}  // namespace

TEST_F(MergeContentTest, EachItemKindHasAtLeastFiveLooksEachBiggerAndBrighter) {
  // The index k doubles as the ITEM_TYPE value, so the template list must keep the order of the
  // enum.
  for (size_t k = 0; k < content::merge::kItemTemplates.size(); ++k) {
    const SceneObject* item = platform::ObjectTemplates::Prototype(content::merge::kItemTemplates[k]);
    ASSERT_NE(item, nullptr);
    const auto* view = item->GetComponent<ItemView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->itemType(), static_cast<ITEM_TYPE>(k));
    ASSERT_NE(item->GetComponent<ItemViewModel>(), nullptr);
    ASSERT_NE(item->GetComponent<platform::BoxCollider>(), nullptr);
    ASSERT_GE(view->SkinCount(), 5);
    // Starts below any real look: level 1 needs only a positive scale, and even black, with
    // luminance 0, beats -1.
    Look previous{0, -1};
    for (int level = 1; level <= view->SkinCount(); ++level) {
      const Look look = LookOf(*item->Find("Skin_" + std::to_string(level)));
      EXPECT_GT(look.scale, previous.scale) << "kind " << k << " level " << level;
      EXPECT_GT(look.luminance, previous.luminance) << "kind " << k << " level " << level;
      previous = look;
    }
  }
  // The kinds are told apart by colour: steel grey, orange, blue.
  const auto kindColor = [](size_t k) {
    const SceneObject* item = platform::ObjectTemplates::Prototype(content::merge::kItemTemplates[k]);
    return item->Find("Skin_1")->GetChild(0)->GetComponent<platform::MeshRenderer>()->RenderMaterial()->GetColor(
        "_BaseColor");
  };
  EXPECT_GT(kindColor(1).r, kindColor(1).b) << "ammunition is orange";
  EXPECT_GT(kindColor(2).b, kindColor(2).r) << "magazines are blue";
}

// Seen from above, the first look of every kind covers most of a tile across its long side and
// a good part across the other: a solid shape, not a thin stick.
TEST_F(MergeContentTest, TheFirstLookOfEveryKindFillsMostOfItsTile) {
  const float tile = 0.92f;  // MergeContent's tileSize times positionShifting
  for (size_t k = 0; k < content::merge::kItemTemplates.size(); ++k) {
    const SceneObject* item = platform::ObjectTemplates::Prototype(content::merge::kItemTemplates[k]);
    ASSERT_NE(item, nullptr);
    std::vector<platform::MeshRenderer*> meshes;
    // The cast only lets the search run on a const prototype; the test changes nothing on it.
    const_cast<SceneObject*>(item->Find("Skin_1"))->GetComponentsInChildren(meshes, true);
    ASSERT_FALSE(meshes.empty());
    // The bounds start inside out, so the first corner replaces both.
    Vec3 low(1e9f), high(-1e9f);
    for (const platform::MeshRenderer* mesh : meshes) {
      // The shape's own bounds: a unit cube, or a cylinder two units tall.
      const float halfHeight = mesh->shape == platform::PrimitiveShape::Cylinder ? 1.0f : 0.5f;
      for (int c = 0; c < 8; ++c) {
        // The three bits of c pick the signs of x, y and z: c = 5 gives (0.5, -halfHeight, 0.5).
        // The final 1 makes the matrix apply its translation too.
        const platform::Vec4 corner{c & 1 ? 0.5f : -0.5f, c & 2 ? halfHeight : -halfHeight, c & 4 ? 0.5f : -0.5f, 1};
        const Vec3 p(mesh->transform().LocalToWorld() * corner);
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
    }
    const float across = high.x - low.x, deep = high.z - low.z;
    // On a 0.92 tile the long side must measure 0.69 to 0.92 and the short side at least 0.23.
    // Height is left out, since the shape is judged from above.
    EXPECT_GE(std::max(across, deep), 0.75f * tile) << "kind " << k;
    EXPECT_GE(std::min(across, deep), 0.25f * tile) << "kind " << k;
    EXPECT_LE(std::max(across, deep), tile) << "kind " << k << " stays on its tile";
  }
}

// Every level label has a dark edge; the held item's label is drawn over the others for as long
// as the finger holds it (pressed where the item is drawn), then goes back among them.
TEST_F(MergeContentTest, AHeldItemsLabelIsDrawnOverTheOthersAndEveryLabelHasADarkEdge) {
  Record().Money = 100;
  LoadLevel();
  Tap({0, 0.35f, -1});
  Tap({1, 0.35f, -1});
  Tap({2, 0.35f, -1});
  StepSeconds(0.5);
  std::vector<platform::WorldText*> labels;
  Vec3 held{0, 0, 0};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (ItemViewModel* item = GridSystem::Instance()->GetTile(i, j)->itemViewModel()) {
        // One label stored so far means this is the second item found, so held and labels[1]
        // belong to the same item.
        if (labels.size() == 1) held = item->transform().Position();  // the second one is held
        labels.push_back(item->itemView()->levelTxt());
      }
  ASSERT_EQ(labels.size(), 3u);
  for (const platform::WorldText* label : labels) {
    EXPECT_GT(label->outlineWidth, 0);
    // The three channels together stay under 0.6, an average below 0.2 each.
    EXPECT_LT(label->outlineColor.r + label->outlineColor.g + label->outlineColor.b, 0.6f);
  }
  Input::InjectDown(0, ScreenOf(held));
  Step();
  Input::InjectMove(0, ScreenOf(held + Vec3{0.4f, 0, 0.4f}));
  Step();
  // Read while the pointer is still down; the raised order has to be gone again after the release.
  EXPECT_GT(labels[1]->sortingOrder, labels[0]->sortingOrder);
  EXPECT_GT(labels[1]->sortingOrder, labels[2]->sortingOrder);
  Input::InjectUp(0);
  Step();
  StepSeconds(1);
  EXPECT_EQ(labels[1]->sortingOrder, labels[0]->sortingOrder) << "back among the others";
}

TEST_F(MergeContentTest, TheLevelBringsTheBoardAndAShopRowOfWeaponsAmmunitionAndMagazines) {
  LoadLevel();
  GridSystem* grid = GridSystem::Instance();
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(game::presentation::FXSystem::Instance(), nullptr);
  EXPECT_EQ(scene().Find(GridSystem::kGridRootName)->ChildCount(), 9);
  SceneObject* shop = scene().Find(GridSystem::kShopRootName);
  ASSERT_EQ(shop->ChildCount(), 3);
  for (int k = 0; k < 3; ++k) {
    SceneObject* button = shop->GetChild(k);
    // The row's child order is checked against the enum as well, because the other tests pick a
    // kind by the x of its button.
    EXPECT_EQ(button->GetComponent<ShopButton>()->itemType(), static_cast<ITEM_TYPE>(k));
    EXPECT_EQ(button->Find("PriceText")->GetComponent<platform::WorldText>()->GetText(), "$10");
    EXPECT_GT(button->Find("Icon")->ChildCount(), 0) << "an icon of its kind";
  }
  // The streamed front() is evaluated only when the check fails, so it never runs on an empty
  // list.
  EXPECT_TRUE(log().Messages().empty()) << log().Messages().front().second;
}

TEST_F(MergeContentTest, BoughtItemsMergeAndTheBetterOneReachesTheGunner) {
  Record().Money = 100;
  LoadLevel();
  // The price climbs with each purchase from the same button: 10 for the first and 15 for the
  // second leave 75 of the 100. The weapons land on tiles (0, 0) and (0, 1).
  Tap({0, 0.35f, -1});
  Tap({0, 0.35f, -1});
  ASSERT_EQ(Record().Money, 75);
  // The short settle of 0.1 seconds lets the merge effect be counted before it removes itself.
  Drag(0, 0, 0, 1, 0.1);
  EXPECT_EQ(Clones(content::merge::kMergeFxTemplate), 1);
  StepSeconds(0.5);
  EXPECT_EQ(Clones(content::merge::kWaveFxTemplate), 1) << "the shock wave follows";
  StepSeconds(1);
  // Neither count can be negative, so a sum of 0 means that both effects are gone.
  EXPECT_EQ(Clones(content::merge::kMergeFxTemplate) + Clones(content::merge::kWaveFxTemplate), 0)
      << "each effect removes itself when done";
  ItemViewModel* weapon = GridSystem::Instance()->GetTile(0, 1)->itemViewModel();
  ASSERT_NE(weapon, nullptr);
  ASSERT_EQ(weapon->itemModel().currentLevel, 2);
  EXPECT_EQ(weapon->itemView()->levelTxt()->GetText(), "2");

  // The release point (1, 3.4) lies within the x and z range of the gunner's trigger zone.
  Drag(0, 1, 1, 3.4f);
  game::core::PlayerStats* stats = game::core::PlayerStats::Instance();
  EXPECT_EQ(stats->weaponCurrentLevel(), 2);
  EXPECT_FLOAT_EQ(stats->rateTime(), 0.42f);
  EXPECT_EQ(Record().GunLevel, 2);
  // The used item is switched off, not destroyed, which is why the weapon pointer can still be
  // read here.
  EXPECT_FALSE(weapon->sceneObject().ActiveSelf());
  EXPECT_TRUE(GridSystem::Instance()->IsAnyEmptyTile());

  // No step follows the event, so the fireworks must be created while it is being raised.
  game::core::LevelEvents::onLevelWin.Raise();
  EXPECT_EQ(Clones(content::merge::kFireworksTemplate), 1);
}

TEST_F(MergeContentTest, ABoughtItemsAppearanceBurstsOnItsTileNotAtTheOrigin) {
  Record().Money = 100;
  LoadLevel();
  std::vector<ItemViewModel*> seen;
  int awayFromTheOrigin = 0;
  for (float column : {0.0f, 1.0f, 2.0f}) {
    Tap({column, 0.35f, -1});
    // A purchase does not report its tile, so the whole board is searched for an item that was not
    // there before.
    ItemViewModel* bought = nullptr;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (ItemViewModel* item = GridSystem::Instance()->GetTile(i, j)->itemViewModel();
            item && std::find(seen.begin(), seen.end(), item) == seen.end())
          bought = item;
    ASSERT_NE(bought, nullptr) << column;
    seen.push_back(bought);
    const auto* fx = bought->sceneObject().Find("AppearanceFX")->GetComponent<platform::ParticleEffect>();
    // Without this check, a burst with no particles would pass the distance loop below unnoticed.
    ASSERT_GT(fx->ParticleCount(), 0) << column;
    const Vec3 at = bought->transform().Position();
    // An item on tile (0, 0) sits near the origin and could not show a misplaced burst, so at
    // least one item must lie farther out.
    awayFromTheOrigin += glm::length(at) > 0.5f;
    // Born within the emitter's radius, then at most two frames at the fastest speed.
    const float reach = fx->shapeRadius + (fx->speed + fx->speedVariation) * 2 / 60.0f + 1e-3f;
    for (const platform::Particle& p : fx->Particles()) EXPECT_LE(glm::distance(p.position, at), reach) << column;
  }
  EXPECT_GT(awayFromTheOrigin, 0);
}

TEST_F(MergeContentTest, EffectsAndFloatingTextsComeFromTheirTemplates) {
  LoadLevel();
  SceneObject* burst = platform::ObjectTemplates::Instantiate(content::merge::kMergeFxTemplate);
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->GetComponent<platform::ParticleEffect>()->IsPlaying());
  // The Ref turns false once the object is destroyed, while the plain burst pointer could no
  // longer be examined.
  platform::Ref<SceneObject> alive(burst);
  StepSeconds(2);
  EXPECT_FALSE(alive) << "an effect removes itself when it is done";
  const SceneObject* text = platform::ObjectTemplates::Prototype(content::merge::kFloatingTextTemplate);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->GetComponent<platform::WorldText>(), nullptr);
}

TEST_F(MergeContentTest, AReloadedLevelGetsAFreshBoardFromTheKeptGrid) {
  Record().Money = 100;
  LoadLevel();
  Tap({0, 0.35f, -1});
  Tap({1, 0.35f, -1});
  ASSERT_EQ(Record().Money, 80);
  GridSystem* grid = GridSystem::Instance();
  // Tile (0, 1) holds the second purchase, so the board is known to be in use before the reload.
  ASSERT_FALSE(grid->GetTile(0, 1)->IsEmpty());

  LoadLevel();
  EXPECT_EQ(GridSystem::Instance(), grid) << "the grid survives scene loads";
  SceneObject* shop = scene().Find(GridSystem::kShopRootName);
  ASSERT_NE(shop, nullptr) << "the board is built in the new level scene";
  ASSERT_EQ(shop->ChildCount(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(shop->GetChild(k)->GetComponent<ShopButton>()->currentPrice(), 10);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(grid->GetTile(i, j)->IsEmpty());
  // The third button sells magazines at 10 again, which takes 80 to 70. The item goes to tile (0,
  // 0), the first one filled on a fresh board.
  Tap({2, 0.35f, -1});
  EXPECT_EQ(Record().Money, 70);
  ASSERT_NE(grid->GetTile(0, 0)->itemViewModel(), nullptr);
  EXPECT_EQ(grid->GetTile(0, 0)->itemViewModel()->itemView()->itemType(), ITEM_TYPE::MAGAZINE);
  // Only errors fail the test here; other messages are tolerated across the reload.
  for (const auto& [type, message] : log().Messages()) EXPECT_NE(type, platform::LogType::Error) << message;
}
