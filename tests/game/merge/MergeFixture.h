#pragma once
// A small board world for the merge tests: the CONTENT camera (with the camera manager on it),
// a 540 x 1170 screen, the player record, a recording haptic service, simple tile, item and
// shop templates, and helpers that press, drag and release with real touches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/SingletonBootstrap.h"
#include "framework/camera/CameraManager.h"
#include "game/core/IHapticService.h"
#include "game/core/PlayerSave.h"
#include "game/core/PlayerStats.h"
#include "game/core/SaveMaster.h"
#include "game/core/ServiceDI.h"
#include "game/merge/GridSystem.h"
#include "game/merge/GridTile.h"
#include "game/merge/ItemInputConfig.h"
#include "game/merge/ItemView.h"
#include "game/merge/ItemViewModel.h"
#include "game/merge/ShopButton.h"
#include "game/presentation/TriggerObserver.h"
#include "platform/camera/Camera.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "testkit/EngineTest.h"

namespace merge_test {

using game::core::HapticPreset;
using game::core::ITEM_TYPE;
using game::merge::GridSystem;
using game::merge::GridTile;
using game::merge::ItemView;
using game::merge::ItemViewModel;
using game::merge::ShopButton;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

class RecordingHapticService final : public game::core::IHapticService {
public:
  void Vibrate(HapticPreset preset) override { played.push_back(preset); }
  int Count(HapticPreset preset) const {
    int n = 0;
    for (HapticPreset p : played) n += p == preset;
    return n;
  }
  std::vector<HapticPreset> played;
};

inline const char* const kItemTemplates[] = {"TestWeapon", "TestAmmo", "TestMagazine"};
inline const char* const kShopTemplates[] = {"TestShopWeapon", "TestShopAmmo", "TestShopMagazine", "TestShopWeapon"};
inline const platform::Color kShopColor{0.2f, 0.8f, 0.3f, 1};

class MergeTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Input::SetScreenSize({540, 1170});
    framework::app::SingletonBootstrap::BeforeFirstScene();
    ASSERT_NE(game::core::SaveMaster::PlayerSave(), nullptr);
    haptics = std::make_shared<RecordingHapticService>();
    game::core::ServiceDI::get().RegisterSingle<game::core::IHapticService>(haptics);
    input = std::make_shared<game::merge::ItemInputConfig>();
    input->SetBounds(-0.25f, 2.25f, -0.25f, 3.4f);

    SceneObject& cam = Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({1, 10, -5.5f});
    cam.transform().LookAt({1, 0, 6.5f});
    camera = &cam.AddComponent<platform::Camera>();
    cam.AddComponent<framework::camera::CameraManager>();
    RegisterTemplates();
  }

  void RegisterTemplates() {
    platform::ObjectTemplates::Register("TestTile", [](SceneObject& root) {
      auto& tile = root.AddComponent<GridTile>();
      auto& fx = root.CreateChild("fx").AddComponent<platform::ParticleEffect>();
      fx.playOnAwake = false;
      tile.SetTileParticles(&fx);
    });
    for (int k = 0; k < 3; ++k) {
      platform::ObjectTemplates::Register(kItemTemplates[k], [this, k](SceneObject& root) {
        auto& view = root.AddComponent<ItemView>();
        view.SetItemType(static_cast<ITEM_TYPE>(k));
        for (int s = 0; s < 3; ++s) view.AddSkinModel(root.CreateChild("skin" + std::to_string(s)));
        view.SetLevelText(&root.CreateChild("label").AddComponent<platform::WorldText>());
        auto& fx = root.CreateChild("appear").AddComponent<platform::ParticleEffect>();
        fx.playOnAwake = false;
        view.SetAppearanceFX(&fx);
        auto& box = root.AddComponent<platform::BoxCollider>();
        box.SetSize({0.6f, 0.6f, 0.6f});
        box.SetCenter({0, 0.3f, 0});
        root.AddComponent<ItemViewModel>().SetInput(input);
      });
    }
    for (int k = 0; k < 3; ++k) {
      platform::ObjectTemplates::Register(kShopTemplates[k], [k](SceneObject& root) {
        auto& button = root.AddComponent<ShopButton>();
        button.SetItemType(static_cast<ITEM_TYPE>(k));
        auto& mesh = root.CreateChild("body").AddComponent<platform::MeshRenderer>();
        auto material = std::make_shared<platform::Material>("shop");
        material->SetColor(ShopButton::BaseColor, kShopColor);
        mesh.SetSharedMaterial(material);
        button.SetButtonMesh(&mesh);
        button.SetPriceText(&root.CreateChild("price").AddComponent<platform::WorldText>());
        auto& fx = root.CreateChild("fx").AddComponent<platform::ParticleEffect>();
        fx.playOnAwake = false;
        button.SetShopParticles(&fx);
        auto& box = root.AddComponent<platform::BoxCollider>();
        box.SetSize({0.8f, 0.4f, 0.6f});
        box.SetCenter({0, 0.2f, 0});
      });
    }
  }

  // The grid as the level scene brings it: created with its designer data, then one frame.
  GridSystem& MakeGrid(int xSize = 3, int zSize = 3, int shopCount = 3, int itemCount = 3) {
    platform::ObjectTemplates::Register("TestGrid", [=](SceneObject& root) {
      auto& grid = root.AddComponent<GridSystem>();
      grid.SetGridTileTemplate("TestTile");
      grid.SetSize(xSize, zSize);
      grid.SetItemsViewModels({kItemTemplates, kItemTemplates + itemCount});
      grid.SetShopTemplates({kShopTemplates, kShopTemplates + shopCount});
    });
    platform::ObjectTemplates::Instantiate("TestGrid");
    Step();
    return *GridSystem::Instance();
  }

  // A gunner at (1, -0.25, 3.5) with its 1.6 x 2 x 1.6 drop zone.
  game::core::PlayerStats& MakeGunner() {
    platform::ObjectTemplates::Register("TestGunner", [](SceneObject& root) {
      root.transform().SetPosition({1, -0.25f, 3.5f});
      auto& zone = root.AddComponent<platform::BoxCollider>();
      zone.SetSize({1.6f, 2, 1.6f});
      zone.isTrigger = true;
      auto& observer = root.AddComponent<game::presentation::TriggerObserver>();
      auto& stats = root.AddComponent<game::core::PlayerStats>();
      auto config = std::make_shared<game::core::PlayerStatsConfig>();
      config->reloadTimeLevels = {5, 6, 8, 10, 12};
      config->rateTimeLevels = {0.5f, 0.42f, 0.35f, 0.3f, 0.26f};
      config->damageValueLevels = {1, 1.5f, 2, 3, 4};
      stats.SetPlayerStatsConfig(config);
      stats.SetTriggerObserver(&observer);
      auto& fx = root.CreateChild("levelUp").AddComponent<platform::ParticleEffect>();
      fx.playOnAwake = false;
      stats.SetLevelUpParticles(&fx);
    });
    return *platform::ObjectTemplates::Instantiate("TestGunner")->GetComponent<game::core::PlayerStats>();
  }

  static game::core::PlayerSave& Record() { return *game::core::SaveMaster::PlayerSave(); }

  Vec2 ScreenOf(const Vec3& world) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  // Taps the shop button of a column.
  void TapShop(int column) {
    platform::Input::InjectDown(0, ScreenOf({static_cast<float>(column), 0.4f, -1}));
    Step();
    platform::Input::InjectUp(0);
    Step();
  }
  void Buy(int column, int times = 1) {
    for (int n = 0; n < times; ++n) TapShop(column);
  }

  GridTile& Tile(int i, int j) { return *GridSystem::Instance()->GetTile(static_cast<float>(i), static_cast<float>(j)); }
  ItemViewModel* ItemOn(int i, int j) { return Tile(i, j).itemViewModel(); }

  // Presses the item standing on tile (i, j) at its foot point.
  void Press(int i, int j) {
    _pressDepth = camera->WorldToScreenPoint({static_cast<float>(i), 0, static_cast<float>(j)}).z;
    platform::Input::InjectDown(0, ScreenOf({static_cast<float>(i), 0, static_cast<float>(j)}));
    Step();
  }
  // Moves the finger so that the held item's (x, z) follows to the target, in a few frames.
  void DragTo(float x, float z, int frames = 4) {
    for (int f = 1; f <= frames; ++f) {
      platform::Input::InjectMove(0, FingerFor(x, z));
      Step();
    }
  }
  void Release() {
    platform::Input::InjectUp(0);
    Step();
  }
  // Press, drag, release, and time for the release to be resolved and the tweens to end.
  void Move(int i, int j, float x, float z) {
    Press(i, j);
    DragTo(x, z);
    Release();
    StepSeconds(1);
  }

  // Buys `count` items of one column and merges them, tile by tile, into one item on tile
  // (0, 0). `count` is a power of two.
  ItemViewModel* MakeLevel(int column, int count) {
    for (int n = 0; n < count; ++n) TapShop(column);
    // Tiles are numbered in purchase order; after the round of step s the survivors stand on
    // tiles 2s - 1, 4s - 1, ...
    auto at = [](int n) { return std::pair{n / 3, n % 3}; };
    for (int s = 1; s < count; s *= 2)
      for (int n = 0; n + 2 * s <= count; n += 2 * s) {
        auto [fi, fj] = at(n + s - 1);
        auto [ti, tj] = at(n + 2 * s - 1);
        Move(fi, fj, static_cast<float>(ti), static_cast<float>(tj));
      }
    auto [li, lj] = at(count - 1);
    if (count > 1) Move(li, lj, 0, 0);
    return ItemOn(0, 0);
  }

  // The screen point whose world point at the press depth lies above (x, z).
  Vec2 FingerFor(float x, float z) const {
    const Vec3 eye = camera->transform().Position();
    const Vec3 forward = camera->transform().Forward();
    const float y = eye.y + (_pressDepth - forward.x * (x - eye.x) - forward.z * (z - eye.z)) / forward.y;
    return ScreenOf({x, y, z});
  }

  platform::Camera* camera = nullptr;
  std::shared_ptr<RecordingHapticService> haptics;
  std::shared_ptr<game::merge::ItemInputConfig> input;
  float _pressDepth = 0;
};

}  // namespace merge_test
