/*
 * Forwards text and style to a cached rich text content and lists the component for drawing while
 * it is enabled. Runs passes the current style fields on each call, so they need no setters.
 */
#include "platform/render/WorldText.h"

#include <utility>

#include "platform/render/RenderWorld.h"

namespace platform {

void WorldText::SetText(std::string text) { _content.SetText(std::move(text)); }

const std::vector<TextRun>& WorldText::Runs() const { return _content.Runs({fontSize, color, bold}, richText); }

std::string WorldText::PlainText() const { return RichText::PlainText(Runs()); }

void WorldText::OnEnable() { RenderWorld::Get().Add(*this); }

void WorldText::OnDisable() {
  if (RenderWorld* world = RenderWorld::Find()) world->Remove(*this);
}

}  // namespace platform
