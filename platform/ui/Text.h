#pragma once
// A text drawn in its element's rectangle, with rich-text markup (see RichText.h). The runs are
// parsed again only when the text, the markup flag or the font size has changed; a new colour or
// bold flag (a fade) restyles them in place.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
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

  const std::string& GetText() const { return _text; }
  void SetText(std::string text);

  const std::vector<TextRun>& Runs() const;
  std::string PlainText() const;

private:
  std::string _text;
  mutable std::vector<TextRun> _runs;
  mutable bool _parsed = false;
  mutable TextStyle _parsedStyle;
  mutable bool _parsedRich = true;
};

}  // namespace platform
