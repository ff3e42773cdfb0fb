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

  // Its settings and its text; each setter that changes one bumps UiChanges::DrawnCount().
  float FontSize() const { return _fontSize; }  // canvas units
  void SetFontSize(float size) { UiChanges::SetDrawn(_fontSize, size); }
  UiAlignment Alignment() const { return _alignment; }
  void SetAlignment(UiAlignment alignment) { UiChanges::SetDrawn(_alignment, alignment); }
  bool Bold() const { return _bold; }
  void SetBold(bool bold) { UiChanges::SetDrawn(_bold, bold); }
  // Markup read as such (else shown as written).
  bool IsRichText() const { return _richText; }
  void SetRichText(bool rich) { UiChanges::SetDrawn(_richText, rich); }
  bool WordWrap() const { return _wordWrap; }
  void SetWordWrap(bool wrap) { UiChanges::SetDrawn(_wordWrap, wrap); }

  const std::string& GetText() const { return _content.GetText(); }
  void SetText(std::string text);

  const std::vector<TextRun>& Runs() const;
  std::string PlainText() const;

private:
  float _fontSize = 36;
  UiAlignment _alignment = UiAlignment::UpperLeft;
  bool _bold = false;
  bool _richText = true;
  bool _wordWrap = true;
  RichTextContent _content;
};

}  // namespace platform
