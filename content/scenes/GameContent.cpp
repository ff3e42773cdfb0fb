/*
 * Builds the game's two scenes in code and launches the first. BootGame prepares the engine,
 * registers the object templates, hands the two scene builders to the scene registry and then
 * loads the start scene by name. The start scene holds the camera, loader, menus and covers; the
 * level scene gathers its ground, board, player, enemies and HUD under one root. Both take their
 * camera pose from the same constants.
 */
#include "content/scenes/GameContent.h"

#include "content/common/UiBuilder.h"
#include "content/enemy/EnemyTemplates.h"
#include "content/merge/MergeTemplates.h"
#include "content/player/PlayerTemplates.h"
#include "content/presentation/AdScreens.h"
#include "content/presentation/GameScreens.h"
#include "framework/app/BuildSetting.h"
#include "framework/app/FrameworkSettings.h"
#include "framework/app/LogsViewer.h"
#include "framework/app/SceneLoadingScreen.h"
#include "framework/app/ScriptingSymbolManaged.h"
#include "framework/app/SingletonBootstrap.h"
#include "framework/app/SplashScreen.h"
#include "framework/camera/CameraManager.h"
#include "framework/camera/ManagedCamera.h"
#include "framework/input/TouchInputHandler.h"
#include "framework/loader/BasicSceneLevel.h"
#include "framework/loader/LoaderManager.h"
#include "framework/menus/Fade.h"
#include "framework/publisher/AdsCameraInset.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/Transitioner.h"
#include "framework/publisher/UserTracker.h"
#include "game/core/ServiceTemplates.h"
#include "game/flow/AppStarter.h"
#include "platform/base/SettingsAssets.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/camera/VirtualCameraBrain.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/AlphaGroup.h"

namespace content {

using platform::Color;
using platform::Scene;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Steep enough that an item dragged at its own screen depth lands on the gunner's drop volume
// when the finger is anywhere over his figure, and short of it over the board's back row.
const Vec3 kCameraPosition{1, 15, -3};
// From the position above, the view drops 15 units over 10 forward, a pitch of about 56 degrees. X
// is 1 here, in the position and in the ground's centre, so the camera looks down the middle of
// the ground.
const Vec3 kCameraTarget{1, 0, 7};

// BuildLevelScene gives its virtual camera this same pose and field of view, so change both
// together or the picture may jump when a level takes over.
void BuildMainCamera(Scene& scene) {
  SceneObject& rig = scene.CreateObject("Main Camera");
  rig.SetTag("MainCamera");
  rig.transform().SetPosition(kCameraPosition);
  rig.transform().LookAt(kCameraTarget);
  auto& camera = rig.AddComponent<platform::Camera>();
  camera.fieldOfView = 60;
  camera.backgroundColor = Color{0.53f, 0.72f, 0.90f, 1};
  auto& brain = rig.AddComponent<platform::VirtualCameraBrain>();
  auto& manager = rig.AddComponent<framework::camera::CameraManager>();
  manager.camera = &camera;
  manager.brain = &brain;
  manager.defaultTransition = framework::camera::Transition::Create(0.5f, platform::BlendStyle::EaseInOut);
  rig.AddComponent<framework::publisher::AdsCameraInset>();  // the world stays above the ad banner
}

// The 1000 must stay below the 2000 given to the transition cover. Children are added back to
// front: background first, the bar after its frame.
void BuildLoadingScreen(Scene& scene) {
  SceneObject& root = scene.CreateObject("SceneLoadingScreen");
  AddScreenCanvas(root, 1000);
  auto& group = root.AddComponent<platform::AlphaGroup>();
  auto& background = AddImage(root, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color{0.08f, 0.09f, 0.12f, 1});
  background.SetRaycastTarget(true);  // the screen swallows touches while it is up
  AddText(root, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 220}, {800, 160}, "<b>GUNNER</b>", 110,
          Color{1, 0.85f, 0.2f, 1}, true);
  AddImage(root, "BarBack", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 44}, Color{0.25f, 0.27f, 0.32f, 1});
  // At 600 x 28, centred in the 620 x 44 frame, the bar leaves a rim of 10 units at the sides and
  // 8 above and below.
  auto& bar = AddImage(root, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 28}, Color{0.3f, 0.85f, 0.35f, 1});
  bar.SetFillMethod(platform::FillMethod::Horizontal);
  bar.SetFillAmount(0);
  auto& info = AddText(root, "Info", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {800, 60}, "Loading...", 40,
                       Color{0.85f, 0.87f, 0.9f, 1});
  auto& screen = root.AddComponent<framework::app::SceneLoadingScreen>();
  screen._group = &group;
  screen._progressBar = &bar;
  screen._infoTxt = &info;
}

// The registry of the game's screens; the screens list their templates on it. A screen without
// transitions of its own fades in and out.
void BuildMenuManager(Scene& scene) {
  auto& manager = scene.CreateObject("MenuManager").AddComponent<framework::menus::MenuManager>();
  manager._defaultTransitionIn = platform::SettingsAssets::Load<framework::menus::Fade>("MenuTransitionIn");
  manager._defaultTransitionOut = platform::SettingsAssets::Load<framework::menus::Fade>("MenuTransitionOut");
  // Each entry carries only a name; the screen's contents come from the template registered under
  // that name, so the name list and RegisterGameScreenTemplates must agree.
  for (const std::string& name : presentation::GameScreenTemplateNames()) {
    platform::ObjectTemplate menuTemplate;
    menuTemplate.name = name;
    manager._menusTemplates.push_back(menuTemplate);
  }
}

// The cover of level changes, above the loading screen.
void BuildTransitioner(Scene& scene) {
  SceneObject& root = scene.CreateObject("Transitioner");
  framework::menus::Transitioner& transitioner = framework::menus::AddTransitioner(root, 2000);
  transitioner._color = Color{0.05f, 0.05f, 0.07f, 1};
  transitioner._sprite = "circle";
  // The size animator may be absent, hence the null test. Its full size, like the colour and
  // sprite, is set before Setup runs.
  if (auto* size = transitioner.SizeAnimator()) size->_fullSize = {2400, 2400};
  transitioner.Setup();
}

void BuildStartScene(Scene& scene) {
  BuildMainCamera(scene);
  scene.CreateObject("LoaderManager").AddComponent<framework::loader::LoaderManager>();
  scene.CreateObject("TouchInput").AddComponent<framework::input::TouchInputHandler>();
  BuildLoadingScreen(scene);
  BuildMenuManager(scene);
  BuildTransitioner(scene);
  // A mobile system can end a background app without further notice, so losing focus may be the
  // last chance to save.
  scene.CreateObject("UserTracker").AddComponent<framework::publisher::UserTracker>()._autoSaveWhenAppLoseFocus = true;
  presentation::AddAdvertisement(scene);
  framework::app::LogsViewer::Build(scene.CreateObject("LogsViewer"));
  scene.CreateObject("SplashScreen").AddComponent<framework::app::SplashScreen>();
  // Last: its first frame starts the application.
  scene.CreateObject("AppStarter").AddComponent<game::flow::AppStarter>();
}

void BuildLevelScene(Scene& scene) {
  SceneObject& level = scene.CreateObject("Level");
  level.AddComponent<framework::loader::BasicSceneLevel>();

  SceneObject& ground = level.CreateChild("Ground");
  // Slightly below zero, so that flat things lying at height 0 do not flicker against the ground.
  ground.transform().SetPosition({1, -0.01f, 8});
  // This gives 30 x 32 units: x from -14 to 16 and z from -8 to 24.
  ground.transform().SetLocalScale({3, 1, 3.2f});  // a plane is 10 x 10 units
  AddMesh(ground, platform::PrimitiveShape::Plane, Color{0.42f, 0.55f, 0.33f, 1});

  SceneObject& rig = level.CreateChild("CameraRig");
  rig.transform().SetPosition(kCameraPosition);
  rig.transform().LookAt(kCameraTarget);
  auto& lens = rig.AddComponent<platform::VirtualCamera>();
  lens.fieldOfView = 60;
  auto& managed = rig.AddComponent<framework::camera::ManagedVirtualCamera>();
  managed.stayActivate = true;
  managed.setCurrentOnCreate = true;

  merge::AddMergeToLevel(scene);
  player::AddPlayerToLevel(scene);
  enemy::AddEnemyToLevel(scene);

  // Everything of the level hangs under its root, so that the level's systems (grid, waves,
  // player factory, effects, aiming surface) come and go with each loaded level.
  std::vector<SceneObject*> roots;
  // The roots are collected first because reparenting takes objects off the scene's root list
  // while the loop runs. The level is a root too and is skipped, since it cannot be its own
  // parent.
  scene.GetRootObjects(roots);
  for (SceneObject* root : roots)
    if (root != &level) root->SetParent(&level, true);
  // Comes after the reparenting because the HUD hands its wave counter and progress bar to the
  // level's wave system, which hangs under the level only from here on.
  presentation::BuildHud(level);
}

}  // namespace

void RegisterGameContent() {
  game::core::RegisterServiceTemplates();
  merge::RegisterMergeTemplates();
  player::RegisterPlayerTemplates();
  enemy::RegisterEnemyTemplates();
  presentation::RegisterGameScreenTemplates();
  presentation::RegisterAdScreenTemplates();
  platform::SceneRegistry::Register(0, kStartScene, BuildStartScene);
  platform::SceneRegistry::Register(1, kLevelScene, BuildLevelScene);
}

void ConfigurePhysicsLayers() {
  platform::Physics::IgnoreLayerCollision(player::kBulletLayer, player::kBulletLayer);
}

// Without a current engine this returns silently, with nothing registered or loaded.
void BootGame() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  // Must precede the layer rules, which act on the engine's physics world.
  platform::InstallEngineModules(*engine);
  ConfigurePhysicsLayers();
  RegisterGameContent();
  // These three calls refer to files that register themselves through static variables; a linker
  // may drop such a file from a static library when nothing refers to it. They come before the
  // singletons are made.
  framework::app::FrameworkSettings::Registered();
  framework::app::BuildSetting::Registered();
  framework::app::ScriptingSymbolManaged::Registered();
  framework::app::SingletonBootstrap::BeforeFirstScene();
  game::flow::AppStarter::BeforeSceneLoad();
  engine->scenes().LoadScene(kStartScene, platform::LoadSceneMode::Single);
}

}  // namespace content
