#pragma once
// A text drawn in the world, facing the camera, centred on its object's position. The markup
// is the UI's rich text (see platform/ui/RichText.h), its runs cached as the UI's texts cache
// them (platform/ui/RichTextContent.h). `fontSize` is the height of a line in world units
// before the object's scale.
//
// World texts are drawn over the world's meshes, in `sortingOrder` (a higher order over a lower
// one) and, within one order, the farther from the camera first. With `outlineWidth` above zero
// each glyph gets an outline of that many screen pixels in `outlineColor` (its alpha times the
// text's), for a label that reads on any ground.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/RichText.h"
#include "platform/ui/RichTextContent.h"
#include "platform/ui/UiAlignment.h"

namespace platform {

class WorldText : public Component {
public:
  Color color{1, 1, 1, 1};
  float fontSize = 0.5f;
  UiAlignment alignment = UiAlignment::MiddleCenter;
  bool bold = false;
  bool richText = true;
  // Turned to face the camera when drawn; otherwise drawn in the object's own xy plane.
  bool billboard = true;
  int sortingOrder = 0;
  float outlineWidth = 0;  // screen pixels
  Color outlineColor{0, 0, 0, 0.85f};

  const std::string& GetText() const { return _content.GetText(); }
  void SetText(std::string text);

  const std::vector<TextRun>& Runs() const;
  std::string PlainText() const;

private:
  void OnEnable() override;
  void OnDisable() override;

  RichTextContent _content;

  friend class RenderWorld;
  uint32_t _renderSlot = UINT32_MAX;  // where the render world lists it
};

}  // namespace platform
