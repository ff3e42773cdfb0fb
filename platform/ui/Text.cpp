#include "platform/ui/Text.h"

#include <utility>

namespace platform {

void Text::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  _parsed = false;
}

const std::vector<TextRun>& Text::Runs() const {
  TextStyle style{fontSize, color, bold};
  if (!_parsed || _parsedRich != richText || style.size != _parsedStyle.size) {
    RichText::Parse(_text, style, _runs, richText);
    _parsed = true;
    _parsedStyle = style;
    _parsedRich = richText;
  } else if (!(style.color == _parsedStyle.color) || style.bold != _parsedStyle.bold) {
    RichText::Restyle(_runs, style);
    _parsedStyle = style;
  }
  return _runs;
}

std::string Text::PlainText() const { return RichText::PlainText(Runs()); }

}  // namespace platform
