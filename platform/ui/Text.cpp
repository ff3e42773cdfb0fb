/*
 * Routes the text through one cached content, so that drawing and plain-text reads share the runs
 * parsed for the current style.
 */
#include "platform/ui/Text.h"

#include <utility>

namespace platform {

void Text::SetText(std::string text) {
  if (text == _content.GetText()) return;
  _content.SetText(std::move(text));
  UiChanges::NoteDrawn();
}

const std::vector<TextRun>& Text::Runs() const { return _content.Runs({_fontSize, GetColor(), _bold}, _richText); }

std::string Text::PlainText() const { return RichText::PlainText(Runs()); }

}  // namespace platform
