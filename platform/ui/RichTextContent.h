#pragma once
// A text with rich-text markup and its runs, as the UI's and the world's text components hold
// it. The runs are parsed again only when the text, the markup flag or the size has changed; a
// new colour or bold flag (a fade) restyles them in place.

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

namespace platform {

class RichTextContent {
public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string text);

  // The runs of the text in `style`; with `markup` false only line breaks count.
  const std::vector<TextRun>& Runs(const TextStyle& style, bool markup) const;

private:
  std::string _text;
  mutable std::vector<TextRun> _runs;
  mutable bool _parsed = false;
  mutable TextStyle _parsedStyle;
  mutable bool _parsedRich = true;
};

}  // namespace platform
