#pragma once
// Small builders for the designer-made screens: canvases with the game's scaler, and elements
// placed by anchors in canvas units.

#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace content {

// A screen canvas scaled like every screen of the game (946 x 2048 reference, match 0.75).
platform::Canvas& AddScreenCanvas(platform::SceneObject& object, int sortingOrder);
// A child with a rectangle: anchors (fractions of the parent), pivot, position and size in canvas units.
platform::UiRect& AddRect(platform::SceneObject& parent, std::string name, platform::Vec2 anchorMin,
                          platform::Vec2 anchorMax, platform::Vec2 anchoredPosition, platform::Vec2 sizeDelta,
                          platform::Vec2 pivot = {0.5f, 0.5f});
platform::Image& AddImage(platform::SceneObject& parent, std::string name, platform::Vec2 anchorMin,
                          platform::Vec2 anchorMax, platform::Vec2 anchoredPosition, platform::Vec2 sizeDelta,
                          platform::Color color, std::string sprite = "square");
platform::Text& AddText(platform::SceneObject& parent, std::string name, platform::Vec2 anchorMin,
                        platform::Vec2 anchorMax, platform::Vec2 anchoredPosition, platform::Vec2 sizeDelta,
                        std::string text, float fontSize, platform::Color color, bool bold = false);
// A primitive with a fresh material of one colour.
platform::MeshRenderer& AddMesh(platform::SceneObject& object, platform::PrimitiveShape shape, platform::Color color);
// A primitive drawn with `material` as its shared material.
platform::MeshRenderer& AddMesh(platform::SceneObject& object, platform::PrimitiveShape shape,
                                std::shared_ptr<platform::Material> material);

}  // namespace content
