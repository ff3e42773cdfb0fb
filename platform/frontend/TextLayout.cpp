/*
 * Turns runs into positioned pieces in two passes. The first splits text into words and fills
 * lines from the left, so each piece knows only its x and size. The second knows every line's
 * width and height and moves the pieces to their aligned places. A line owns the pieces from its
 * firstPiece up to the next line's, and _ascents runs parallel to _pieces, so both must grow
 * together.
 */
#include "platform/frontend/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A size of 14 at 1.5 pixels per unit gives 21; tiny or zero sizes still give a font of 1 pixel.
int PixelSize(float size, float pixelsPerUnit) {
  return std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
}

}  // namespace

void TextLayout::NewLine(float emptySkip, float emptyAscent) {
  Line& current = _lines.back();
  // A blank line has no piece to give it a height, so it takes that of the break's font.
  if (current.firstPiece == _pieces.size()) {
    current.skip = std::max(current.skip, emptySkip);
    current.ascent = std::max(current.ascent, emptyAscent);
  }
  _lines.push_back({_pieces.size(), 0, 0, 0});
  // Makes the next word open a new piece even when it belongs to the same run.
  _lastRun = nullptr;
}

void TextLayout::AddWordToLine(const TextRun& run, int runIndex, std::string_view word, bool leadingSpace, int pixelSize,
                               TextMetrics& metrics) {
  Line* line = &_lines.back();
  const bool lineEmpty = line->firstPiece == _pieces.size();
  const bool continues = !lineEmpty && _lastRun == &run;
  const std::string_view space = leadingSpace ? " " : "";
  // An empty word stands for a trailing space, which is never a reason to wrap.
  if (_wrap && !lineEmpty && !word.empty()) {
    float extent;
    if (continues) {
      // Measures the joined text as it will be drawn, because the widths of its parts need not add
      // up to the same number.
      std::string joined = _pieces.back().text;
      joined.append(space).append(word);
      extent = _pieces.back().rect.x + metrics.Width(joined, pixelSize, run.bold);
    } else {
      std::string token(space);
      token.append(word);
      extent = line->width + metrics.Width(token, pixelSize, run.bold);
    }
    // In a box 100 wide, a line of 60 and a token of 45 make 105, so the word moves down without
    // its space. The new line is empty, so the nested call skips this check and cannot recurse
    // again, even for a word wider than the box.
    if (extent > _boxWidth + 0.01f) {
      NewLine(0, 0);
      line = &_lines.back();
      AddWordToLine(run, runIndex, word, false, pixelSize, metrics);
      return;
    }
  }
  if (_lastRun == &run && !lineEmpty) {
    TextPiece& piece = _pieces.back();
    piece.text.append(space).append(word);
    piece.rect.width = metrics.Width(piece.text, pixelSize, run.bold);
  } else {
    if (lineEmpty && word.empty()) return;  // spaces at the start of a wrapped line
    TextPiece piece;
    piece.kind = TextRunKind::Text;
    // The single space before the first word of a line is dropped.
    piece.text.assign(lineEmpty ? "" : space).append(word);
    piece.pixelSize = pixelSize;
    piece.bold = run.bold;
    piece.color = run.color;
    piece.run = runIndex;
    piece.rect = {line->width, 0, metrics.Width(piece.text, pixelSize, run.bold), metrics.Height(pixelSize, run.bold)};
    _pieces.push_back(std::move(piece));
    _ascents.push_back(metrics.Ascent(pixelSize, run.bold));
    _lastRun = &run;
  }
  line->width = _pieces.back().rect.x + _pieces.back().rect.width;
  // The largest font on the line decides its baseline and its height.
  line->ascent = std::max(line->ascent, metrics.Ascent(pixelSize, run.bold));
  line->skip = std::max(line->skip, metrics.LineSkip(pixelSize, run.bold));
}

// Box, scale, alignment and wrapping are not looked at; a caller that keeps a layout has to
// compare those itself.
bool TextLayout::SameShape(const std::vector<TextRun>& a, const std::vector<TextRun>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const TextRun& x = a[i];
    const TextRun& y = b[i];
    if (x.kind != y.kind || x.bold != y.bold || x.size != y.size || x.text != y.text || x.sprite != y.sprite)
      return false;
  }
  return true;
}

void TextLayout::Build(const std::vector<TextRun>& runs, float pixelsPerUnit, Vec2 boxSize, UiAlignment alignment,
                       bool wordWrap, TextMetrics& metrics) {
  _pieces.clear();
  _ascents.clear();
  _lines.clear();
  // The helpers use the last line without checking, so one must exist from the start.
  _lines.push_back({});
  _lastRun = nullptr;
  _boxWidth = boxSize.x;
  _wrap = wordWrap;

  for (size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const int runIndex = static_cast<int>(r);
    const int pixelSize = PixelSize(run.size, pixelsPerUnit);
    switch (run.kind) {
      case TextRunKind::LineBreak:
        NewLine(metrics.LineSkip(pixelSize, run.bold), metrics.Ascent(pixelSize, run.bold));
        break;
      case TextRunKind::Sprite: {
        // A square as high as the font's ascent stands on the baseline like a capital letter.
        const float side = metrics.Ascent(pixelSize, run.bold);
        Line* line = &_lines.back();
        if (_wrap && line->firstPiece != _pieces.size() && line->width + side > _boxWidth + 0.01f) {
          NewLine(0, 0);
          line = &_lines.back();
        }
        TextPiece piece;
        piece.kind = TextRunKind::Sprite;
        piece.text = run.sprite;
        piece.pixelSize = pixelSize;
        piece.color = run.color;
        piece.spriteTinted = run.spriteTinted;
        piece.run = runIndex;
        piece.rect = {line->width, 0, side, side};
        _pieces.push_back(std::move(piece));
        _ascents.push_back(side);
        _lastRun = nullptr;
        line->width += side;
        line->ascent = std::max(line->ascent, side);
        line->skip = std::max(line->skip, metrics.LineSkip(pixelSize, run.bold));
        break;
      }
      case TextRunKind::Text: {
        // Words with the single space before each; runs of spaces keep all but the first in
        // the word, so they survive as typed.
        std::string_view rest = run.text;
        bool leadingSpace = false;
        while (!rest.empty()) {
          if (rest.front() == ' ' && !leadingSpace) {
            leadingSpace = true;
            rest.remove_prefix(1);
            continue;
          }
          // For "a  b" the words are "a" and then " b" with a leading space, so both spaces
          // survive. Searching from 1 steps over a space that belongs to the word.
          size_t end = rest.find(' ', rest.front() == ' ' ? 1 : 0);
          if (end == std::string_view::npos) end = rest.size();
          AddWordToLine(run, runIndex, rest.substr(0, end), leadingSpace, pixelSize, metrics);
          rest.remove_prefix(end);
          leadingSpace = false;
        }
        // Keeps a space at the end of a run, so that the next run does not stick to it.
        if (leadingSpace) AddWordToLine(run, runIndex, "", true, pixelSize, metrics);
        break;
      }
    }
  }
  // A line still empty at the end (after a final break) takes no room.

  float total = 0;
  for (const Line& line : _lines) total += line.skip;
  // With a box 100 high, lines totalling 40 and a fraction of 0.5, the top is at 70. Text taller
  // than the box makes the difference negative and sticks out by the same rule.
  const float blockTop = boxSize.y - (boxSize.y - total) * ui::VerticalFraction(alignment);
  const float horizontal = ui::HorizontalFraction(alignment);
  float lineTop = 0;
  bool any = false;
  for (size_t l = 0; l < _lines.size(); ++l) {
    const Line& line = _lines[l];
    const size_t end = l + 1 < _lines.size() ? _lines[l + 1].firstPiece : _pieces.size();
    const float offset = (boxSize.x - line.width) * horizontal;
    for (size_t p = line.firstPiece; p < end; ++p) {
      Rect& r = _pieces[p].rect;
      r.x += offset;
      // Lowers smaller pieces until baselines meet: with the top at 70, a line ascent of 20 and a
      // piece of ascent 12 and height 15, y is 47 and the baseline 50.
      r.y = blockTop - lineTop - (line.ascent - _ascents[p]) - r.height;
      // Starts from the first piece, so neither the box's origin nor an earlier build enters the
      // bounds.
      if (!any) _bounds = r;
      const float x0 = std::min(_bounds.x, r.x), y0 = std::min(_bounds.y, r.y);
      const float x1 = std::max(_bounds.XMax(), r.XMax()), y1 = std::max(_bounds.YMax(), r.YMax());
      _bounds = {x0, y0, x1 - x0, y1 - y0};
      any = true;
    }
    lineTop += line.skip;
  }
  if (!any) _bounds = {};
  _lineCount = static_cast<int>(_lines.size());
}

}  // namespace platform
