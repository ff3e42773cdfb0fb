#include "content/presentation/GameScreens.h"

#include "platform/base/StableMath.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/common/UiBuilder.h"
#include "framework/menus/AutoRotator.h"
#include "framework/menus/Body.h"
#include "framework/menus/MenuButton.h"
#include "framework/menus/SafeArea.h"
#include "framework/menus/ScaleSettings.h"
#include "framework/publisher/RewardedVideoButton.h"
#include "game/enemy/EnemyWaveSystem.h"
#include "game/menus/CurrencyCounterLink.h"
#include "game/menus/CurrencyObject.h"
#include "game/menus/MenuCurrencyInfo.h"
#include "game/menus/MenuDefeat.h"
#include "game/menus/MenuLevelProgress.h"
#include "game/menus/MenuSettings.h"
#include "game/menus/MenuStart.h"
#include "game/menus/MenuVictory.h"
#include "game/menus/TestMenu.h"
#include "game/menus/WinMenu.h"
#include "game/presentation/GameUISystem.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace content::presentation {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;
namespace Menus = game::presentation::Menus;

namespace {

const Color kTitleGold{1, 0.85f, 0.25f, 1};
const Color kTitleRed{0.95f, 0.3f, 0.25f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kPanel{0.1f, 0.12f, 0.16f, 1};
const Color kDim{0, 0, 0, 0.55f};
const Color kGreenButton{0.25f, 0.72f, 0.3f, 1};
const Color kOrangeButton{0.95f, 0.55f, 0.15f, 1};
const Color kBarBack{0.15f, 0.15f, 0.18f, 0.85f};
const Color kLifeGreen{0.3f, 0.85f, 0.35f, 1};
const Color kLowLife{0.92f, 0.22f, 0.18f, 1};

constexpr Vec2 kCentre{0.5f, 0.5f};
// More than the canvas's size (946 x 2048 units, both ways wider with the window's shape).
constexpr float kDimReach = 4096;
constexpr Vec2 kTop{0.5f, 1};

// A rectangle stretched over its parent that keeps its children inside the safe area.
SceneObject& AddSafeArea(SceneObject& parent) {
  auto& rect = AddRect(parent, "SafeArea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  rect.sceneObject().AddComponent<framework::menus::SafeArea>();
  return rect.sceneObject();
}

// A button: a tinted panel with a bold label. Its Button tints the panel.
platform::Button& AddButton(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                            const std::string& label, float fontSize, Color color) {
  auto& image = AddImage(parent, std::move(name), anchor, anchor, position, size, color, "rounded");
  image.SetRaycastTarget(true);
  auto& text = AddText(image.sceneObject(), "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, label, fontSize, kWhite, true);
  text.SetRaycastTarget(false);
  return image.sceneObject().AddComponent<platform::Button>();
}

// The common shape of a screen: a canvas over everything of the level, a dimmed background that
// keeps touches from the level, and a body (the panel its transitions move and fade).
template <class T>
SceneObject& BuildScreen(SceneObject& root, T& menu, int sortingOrder, bool dim) {
  AddScreenCanvas(root, sortingOrder);
  SceneObject& safe = AddSafeArea(root);
  auto& bodyRect = AddRect(safe, "Body", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& bodyObject = bodyRect.sceneObject();
  auto& group = bodyObject.AddComponent<platform::AlphaGroup>();
  auto& body = bodyObject.AddComponent<framework::menus::Body>();
  body.uiRect.Reset(&bodyRect);
  body.alphaGroup.Reset(&group);
  menu.basics.Body.Reset(&body);
  menu.basics.InstanceMode = framework::menus::EMenuInstanceMode::Managed;
  if (dim) {
    // Past the safe area by more than a whole canvas on every side: the dim covers the whole
    // screen, a notch's band and a banner's band too, and moves and fades with the body.
    auto& shade = AddImage(bodyObject, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kDim);
    shade.SetRaycastTarget(true);
    if (auto* rect = shade.GetComponent<platform::UiRect>()) {
      rect->SetOffsetMin({-kDimReach, -kDimReach});
      rect->SetOffsetMax({kDimReach, kDimReach});
    }
  }
  return bodyObject;
}

// The summary rows of the victory and defeat screens: zombies killed, waves, money.
void AddSummary(SceneObject& panel) {
  // The counts start just right of their icons.
  AddImage(panel, "ZombieIcon", kCentre, kCentre, {-150, 90}, {70, 70}, Color{0.35f, 0.75f, 0.3f, 1}, "circle");
  AddText(panel, "Zombies", kCentre, kCentre, {70, 90}, {320, 80}, "x0", 56, kWhite, true).SetAlignment(platform::UiAlignment::MiddleLeft);
  AddText(panel, "Waves", kCentre, kCentre, {0, -10}, {520, 80}, "Wave 0/0", 52, kWhite, true);
  AddImage(panel, "CoinIcon", kCentre, kCentre, {-150, -110}, {64, 64}, Color{1, 0.82f, 0.2f, 1}, "coin");
  AddText(panel, "Money", kCentre, kCentre, {70, -110}, {320, 80}, "0$", 56, kTitleGold, true).SetAlignment(platform::UiAlignment::MiddleLeft);
}

template <class T>
void BuildEndScreen(SceneObject& root, const char* title, Color titleColor, const char* buttonLabel,
                    Color buttonColor) {
  auto& menu = root.AddComponent<T>();
  SceneObject& body = BuildScreen(root, menu, 500, true);
  auto& panel = AddImage(body, "Panel", kCentre, kCentre, {0, 60}, {700, 760}, kPanel, "rounded");
  AddText(panel.sceneObject(), "Title", kCentre, kCentre, {0, 260}, {680, 150}, title, 110, titleColor, true);
  AddSummary(panel.sceneObject());
  menu._button.Reset(&AddButton(panel.sceneObject(), "Button", kCentre, {0, -270}, {420, 140}, buttonLabel, 64,
                                buttonColor));
}

// The victory screen's rewarded video offer, hanging under the panel: the bonus of the settings
// asset "VictoryReward" on a blue button. While the ad network has no video ready the button is
// greyed and a ring of dots turns where its arrow sits.
void AddVictoryRewardedButton(SceneObject& panel, Menus::MenuVictory& menu) {
  auto settings = platform::SettingsAssets::Load<Menus::VictoryRewardSettings>("VictoryReward");
  if (!settings) {
    platform::Log::Error("[Victory] The settings asset \"VictoryReward\" is missing; the built-in bonus is used");
    settings = std::make_shared<Menus::VictoryRewardSettings>();
  }
  menu._rewardedBonus = settings->rewardedBonus;

  // The button tints the white plate: blue when pressable, an opaque grey while fetching.
  const Color blue{0.2f, 0.5f, 0.95f, 1};
  auto& image = AddImage(panel, "Rewarded", kCentre, kCentre, {0, -480}, {600, 130}, kWhite, "rounded");
  image.SetRaycastTarget(true);
  auto& tint = image.sceneObject().AddComponent<platform::Button>();
  tint.normalColor = blue;
  tint.pressedColor = Color{0.16f, 0.4f, 0.76f, 1};
  tint.disabledColor = Color{0.36f, 0.38f, 0.42f, 1};
  auto& rewarded = image.sceneObject().AddComponent<framework::publisher::RewardedVideoButton>();
  rewarded._placementName = settings->rewardedPlacement;
  const std::string label = fmt::format("Watch an ad: +{}", settings->rewardedBonus);

  // Ready: an arrow pointing at the offer, and the offer in white.
  auto& ready = AddRect(image.sceneObject(), "Ready", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& play = AddImage(ready.sceneObject(), "Arrow", kCentre, kCentre, {-240, 0}, {64, 64}, kWhite, "arrow");
  play.SetRaycastTarget(false);
  play.transform().SetLocalEulerAngles({0, 0, -90});
  AddText(ready.sceneObject(), "Label", kCentre, kCentre, {40, 0}, {480, 110}, label, 46, kWhite, true).SetRaycastTarget(false);

  // Fetching: the offer dimmed, and eight dots fading round a ring that turns on real time (the
  // game may stand still).
  auto& fetching = AddRect(image.sceneObject(), "Fetching", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  const Color dimmed{0.78f, 0.8f, 0.84f, 1};
  AddText(fetching.sceneObject(), "Label", kCentre, kCentre, {40, 0}, {480, 110}, label, 46, dimmed, true).SetRaycastTarget(false);
  auto& spinner = AddRect(fetching.sceneObject(), "Spinner", kCentre, kCentre, {-240, 0}, {80, 80});
  constexpr int kDots = 8;
  for (int i = 0; i < kDots; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kDots;
    const float alpha = 0.25f + 0.75f * static_cast<float>(i) / (kDots - 1);
    AddImage(spinner.sceneObject(), fmt::format("Dot{}", i), kCentre, kCentre,
             {30 * platform::stable::Cos(angle), 30 * platform::stable::Sin(angle)}, {16, 16}, Color{1, 1, 1, alpha}, "circle")
        .SetRaycastTarget(false);
  }
  auto& turn = spinner.sceneObject().AddComponent<framework::menus::AutoRotator>();
  turn._mode = framework::menus::AutoRotator::Modes::UnscaledTime;
  turn._angularSpeed = 360;
  turn._invert = false;  // counter-clockwise: the brightest dot leads, the fading ones trail

  rewarded._readyObject.Reset(&ready.sceneObject());
  rewarded._fetchingObject.Reset(&fetching.sceneObject());
  menu._rewardedButton.Reset(&rewarded);
}

void BuildVictory(SceneObject& root) {
  BuildEndScreen<Menus::MenuVictory>(root, "Victory!", kTitleGold, "Next", kGreenButton);
  SceneObject* panel = root.Find("SafeArea/Body/Panel");
  if (auto* menu = root.GetComponent<Menus::MenuVictory>(); panel && menu) AddVictoryRewardedButton(*panel, *menu);
}

void BuildDefeat(SceneObject& root) {
  BuildEndScreen<Menus::MenuDefeat>(root, "Defeat", kTitleRed, "Retry", kOrangeButton);
}

void BuildTestMenu(SceneObject& root) {
  auto& menu = root.AddComponent<Menus::TestMenu>();
  SceneObject& body = BuildScreen(root, menu, 400, false);
  // Under the HUD's pause button, clear of it.
  auto& button = AddButton(body, "Reload", {1, 1}, {-100, -300}, {170, 70}, "Reload", 34, Color{0.3f, 0.35f, 0.45f, 0.9f});
  menu._reloadButton.Reset(&button.sceneObject().AddComponent<framework::menus::MenuButton>());
}

void BuildMenuStart(SceneObject& root) {
  auto& menu = root.AddComponent<Menus::MenuStart>();
  SceneObject& body = BuildScreen(root, menu, 450, true);
  AddText(body, "Title", kCentre, kCentre, {0, 300}, {800, 160}, "<b>GUNNER</b>", 120, kTitleGold, true);
  menu._button.Reset(&AddButton(body, "Button", kCentre, {0, -200}, {420, 140}, "Play", 64, kGreenButton));
}

void BuildWinMenu(SceneObject& root) {
  auto& menu = root.AddComponent<Menus::WinMenu>();
  SceneObject& body = BuildScreen(root, menu, 450, false);
  AddText(body, "Title", kCentre, kCentre, {0, 200}, {800, 160}, "Level cleared", 90, kTitleGold, true);
}

// The money counter of play, on the shade of the HUD's top bar: a coin and the amount, the coin
// bouncing as each flying coin lands in it. It is drawn just under the HUD, so the pause menu dims it.
void BuildMenuCurrencyInfo(SceneObject& root) {
  auto& menu = root.AddComponent<Menus::MenuCurrencyInfo>();
  SceneObject& body = BuildScreen(root, menu, 90, false);
  // The bar's shade reaches 200 units above the safe area, under a notch or a status bar.
  AddImage(body, "TopBar", {0, 1}, {1, 1}, {0, 30}, {0, 340}, Color{0, 0, 0, 0.25f}).SetRaycastTarget(false);
  auto& coin = AddImage(body, "Coin", {0, 1}, {0, 1}, {70, -70}, {72, 72}, Color{1, 0.82f, 0.2f, 1}, "coin");
  coin.SetRaycastTarget(false);
  auto& value = AddText(body, "Value", {0, 1}, {0, 1}, {245, -70}, {260, 90}, "0", 58, kWhite, true);
  value.SetAlignment(platform::UiAlignment::MiddleLeft);
  value.SetRaycastTarget(false);
  menu._valueText.Reset(&value);
  menu._iconTransform.Reset(&coin.sceneObject());
  menu._bounceTransform.Reset(&coin.sceneObject());
  menu._bounceDuration = 0.25f;
  menu._bounceCurve = platform::AnimationCurve({{0, 1, 0, 0}, {0.4f, 1.35f, 0, 0}, {1, 1, 0, 0}});
  menu._currencyObjectTemplate.name = "CurrencyObject";
  root.AddComponent<Menus::CurrencyCounterLink>();
}

// A coin flying from a kill to the counter: it leaves fast and slows as it arrives.
void BuildCurrencyObject(SceneObject& root) {
  // Anchored at the parent's pivot: the position the coin is given before its first layout is
  // then the same as an anchored position, and it is drawn where it starts from its first frame.
  auto& rect = root.AddComponent<platform::UiRect>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta({60, 60});
  auto& image = root.AddComponent<platform::Image>();
  image.SetSpriteName("coin");
  image.SetColor(Color{1, 0.82f, 0.2f, 1});
  image.SetRaycastTarget(false);
  auto& coin = root.AddComponent<Menus::CurrencyObject>();
  coin._moveDuration = 0.45f;
  coin._moveCurve = platform::AnimationCurve({{0, 0, 2, 2}, {1, 1, 0, 0}});
}

// The level's progress: its number over a bar that fills.
void BuildMenuLevelProgress(SceneObject& root) {
  auto& menu = root.AddComponent<Menus::MenuLevelProgress>();
  SceneObject& body = BuildScreen(root, menu, 140, false);
  menu._levelInfoText.Reset(&AddText(body, "Level", kTop, kTop, {0, -300}, {300, 70}, "", 46, kWhite, true));
  AddImage(body, "BarBack", kTop, kTop, {0, -360}, {420, 32}, kBarBack, "rounded").SetRaycastTarget(false);
  auto& fill = AddImage(body, "Fill", kTop, kTop, {0, -360}, {410, 22}, Color{0.35f, 0.8f, 1, 1}, "square");
  fill.SetFillMethod(platform::FillMethod::Horizontal);
  fill.SetFillAmount(0);
  fill.SetRaycastTarget(false);
  menu._fillMask.Reset(&fill);
}

// The settings, over the pause menu: a button per setting, its label saying on or off, and Back.
void BuildMenuSettings(SceneObject& root) {
  auto& menu = root.AddComponent<Menus::MenuSettings>();
  SceneObject& body = BuildScreen(root, menu, 600, true);
  auto& panel = AddImage(body, "Panel", kCentre, kCentre, {0, 60}, {700, 920}, kPanel, "rounded");
  AddText(panel.sceneObject(), "Title", kCentre, kCentre, {0, 340}, {680, 140}, "Settings", 96, kWhite, true);
  const char* names[] = {"Sound", "Music", "Vibration"};
  for (size_t i = 0; i < 3; ++i) {
    const float y = 160 - 170 * static_cast<float>(i);
    platform::Button& button = AddButton(panel.sceneObject(), names[i], kCentre, {0, y}, {500, 130},
                                         std::string(names[i]) + ": On", 56, Color{0.3f, 0.45f, 0.7f, 1});
    menu._toggleButtons[i].Reset(&button.sceneObject().AddComponent<framework::menus::MenuButton>());
    if (SceneObject* label = button.sceneObject().Find("Label")) menu._toggleLabels[i].Reset(label->GetComponent<platform::Text>());
  }
  platform::Button& back = AddButton(panel.sceneObject(), "Back", kCentre, {0, -360}, {420, 130}, "Back", 60, kGreenButton);
  menu._backButton.Reset(&back.sceneObject().AddComponent<framework::menus::MenuButton>());
}

platform::Text* TextAt(framework::menus::Menu* menu, const char* path) {
  SceneObject* object = menu ? menu->sceneObject().Find(path) : nullptr;
  return object ? object->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

const std::vector<std::string>& GameScreenTemplateNames() {
  static const std::vector<std::string> names{"MenuVictory",       "MenuDefeat",        "TestMenu",    "MenuStart",
                                              "WinMenu",           "MenuCurrencyInfo",  "MenuLevelProgress",
                                              "MenuSettings"};
  return names;
}

void RegisterGameScreenTemplates() {
  platform::ObjectTemplates::Register("MenuVictory", BuildVictory);
  platform::ObjectTemplates::Register("MenuDefeat", BuildDefeat);
  platform::ObjectTemplates::Register("TestMenu", BuildTestMenu);
  platform::ObjectTemplates::Register("MenuStart", BuildMenuStart);
  platform::ObjectTemplates::Register("WinMenu", BuildWinMenu);
  platform::ObjectTemplates::Register("MenuCurrencyInfo", BuildMenuCurrencyInfo);
  platform::ObjectTemplates::Register("CurrencyObject", BuildCurrencyObject);
  platform::ObjectTemplates::Register("MenuLevelProgress", BuildMenuLevelProgress);
  platform::ObjectTemplates::Register("MenuSettings", BuildMenuSettings);
}

void BuildHud(SceneObject& level) {
  SceneObject& root = level.CreateChild("GameUI");
  AddScreenCanvas(root, 100);
  SceneObject& safe = AddSafeArea(root);
  auto& hud = root.AddComponent<game::presentation::GameUISystem>();

  // Top bar: money on the left, the level in the middle, life on the right. The bar's shade and
  // the money are the currency counter's (MenuCurrencyInfo, shown with every level, drawn under this canvas).
  hud._levelNumberTxt.Reset(&AddText(safe, "Level", kTop, kTop, {0, -70}, {360, 90}, "Level 1", 60, kWhite, true));
  AddImage(safe, "Heart", {1, 1}, {1, 1}, {-300, -70}, {64, 64}, Color{0.95f, 0.25f, 0.3f, 1}, "heart");
  AddImage(safe, "LifeBack", {1, 1}, {1, 1}, {-160, -70}, {210, 40}, kBarBack, "rounded");
  auto& life = AddImage(safe, "Life", {1, 1}, {1, 1}, {-160, -70}, {200, 30}, kLifeGreen, "square");
  life.SetFillMethod(platform::FillMethod::Horizontal);
  life.SetFillAmount(1);
  hud._playerLifeImage.Reset(&life);
  hud._lowLifeColor = kLowLife;
  auto& pauseImage = AddImage(safe, "Pause", {1, 1}, {1, 1}, {-40, -190}, {80, 80}, kWhite, "pause");
  pauseImage.SetRaycastTarget(true);
  hud._pauseButton.Reset(&pauseImage.sceneObject().AddComponent<platform::Button>());

  // Under the bar: the waves of the level and their progress.
  auto& waves = AddText(safe, "Waves", kTop, kTop, {0, -175}, {400, 70}, "", 46, kWhite, true);
  AddImage(safe, "WaveBarBack", kTop, kTop, {0, -235}, {420, 32}, kBarBack, "rounded");
  auto& progress = AddImage(safe, "WaveBar", kTop, kTop, {0, -235}, {410, 22}, Color{1, 0.75f, 0.2f, 1}, "square");
  progress.SetFillMethod(platform::FillMethod::Horizontal);
  progress.SetFillAmount(0);
  if (auto* system = level.GetComponentInChildren<game::enemy::EnemyWaveSystem>(true)) {
    system->SetWaveCountText(&waves);
    system->SetFillImage(&progress);
  }

  // The pause menu: over the whole screen, hidden until the pause button is pressed.
  // Its panel covers the aiming hint in the middle of the screen.
  auto& pauseMenu = AddImage(root, "PauseMenu", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kDim);
  pauseMenu.SetRaycastTarget(true);
  // The dim covers the whole screen; the panel stays inside the safe area, above a banner.
  auto& pausePanel = AddImage(AddSafeArea(pauseMenu.sceneObject()), "Panel", kCentre, kCentre, {0, 60}, {700, 680}, kPanel, "rounded");
  AddText(pausePanel.sceneObject(), "Title", kCentre, kCentre, {0, 200}, {680, 160}, "Paused", 110, kWhite, true);
  hud._continueButton.Reset(&AddButton(pausePanel.sceneObject(), "Continue", kCentre, {0, -20}, {460, 140},
                                       "Continue", 64, kGreenButton));
  hud._settingsButton.Reset(&AddButton(pausePanel.sceneObject(), "Settings", kCentre, {0, -200}, {460, 130},
                                       "Settings", 56, Color{0.3f, 0.45f, 0.7f, 1}));
  hud._settingsButton->sceneObject().AddComponent<framework::menus::MenuButton>();
  pauseMenu.sceneObject().SetActive(false);
  hud._pauseMenu.Reset(&pauseMenu.sceneObject());
  // The Continue button pulses while the game stands still: UI animations run on real time.
  auto& pulse = hud._continueButton->sceneObject().AddComponent<framework::menus::MenuButton>();
  auto breathe = std::make_shared<framework::menus::ScaleSettings>();
  breathe->_from = 1;
  breathe->_to = 1.08f;
  breathe->_duration = 0.6f;
  breathe->_playBackType = framework::menus::AnimationSettings::AnimationPlayBackType::PingPong;
  pulse._activeAnimation = std::move(breathe);

  // The end-of-level screens come from the menu manager, which outlives the level.
  if (framework::menus::MenuManager::Instance()) {
    Menus::MenuVictory* victory = Menus::MenuVictory::Instance();
    Menus::MenuDefeat* defeat = Menus::MenuDefeat::Instance();
    hud._menuVictory.Reset(victory);
    hud._menuDefeat.Reset(defeat);
    hud._zombieCountWinTxt.Reset(TextAt(victory, "SafeArea/Body/Panel/Zombies"));
    hud._waveCountWinTxt.Reset(TextAt(victory, "SafeArea/Body/Panel/Waves"));
    hud._moneyCountWinTxt.Reset(TextAt(victory, "SafeArea/Body/Panel/Money"));
    hud._zombieCountDefeatTxt.Reset(TextAt(defeat, "SafeArea/Body/Panel/Zombies"));
    hud._waveCountDefeatTxt.Reset(TextAt(defeat, "SafeArea/Body/Panel/Waves"));
    hud._moneyCountDefeatTxt.Reset(TextAt(defeat, "SafeArea/Body/Panel/Money"));
  }
}

}  // namespace content::presentation
