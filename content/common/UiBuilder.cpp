/*
 * Builds screen elements and primitive meshes by adding components to scene objects, and hands
 * back a reference to the main component so that the caller can adjust it further. Images and
 * texts go through AddRect, which creates the child and its rectangle, before their own component
 * is added to that same child. The two mesh builders work on an object the caller already has, and
 * both end in the one that takes a material.
 */
#include "content/common/UiBuilder.h"

#include <memory>
#include <utility>

#include "platform/render/Material.h"
#include "platform/ui/CanvasScaler.h"

namespace content {

using platform::Vec2;

platform::Canvas& AddScreenCanvas(platform::SceneObject& object, int sortingOrder) {
  auto& canvas = object.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::Overlay);
  canvas.SetSortingOrder(sortingOrder);
  object.AddComponent<platform::CanvasScaler>();  // 946 x 2048, match 0.75
  object.AddComponent<platform::UiRect>();
  return canvas;
}

platform::UiRect& AddRect(platform::SceneObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax,
                          Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 pivot) {
  platform::SceneObject& o = parent.CreateChild(std::move(name));
  auto& rect = o.AddComponent<platform::UiRect>();
  rect.SetPivot(pivot);
  rect.SetLayout(anchorMin, anchorMax, anchoredPosition, sizeDelta);
  return rect;
}

// No pivot is passed on, so the rectangle keeps the default pivot (0.5, 0.5), its centre. A caller
// who needs another pivot has to change it on the rectangle afterwards.
platform::Image& AddImage(platform::SceneObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax,
                          Vec2 anchoredPosition, Vec2 sizeDelta, platform::Color color, std::string sprite) {
  auto& rect = AddRect(parent, std::move(name), anchorMin, anchorMax, anchoredPosition, sizeDelta);
  auto& image = rect.sceneObject().AddComponent<platform::Image>();
  image.SetColor(color);
  image.SetSpriteName(std::move(sprite));
  return image;
}

// The text is centred both ways whatever the arguments; another alignment has to be set on the
// returned component.
platform::Text& AddText(platform::SceneObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 anchoredPosition, Vec2 sizeDelta, std::string text, float fontSize,
                        platform::Color color, bool bold) {
  auto& rect = AddRect(parent, std::move(name), anchorMin, anchorMax, anchoredPosition, sizeDelta);
  auto& label = rect.sceneObject().AddComponent<platform::Text>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetBold(bold);
  label.SetAlignment(platform::UiAlignment::MiddleCenter);
  return label;
}

// Makes a new material on each call, so two meshes of the same colour don't share one. The last
// argument's type, a pointer instead of a colour, selects the other overload.
platform::MeshRenderer& AddMesh(platform::SceneObject& object, platform::PrimitiveShape shape, platform::Color color) {
  auto material = std::make_shared<platform::Material>();
  material->SetColor("_BaseColor", color);
  return AddMesh(object, shape, std::move(material));
}

platform::MeshRenderer& AddMesh(platform::SceneObject& object, platform::PrimitiveShape shape,
                                std::shared_ptr<platform::Material> material) {
  auto& renderer = object.AddComponent<platform::MeshRenderer>();
  renderer.shape = shape;
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

}  // namespace content
