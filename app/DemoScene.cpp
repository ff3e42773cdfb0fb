/*
 * Fills the active scene with fixed sample content, built entirely in code. World objects come
 * first, then a screen HUD, and last a summary hook that reports the pointer counts of the
 * draggable box. The two small helpers create an object with its renderer or rectangle and return
 * that component, through which callers reach the object to add more.
 */
#include "app/DemoScene.h"

#include <memory>

#include "app/DemoPointerProbe.h"
#include "platform/camera/Camera.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldLine.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace app {
namespace {

using namespace platform;

MeshRenderer& AddShape(Scene& scene, const char* name, PrimitiveShape shape, Vec3 position, Vec3 scale, Color color) {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(position);
  o.transform().SetLocalScale(scale);
  auto& renderer = o.AddComponent<MeshRenderer>();
  renderer.shape = shape;
  renderer.GetMaterial().SetColor("_BaseColor", color);
  return renderer;
}

// Both anchors are the same point, so the size is absolute and does not follow the parent. The
// position runs from that anchor to the pivot: the coin's {40, -40} puts its top left corner 40
// units in from the parent's left and top edges.
UiRect& AddRect(SceneObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  SceneObject& o = parent.CreateChild(name);
  auto& rect = o.AddComponent<UiRect>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

void BuildWorld(Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({1, 10, -5.5f});
  // Comes after the position is set, since the direction is worked out from where the camera
  // stands.
  cameraObject.transform().LookAt({1, 0, 6.5f});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60;
  camera.backgroundColor = {0.45f, 0.62f, 0.85f, 1};

  // In these calls the boxes and the sphere are centred at half their y scale (1.5 gives 0.75),
  // the cylinder and the capsule at their full y scale. Change both values together when resizing
  // a shape.
  AddShape(scene, "Ground", PrimitiveShape::Plane, {1, 0, 6}, {1.4f, 1, 2}, {0.36f, 0.58f, 0.30f, 1});
  MeshRenderer& box = AddShape(scene, "Draggable Box", PrimitiveShape::Box, {0, 0.5f, 1}, {1, 1, 1}, {0.85f, 0.2f, 0.2f, 1});
  // The collider gives the box the volume that receives the pointer, and the probe on the same
  // object counts the events. InstallDemoScene finds this object by name and uses the result
  // unchecked, so the name and the probe must stay.
  box.sceneObject().AddComponent<BoxCollider>();
  box.sceneObject().AddComponent<DemoPointerProbe>();
  AddShape(scene, "Sphere", PrimitiveShape::Sphere, {2, 0.5f, 1}, {1, 1, 1}, {0.2f, 0.4f, 0.9f, 1});
  AddShape(scene, "Gunner", PrimitiveShape::Cylinder, {1, 0.5f, 3.5f}, {0.8f, 0.5f, 0.8f}, {0.6f, 0.62f, 0.66f, 1});
  AddShape(scene, "Zombie", PrimitiveShape::Capsule, {0, 0.85f, 10}, {0.6f, 0.85f, 0.6f}, {0.3f, 0.65f, 0.25f, 1});
  MeshRenderer& dissolving =
      AddShape(scene, "Dissolving Box", PrimitiveShape::Box, {2.5f, 0.75f, 8}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.6f, 0.2f, 1});
  dissolving.GetMaterial().SetShader("Dissolve");
  dissolving.GetMaterial().SetFloat("_CutOff", 0.25f);

  SceneObject& label = scene.CreateObject("Gunner Label");
  // Shares the gunner's x and z but is not his child, nor is the status canvas below: moving the
  // gunner means moving the label, the canvas and the aim line too.
  label.transform().SetPosition({1, 1.7f, 3.5f});
  auto& text = label.AddComponent<WorldText>();
  text.SetText("Gunner");
  text.bold = true;
  text.fontSize = 0.45f;

  // Configured while inactive: the effect plays (and sizes its pool) when it is enabled.
  SceneObject& sparks = scene.CreateObject("Sparks");
  sparks.SetActive(false);
  sparks.transform().SetPosition({2, 1.4f, 1});
  auto& effect = sparks.AddComponent<ParticleEffect>();
  effect.loop = true;
  effect.duration = 0.8f;
  effect.burstCount = 12;
  effect.speed = 1.2f;
  effect.lifetime = 0.8f;
  effect.size = 0.15f;
  effect.color = {1, 0.85f, 0.2f, 1};
  sparks.SetActive(true);

  // A world canvas over the gunner, tilted towards the camera: bullets left and a bar.
  // The transform is set after the mode: a screen canvas owns its transform.
  SceneObject& overhead = scene.CreateObject("Gunner Status");
  overhead.AddComponent<Canvas>().SetRenderMode(CanvasRenderMode::World);
  overhead.transform().SetPosition({1, 2.5f, 3.5f});
  // Close to the camera's own pitch: it drops 10 units over 12 forward, which is about 39.8
  // degrees.
  overhead.transform().SetEulerAngles({40, 0, 0});
  // Brings canvas units down to world size: 160 by 70 becomes 1.6 by 0.7.
  overhead.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  overhead.AddComponent<UiRect>().SetSizeDelta({160, 70});
  UiRect& count = AddRect(overhead, "Count", {0.5f, 1}, {0.5f, 1}, {0, 0}, {160, 40});
  auto& countText = count.sceneObject().AddComponent<Text>();
  countText.SetText("5/5");
  countText.SetBold(true);
  countText.SetFontSize(34);
  countText.SetAlignment(UiAlignment::MiddleCenter);
  // The bar covers heights 4 to 24 of the canvas's 70 and the count above it 30 to 70, which
  // leaves a gap of 6.
  UiRect& statusBar = AddRect(overhead, "Bar", {0.5f, 0}, {0.5f, 0}, {0, 4}, {150, 20});
  auto& statusFill = statusBar.sceneObject().AddComponent<Image>();
  statusFill.SetColor({0.2f, 0.85f, 0.3f, 1});
  // No amount is set here, so the bar shows the default fill, unlike the HUD's bar.
  statusFill.SetFillMethod(FillMethod::Horizontal);

  SceneObject& aim = scene.CreateObject("Aim Line");
  auto& line = aim.AddComponent<WorldLine>();
  line.SetPositions({1, 0.6f, 4}, {1, 0.6f, 11});
  line.width = 0.06f;
  line.color = {1, 1, 1, 0.7f};
}

// Sets no render mode, so this canvas keeps the default one, where the gunner's status asks for
// World.
void BuildHud(Scene& scene) {
  SceneObject& hud = scene.CreateObject("HUD");
  hud.AddComponent<Canvas>();
  hud.AddComponent<CanvasScaler>();
  hud.AddComponent<UiRect>();

  UiRect& title = AddRect(hud, "Title", {0.5f, 1}, {0.5f, 1}, {0, -60}, {860, 120});
  auto& titleText = title.sceneObject().AddComponent<Text>();
  // The tags exercise inline markup, bold and colour, within a single text.
  titleText.SetText("<b>Gunner</b> <color=#FFD700FF>demo</color>");
  titleText.SetFontSize(80);
  titleText.SetAlignment(UiAlignment::MiddleCenter);

  // With its pivot in the middle, the bar spans 230 to 290 units below the top edge, clear of the
  // title, which ends at 180.
  UiRect& bar = AddRect(hud, "Bar", {0.5f, 1}, {0.5f, 0.5f}, {0, -260}, {700, 60});
  bar.sceneObject().AddComponent<Image>().SetColor({0.12f, 0.12f, 0.16f, 1});
  SceneObject& fill = bar.sceneObject().CreateChild("Fill");
  // Takes its size from the bar, so only the bar needs resizing. Half filled, it covers 350 of the
  // 700 units.
  fill.AddComponent<UiRect>().StretchToParent();
  auto& fillImage = fill.AddComponent<Image>();
  fillImage.SetColor({0.2f, 0.85f, 0.3f, 1});
  fillImage.SetFillMethod(FillMethod::Horizontal);
  fillImage.SetFillAmount(0.5f);

  UiRect& coin = AddRect(hud, "Coin", {0, 1}, {0, 1}, {40, -40}, {110, 110});
  coin.sceneObject().AddComponent<Image>().SetSpriteName("coin");

  // Anchored at the top right corner, so a negative x moves it inwards.
  UiRect& heart = AddRect(hud, "Heart", {1, 1}, {1, 1}, {-40, -40}, {110, 110});
  auto& heartImage = heart.sceneObject().AddComponent<Image>();
  heartImage.SetSpriteName("heart");
  heartImage.SetFillMethod(FillMethod::Radial360);
  heartImage.SetFillOrigin(2);
  // Three quarters of a full turn, or 270 degrees, is drawn.
  heartImage.SetFillAmount(0.75f);
}

}  // namespace

// Needs an active scene, which is used without a check. The world must be built before the box is
// looked up.
void InstallDemoScene(AppContext& context) {
  Scene& scene = *context.engine.scenes().GetActiveScene();
  BuildWorld(scene);
  BuildHud(scene);

  // The hook runs long after this function returns, so it holds a Ref and tests it: if the box is
  // gone by then, the summary has no "demoPointer" entry.
  Ref<DemoPointerProbe> probe(scene.Find("Draggable Box")->GetComponent<DemoPointerProbe>());
  context.onSummary.Subscribe([probe](nlohmann::ordered_json& summary) {
    if (const DemoPointerProbe* p = probe.Get())
      summary["demoPointer"] = {{"downs", p->downs}, {"drags", p->drags}, {"ups", p->ups}};
  });
}

}  // namespace app
