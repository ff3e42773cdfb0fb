#pragma once
// The rich-text markup of UI and world texts, parsed into runs for a renderer.
//
// Tags: <b> </b>, <color=#RRGGBB> <color=#RRGGBBAA> <color=name> </color>, <size=N> <size=N%>
// </size>, <sprite name=X> <sprite name="X">, <br>; "\n" breaks a line too. Colour and size tags
// nest; a closing tag ends the innermost one. A tag that is not one of these, or is malformed,
// is kept as literal text. Adjacent text in the same style forms one run. Sprites are drawn
// white with the current alpha, or in the current colour with <sprite name=X tint=1>.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"

namespace platform {

struct TextStyle {
  float size = 36;
  Color color{1, 1, 1, 1};
  bool bold = false;
};

enum class TextRunKind { Text, Sprite, LineBreak };

struct TextRun {
  TextRunKind kind = TextRunKind::Text;
  std::string text;    // Text runs
  std::string sprite;  // Sprite runs: the sprite's name
  bool bold = false;
  Color color{1, 1, 1, 1};
  float size = 36;
  // Where the style came from, so that a new base colour or bold flag can be applied in place.
  bool colorFromTag = false;
  bool boldFromTag = false;
  bool spriteTinted = false;
  bool operator==(const TextRun&) const = default;
};

class RichText {
public:
  // Replaces `out` with the runs of `source`; with `markup` false only line breaks count.
  static void Parse(std::string_view source, const TextStyle& base, std::vector<TextRun>& out, bool markup = true);
  // Applies a new base colour and bold flag to parsed runs without parsing again (sizes stay).
  static void Restyle(std::vector<TextRun>& runs, const TextStyle& base);
  // The text without markup: text runs, "\n" for line breaks, nothing for sprites.
  static std::string PlainText(const std::vector<TextRun>& runs);
  static std::string PlainText(std::string_view source);
};

}  // namespace platform
