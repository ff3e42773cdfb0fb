#pragma once
// Places rich-text runs in a box: word wrap, line breaks, the nine alignments, inline sprites.
// Sizes are in pixels (run sizes times `pixelsPerUnit`, rounded to whole font sizes), the box's
// origin at its bottom left, y up. Consecutive words of one run on one line form one piece, so
// a renderer draws one texture per piece. Text that does not fit runs out of the box (no
// clipping); a word longer than a line gets a line of its own.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiAlignment.h"

namespace platform {

// Font measurements at a size in pixels.
class TextMetrics {
public:
  virtual ~TextMetrics() = default;
  virtual float Width(std::string_view text, int pixelSize, bool bold) = 0;
  virtual float Ascent(int pixelSize, bool bold) = 0;
  virtual float Height(int pixelSize, bool bold) = 0;     // of a rendered line of text
  virtual float LineSkip(int pixelSize, bool bold) = 0;  // from one baseline to the next
};

struct TextPiece {
  TextRunKind kind = TextRunKind::Text;  // Text or Sprite
  std::string text;                      // the piece's text, or the sprite's name
  int pixelSize = 0;
  bool bold = false;
  Color color{1, 1, 1, 1};
  bool spriteTinted = false;
  int run = 0;  // index of the run it comes from (its colour may change without a new layout)
  Rect rect;    // in the box, pixels
};

class TextLayout {
public:
  void Build(const std::vector<TextRun>& runs, float pixelsPerUnit, Vec2 boxSize, UiAlignment alignment,
             bool wordWrap, TextMetrics& metrics);
  const std::vector<TextPiece>& Pieces() const { return _pieces; }
  int LineCount() const { return _lineCount; }
  // The laid-out text's bounds in the box.
  Rect Bounds() const { return _bounds; }
  // Whether two run lists give the same layout (colours aside).
  static bool SameShape(const std::vector<TextRun>& a, const std::vector<TextRun>& b);

private:
  struct Line {
    size_t firstPiece = 0;
    float width = 0;
    float ascent = 0;
    float skip = 0;
  };
  void AddWordToLine(const TextRun& run, int runIndex, std::string_view word, bool leadingSpace, int pixelSize,
                     TextMetrics& metrics);
  void NewLine(float emptySkip, float emptyAscent);

  std::vector<TextPiece> _pieces;
  std::vector<Line> _lines;
  std::vector<float> _ascents;  // per piece
  const TextRun* _lastRun = nullptr;  // the run the last piece of the current line came from
  float _boxWidth = 0;
  bool _wrap = true;
  int _lineCount = 0;
  Rect _bounds;
};

}  // namespace platform
