#pragma once
// A text drawn in its element's rectangle, with rich-text markup (see RichText.h), its runs
// cached as RichTextContent.h describes.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/RichTextContent.h"
#include "platform/ui/UiAlignment.h"

namespace platform {

class Text : public Graphic {
public:
  Text() : Graphic(false) {}

  float fontSize = 36;  // canvas units
  UiAlignment alignment = UiAlignment::UpperLeft;
  bool bold = false;
  bool richText = true;
  bool wordWrap = true;

  const std::string& GetText() const { return _content.GetText(); }
  void SetText(std::string text);

  const std::vector<TextRun>& Runs() const;
  std::string PlainText() const;

private:
  RichTextContent _content;
};

}  // namespace platform
