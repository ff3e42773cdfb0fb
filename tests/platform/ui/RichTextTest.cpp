/*
 * Checks how a tagged string becomes a list of styled runs, and how such a list turns back into
 * plain text. The helpers T, S and Br build the expected runs, RichText::Parse makes the actual
 * ones, and ExpectRuns compares the two run by run. The last test goes through Text instead, where
 * a later change of the base style must reach runs that are already there.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"

using namespace platform;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
// 128 / 255 is about 0.502, so the expected alpha is not quite one half.
constexpr float kHalf = 128.0f / 255;  // 0x80
constexpr Color kHalfGreen{0, 1, 0, kHalf};

// The defaults mirror the base style in ParsesTheTagTable (40, white, not bold). Change both
// together, or untagged runs stop matching.
TextRun T(std::string text, bool bold = false, Color color = kWhite, float size = 40) {
  TextRun r;
  r.text = std::move(text);
  r.bold = bold;
  r.color = color;
  r.size = size;
  return r;
}
TextRun S(std::string name, float size = 40, Color color = kWhite) {
  TextRun r = T("", false, color, size);
  r.kind = TextRunKind::Sprite;
  r.sprite = std::move(name);
  return r;
}
TextRun Br(float size = 40) {
  TextRun r = T("", false, kWhite, size);
  r.kind = TextRunKind::LineBreak;
  return r;
}

// Compares what a renderer uses, not where the style came from.
void ExpectRuns(const std::vector<TextRun>& actual, const std::vector<TextRun>& expected, const std::string& source) {
  // A failed ASSERT leaves just this helper, before the loop can index past the shorter list; the
  // caller goes on to its next case.
  ASSERT_EQ(actual.size(), expected.size()) << source << " -> " << RichText::PlainText(actual);
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(source + " run " + std::to_string(i));
    EXPECT_EQ(actual[i].kind, expected[i].kind);
    EXPECT_EQ(actual[i].text, expected[i].text);
    EXPECT_EQ(actual[i].sprite, expected[i].sprite);
    EXPECT_EQ(actual[i].bold, expected[i].bold);
    EXPECT_EQ(actual[i].color, expected[i].color);
    EXPECT_FLOAT_EQ(actual[i].size, expected[i].size);
  }
}

TEST(RichTextTest, ParsesTheTagTable) {
  struct Case {
    std::string source;
    std::vector<TextRun> runs;
  };
  // With the base size of 40, 50% gives 20 and +4 gives 44. Neighbours of the same style join, so
  // x and y become one run. Sprite A takes the alpha of its colour tag but stays white, while text
  // takes the whole colour.
  const Case cases[] = {
      {"plain", {T("plain")}},
      {"", {}},
      {"a<b>b</b>c", {T("a"), T("b", true), T("c")}},
      {"<b><b>x</b>y</b>z", {T("xy", true), T("z")}},
      {"<color=#FF0000>r</color>w", {T("r", false, kRed), T("w")}},
      {"<color=#00FF0080>g</color>", {T("g", false, kHalfGreen)}},
      {"<color=red><color=#00ff0080>g</color>r</color>", {T("g", false, kHalfGreen), T("r", false, kRed)}},
      {"<size=60>big</size><size=50%>half</size><size=+4>more</size>",
       {T("big", false, kWhite, 60), T("half", false, kWhite, 20), T("more", false, kWhite, 44)}},
      {"$<sprite name=Coin> 10", {T("$"), S("Coin"), T(" 10")}},
      {"<sprite name=\"Gem Blue\">", {S("Gem Blue")}},
      {"<color=#FF000080><sprite name=A></color><sprite name=B tint=1>", {S("A", 40, {1, 1, 1, kHalf}), S("B")}},
      {"one\ntwo<br>three", {T("one"), Br(), T("two"), Br(), T("three")}},
      {"<size=20>a\nb</size>", {T("a", false, kWhite, 20), Br(20), T("b", false, kWhite, 20)}},
      // Not ours or malformed: literal text.
      {"<i>x</i>", {T("<i>x</i>")}},
      {"a < b > c", {T("a < b > c")}},
      {"<color=#12>x", {T("<color=#12>x")}},
      {"<size=big>x", {T("<size=big>x")}},
      {"<sprite name=>", {T("<sprite name=>")}},
      {"1 <2 <b>3", {T("1 <2 "), T("3", true)}},
      {"</b></color></size>x", {T("x")}},
      {"<B>up</B>", {T("up", true)}},
  };
  TextStyle base{40, kWhite, false};
  for (const Case& c : cases) {
    std::vector<TextRun> runs;
    RichText::Parse(c.source, base, runs);
    ExpectRuns(runs, c.runs, c.source);
  }
}

TEST(RichTextTest, PlainTextDropsMarkupAndSprites) {
  EXPECT_EQ(RichText::PlainText("<b>Level</b> <color=#ffcc00>12</color><br>$<sprite name=Coin>5"), "Level 12\n$5");
  std::vector<TextRun> runs;
  // False switches the markup off, so the tags stay in the runs as literal text.
  RichText::Parse("<b>x</b>", TextStyle{}, runs, false);
  EXPECT_EQ(RichText::PlainText(runs), "<b>x</b>");
}

TEST(RichTextTest, TextKeepsRunsInStepWithItsBaseStyle) {
  Text text;
  text.SetFontSize(30);
  text.SetText("<color=#FF0000>a</color>b<sprite name=S>");
  ASSERT_EQ(text.Runs().size(), 3u);
  EXPECT_EQ(text.Runs()[1].color, kWhite);
  // Run 0 has its own colour tag and stays red, run 1 follows the base, and the sprite in run 2
  // takes just the base alpha of 0.25.
  text.SetColor({0, 0, 1, 0.25f});
  text.SetBold(true);
  EXPECT_EQ(text.Runs()[0].color, kRed);
  EXPECT_EQ(text.Runs()[1].color, (Color{0, 0, 1, 0.25f}));
  EXPECT_TRUE(text.Runs()[1].bold);
  EXPECT_EQ(text.Runs()[2].color, (Color{1, 1, 1, 0.25f}));
  text.SetFontSize(10);
  EXPECT_FLOAT_EQ(text.Runs()[1].size, 10);
  text.SetText("new");
  EXPECT_EQ(text.PlainText(), "new");
  EXPECT_FALSE(text.RaycastTarget());
}

}  // namespace
