/*
 * Passes text and current style to the run cache, so changed public fields take effect at the next
 * Runs call.
 */
#include "platform/ui/Text.h"

#include <utility>

namespace platform {

void Text::SetText(std::string text) { _content.SetText(std::move(text)); }

const std::vector<TextRun>& Text::Runs() const { return _content.Runs({fontSize, color, bold}, richText); }

std::string Text::PlainText() const { return RichText::PlainText(Runs()); }

}  // namespace platform
