#include "platform/render/WorldText.h"

#include <utility>

#include "platform/render/RenderWorld.h"

namespace platform {

void WorldText::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  _parsed = false;
}

const std::vector<TextRun>& WorldText::Runs() const {
  const TextStyle style{fontSize, color, bold};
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

std::string WorldText::PlainText() const { return RichText::PlainText(Runs()); }

void WorldText::OnEnable() { RenderWorld::Get().Add(*this); }

void WorldText::OnDisable() {
  if (RenderWorld* world = RenderWorld::Find()) world->Remove(*this);
}

}  // namespace platform
