/*
 * Keeps parsed runs beside their text and picks the cheapest way to bring them up to date; the
 * returned reference shows later updates.
 */
#include "platform/ui/RichTextContent.h"

#include <utility>

namespace platform {

void RichTextContent::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  _parsed = false;
}

const std::vector<TextRun>& RichTextContent::Runs(const TextStyle& style, bool markup) const {
  // Relative size tags were resolved against the old size, so a new one needs a full parse.
  if (!_parsed || _parsedRich != markup || style.size != _parsedStyle.size) {
    RichText::Parse(_text, style, _runs, markup);
    _parsed = true;
    _parsedStyle = style;
    _parsedRich = markup;
  } else if (!(style.color == _parsedStyle.color) || style.bold != _parsedStyle.bold) {
    RichText::Restyle(_runs, style);
    _parsedStyle = style;
  }
  return _runs;
}

}  // namespace platform
