/*
 * Lays out runs of text, line breaks and sprites in a box and checks the resulting pieces against
 * positions worked out by hand. Fake metrics replace a real font, so widths and heights are simple
 * multiples of the font size. The small builders make the runs, and the fixture's Lay passes them
 * to TextLayout::Build with defaults for alignment, wrapping and scale. Rectangles are measured
 * from the bottom left, so a lower line has a smaller y.
 */
#include "platform/frontend/TextLayout.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using platform::TextLayout;
using platform::TextPiece;
using platform::TextRun;
using platform::TextRunKind;
using platform::UiAlignment;

// Every character is half the font size wide (bold ones a full size); ascent 0.8, line 1.25.
class FakeMetrics final : public platform::TextMetrics {
public:
  // The width counts bytes, so the sums in these tests hold for ASCII text: "abcd" at size 20 is 4
  // * 20 * 0.5 = 40, or 80 in bold.
  float Width(std::string_view text, int px, bool bold) override {
    return static_cast<float>(text.size()) * px * (bold ? 1.0f : 0.5f);
  }
  float Ascent(int px, bool) override { return 0.8f * px; }
  float Height(int px, bool) override { return static_cast<float>(px); }
  // The line skip exceeds the height: at size 20 a line takes 25 while its glyph box is 20. That
  // gap is why the alignment results below are not simply flush with the box.
  float LineSkip(int px, bool) override { return 1.25f * px; }
};

TextRun TextOf(std::string text, float size = 20, bool bold = false) {
  TextRun r;
  r.text = std::move(text);
  r.size = size;
  r.bold = bold;
  return r;
}
TextRun Break() {
  TextRun r;
  r.kind = TextRunKind::LineBreak;
  r.size = 20;
  return r;
}
TextRun Sprite(std::string name) {
  TextRun r;
  r.kind = TextRunKind::Sprite;
  r.sprite = std::move(name);
  r.size = 20;
  return r;
}

std::vector<std::string> Texts(const TextLayout& layout) {
  std::vector<std::string> out;
  for (const TextPiece& p : layout.Pieces()) out.push_back(p.text);
  return out;
}

class TextLayoutTest : public ::testing::Test {
protected:
  // With a scale of 1, font sizes are already pixels and the expected numbers follow directly from
  // the metrics.
  TextLayout Lay(const std::vector<TextRun>& runs, platform::Vec2 box, UiAlignment a = UiAlignment::UpperLeft,
                 bool wrap = true, float pixelsPerUnit = 1) {
    TextLayout layout;
    layout.Build(runs, pixelsPerUnit, box, a, wrap, metrics);
    return layout;
  }
  FakeMetrics metrics;
};

TEST_F(TextLayoutTest, AlignsOneLineInItsBox) {
  struct Case {
    UiAlignment alignment;
    Rect expected;  // "abcd" at size 20: 40 x 20, a line of 25
  };
  // The whole line is aligned and the text hangs from its top. Centred, the line of 25 has its top
  // at 62.5 in a box of 100, so the text starts at 62.5 - 20 = 42.5. At the bottom the line's top
  // is 25, which leaves y = 5.
  const Case cases[] = {
      {UiAlignment::UpperLeft, {0, 80, 40, 20}},
      {UiAlignment::MiddleCenter, {30, 42.5f, 40, 20}},
      {UiAlignment::LowerRight, {60, 5, 40, 20}},
  };
  for (const Case& c : cases) {
    const TextLayout layout = Lay({TextOf("abcd")}, {100, 100}, c.alignment);
    ASSERT_EQ(layout.Pieces().size(), 1u);
    EXPECT_EQ(layout.Pieces()[0].rect, c.expected) << static_cast<int>(c.alignment);
  }
}

TEST_F(TextLayoutTest, AZeroBoxAnchorsTheTextOnItsOrigin) {
  const TextLayout layout = Lay({TextOf("abcd")}, {0, 0}, UiAlignment::MiddleCenter, false);
  ASSERT_EQ(layout.Pieces().size(), 1u);
  // The line is centred on the origin: its top is at 12.5, so y is 12.5 - 20 = -7.5, and x is
  // minus half of 40.
  EXPECT_EQ(layout.Pieces()[0].rect, (Rect{-20, -7.5f, 40, 20}));
}

TEST_F(TextLayoutTest, WrapsAtWordsAndGivesALongWordItsOwnLine) {
  // 10 px per character, 55 px wide: "aa bb" fits (50), "cc" goes below, the long word alone.
  const TextLayout layout = Lay({TextOf("aa bb cc abcdefgh dd")}, {55, 200});
  // The space at a wrap belongs to neither line. The 80 px word overflows the box instead of being
  // split, and "dd" cannot join it.
  EXPECT_EQ(Texts(layout), (std::vector<std::string>{"aa bb", "cc", "abcdefgh", "dd"}));
  EXPECT_EQ(layout.LineCount(), 4);
  const auto& p = layout.Pieces();
  EXPECT_EQ(p[0].rect.x, 0);
  EXPECT_EQ(p[1].rect.x, 0);
  EXPECT_EQ(p[0].rect.y - p[1].rect.y, 25);
  EXPECT_EQ(p[2].rect.width, 80);

  const TextLayout unwrapped = Lay({TextOf("aa bb cc abcdefgh dd")}, {55, 200}, UiAlignment::UpperLeft, false);
  // Without wrapping, the 200 px of text stay in one piece, well past the 55 px box.
  EXPECT_EQ(Texts(unwrapped), (std::vector<std::string>{"aa bb cc abcdefgh dd"}));
}

TEST_F(TextLayoutTest, RunsKeepTheirStyleAndFollowOneAnother) {
  TextRun gold = TextOf("demo");
  gold.color = {1, 0.84f, 0, 1};
  const TextLayout layout = Lay({TextOf("Gun", 20, true), TextOf(" "), gold}, {500, 100});
  const auto& p = layout.Pieces();
  // A run holding only a space still gets a piece of its own, 10 px wide, which puts the third run
  // at 60 + 10 = 70.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].rect.x, 0);
  EXPECT_EQ(p[0].rect.width, 60);  // bold: 20 px per character
  EXPECT_TRUE(p[0].bold);
  EXPECT_EQ(p[1].rect.x, 60);
  EXPECT_EQ(p[2].rect.x, 70);
  // The run number is the index in the list given to Build, so a piece can be traced back to its
  // source.
  EXPECT_EQ(p[2].run, 2);
  EXPECT_EQ(p[2].color, gold.color);
  // One baseline: the same ascent, the same top.
  EXPECT_EQ(p[0].rect.y, p[2].rect.y);
}

TEST_F(TextLayoutTest, LineBreaksSpritesAndSizesShapeTheLines) {
  // A bigger run raises its line; an empty line between breaks still takes a line.
  const TextLayout layout = Lay({TextOf("a"), TextOf("B", 40), Break(), Break(), TextOf("c"), Sprite("coin")}, {200, 200});
  const auto& p = layout.Pieces();
  // Line breaks produce no pieces; they only move what follows down.
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(layout.LineCount(), 3);
  // Line 1 ascent 32 (size 40): "a" (ascent 16) sits 16 lower than "B".
  EXPECT_EQ(p[1].rect.y + p[1].rect.height, 200);
  EXPECT_EQ(p[0].rect.y + p[0].rect.height, 184);
  // Line 3 starts below 50 (line 1) + 25 (the empty line 2).
  EXPECT_EQ(p[2].rect.y + p[2].rect.height, 200 - 75.0f);
  // The sprite: a square of the ascent, on the baseline after "c".
  EXPECT_EQ(p[3].kind, TextRunKind::Sprite);
  EXPECT_EQ(p[3].text, "coin");
  // The "c" before it is 10 wide, and the line's top is at 125, so the baseline and the sprite's
  // bottom edge are at 125 - 16 = 109.
  EXPECT_EQ(p[3].rect, (Rect{10, 200 - 75.0f - 16, 16, 16}));
}

TEST_F(TextLayoutTest, PixelsPerUnitScalesFontSizes) {
  const TextLayout layout = Lay({TextOf("ab", 36)}, {1000, 1000}, UiAlignment::UpperLeft, true, 0.5f);
  ASSERT_EQ(layout.Pieces().size(), 1u);
  // 36 * 0.5 = 18 px, and two characters of 9 px make the width 18 as well.
  EXPECT_EQ(layout.Pieces()[0].pixelSize, 18);
  EXPECT_EQ(layout.Pieces()[0].rect.width, 18);
}

TEST_F(TextLayoutTest, SameShapeIgnoresColoursOnly) {
  TextRun a = TextOf("x"), b = TextOf("x");
  b.color = {1, 0, 0, 1};
  EXPECT_TRUE(TextLayout::SameShape({a}, {b}));
  // The colours still differ here, but now the text does too; the checks below vary the number of
  // runs and then only the font size.
  b.text = "y";
  EXPECT_FALSE(TextLayout::SameShape({a}, {b}));
  EXPECT_FALSE(TextLayout::SameShape({a}, {a, a}));
  EXPECT_FALSE(TextLayout::SameShape({a}, {TextOf("x", 21)}));
}

}  // namespace
