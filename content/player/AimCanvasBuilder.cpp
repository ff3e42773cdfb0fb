#include "content/player/PlayerBuilders.h"

#include "framework/menus/SafeArea.h"
#include "game/player/PlayerRotationUIHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace content::player::detail {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

// The hint's row, as a fraction of the aiming surface's height.
constexpr float kHintHeight = 0.3f;

void AddArrow(SceneObject& parent, const char* name, float x, float degrees) {
  SceneObject& arrow = parent.CreateChild(name);
  auto& rect = arrow.AddComponent<platform::UiRect>();
  rect.SetAnchoredPosition({x, 0});
  rect.SetSizeDelta({72, 72});
  arrow.transform().SetLocalEulerAngles({0, 0, degrees});
  auto& image = arrow.AddComponent<platform::Image>();
  image.SetSpriteName("arrow");
  image.SetColor(Color{1, 1, 1, 0.9f});
  image.SetRaycastTarget(false);
}

}  // namespace

void BuildAimCanvas(SceneObject& root) {
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::Overlay);
  // Under the game's other screens, which keep their buttons when they overlap it.
  canvas.SetSortingOrder(-1);
  auto& scaler = root.AddComponent<platform::CanvasScaler>();
  scaler.SetReferenceResolution({540, 1170});
  scaler.SetMatchWidthOrHeight(0.5f);
  root.AddComponent<platform::UiRect>();  // the safe area below fits itself into it

  // Everything above the board: touches lower down reach the items and the shop. Inside the safe
  // area, so it moves up with the world when a banner takes the bottom of the screen.
  SceneObject& safe = root.CreateChild("SafeArea");
  safe.AddComponent<platform::UiRect>().StretchToParent();
  safe.AddComponent<framework::menus::SafeArea>();
  SceneObject& surface = safe.CreateChild("AimSurface");
  auto& rect = surface.AddComponent<platform::UiRect>();
  rect.SetLayout({0, 0.3f}, {1, 0.9f}, {0, 0}, {0, 0});
  auto& area = surface.AddComponent<platform::Image>();
  area.SetColor(Color{1, 1, 1, 0});
  area.SetRaycastTarget(true);

  // One row just above the gunner's bullet count and below where the zombies walk up to him
  // (they stop 5 units short of him): the hint never hides a zombie. The surface fits the view
  // above a banner's band, as the world does, so the row keeps its place over the world.
  SceneObject& hint = surface.CreateChild("DragToAimHint");
  auto& hintRect = hint.AddComponent<platform::UiRect>();
  hintRect.SetAnchors({0.5f, kHintHeight}, {0.5f, kHintHeight});
  hintRect.SetSizeDelta({480, 72});

  SceneObject& label = hint.CreateChild("Label");
  auto& labelRect = label.AddComponent<platform::UiRect>();
  labelRect.SetSizeDelta({320, 64});
  auto& text = label.AddComponent<platform::Text>();
  text.SetText("Drag to aim");
  text.SetFontSize(40);
  text.SetBold(true);
  text.SetAlignment(platform::UiAlignment::MiddleCenter);
  text.SetColor(Color{1, 1, 1, 0.95f});
  text.SetRaycastTarget(false);

  AddArrow(hint, "ArrowLeft", -190, 90);
  AddArrow(hint, "ArrowRight", 190, -90);

  // On the root, which the singleton keeps across scene loads; presses on the surface reach it
  // through the surface's parent chain.
  auto& handler = root.AddComponent<game::player::PlayerRotationUIHandler>();
  handler.SetFtueGO(&hint);
  handler.SetRotationSpeed(Settings().rotationSpeed);
}

}  // namespace content::player::detail
