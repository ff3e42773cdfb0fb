#include "content/presentation/AdScreens.h"

#include "content/common/UiBuilder.h"
#include "framework/menus/Body.h"
#include "framework/menus/SafeArea.h"
#include "framework/publisher/Advertisement.h"
#include "framework/publisher/AutoAdsCountdown.h"
#include "framework/publisher/AutoAdsMenu.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/ui/AlphaGroup.h"

namespace content::presentation {

using platform::Color;
using platform::SceneObject;

namespace {

// A slim bar right under the HUD (its wave counter and bar end 251 units below the safe area's
// top): clear of the spawn area's middle, where the zombies walk, and of every screen's title,
// which sit around the middle of the screen. Play goes on around it while it counts down.
void BuildAutoAdsMenu(SceneObject& root) {
  AddScreenCanvas(root, 800);
  auto& countdown = root.AddComponent<framework::publisher::AutoAdsCountdown>();
  auto& menu = root.AddComponent<framework::publisher::AutoAdsMenu>();
  menu.basics.InstanceMode = framework::menus::EMenuInstanceMode::Managed;

  auto& safe = AddRect(root, "SafeArea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  safe.sceneObject().AddComponent<framework::menus::SafeArea>();
  auto& bodyRect = AddRect(safe.sceneObject(), "Body", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& bodyObject = bodyRect.sceneObject();
  auto& group = bodyObject.AddComponent<platform::AlphaGroup>();
  group.SetBlocksRaycasts(false);  // the level stays playable under the bar
  auto& body = bodyObject.AddComponent<framework::menus::Body>();
  body.uiRect.Reset(&bodyRect);
  body.alphaGroup.Reset(&group);
  menu.basics.Body.Reset(&body);

  auto& card = AddImage(bodyObject, "Card", {0.5f, 1}, {0.5f, 1}, {0, -292}, {400, 56}, Color{0.08f, 0.09f, 0.13f, 0.85f},
                        "rounded");
  card.SetRaycastTarget(false);
  AddText(card.sceneObject(), "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {-30, 0}, {300, 50}, "Ad starting in", 34,
          Color{0.85f, 0.87f, 0.9f, 1}, true)
      .SetRaycastTarget(false);
  auto& timer = AddText(card.sceneObject(), "Timer", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {60, 56}, "5", 44,
                        Color{1, 0.85f, 0.25f, 1}, true);
  timer.SetRaycastTarget(false);
  countdown.m_timer.Reset(&timer);
}

}  // namespace

void RegisterAdScreenTemplates() { platform::ObjectTemplates::Register(kAutoAdsMenuTemplate, BuildAutoAdsMenu); }

void AddAdvertisement(platform::Scene& scene) {
  auto& ads = scene.CreateObject("Advertisement").AddComponent<framework::publisher::Advertisement>();
  // Has to be the name RegisterAdScreenTemplates uses, since nothing else connects this object to
  // the countdown screen.
  ads.m_autoAdsMenuRef.name = kAutoAdsMenuTemplate;
}

}  // namespace content::presentation
