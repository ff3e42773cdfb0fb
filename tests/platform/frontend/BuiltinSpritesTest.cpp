/*
 * Draws the built-in sprites by name and checks their size, the points they cover, their colours
 * and what happens to an unknown name. Known names go through one helper that reports a refusal as
 * a test failure. A second helper reads the alpha at a position given in fractions, so the probe
 * table does not depend on the sprite size. Pixels are four bytes in RGBA order.
 */
#include "platform/frontend/BuiltinSprites.h"

#include <gtest/gtest.h>

namespace {

using platform::BuiltinSprites;
using platform::SpriteImage;

constexpr int kSize = BuiltinSprites::kSize;
constexpr int kMid = kSize / 2;

SpriteImage Draw(std::string_view name) {
  SpriteImage image;
  EXPECT_TRUE(BuiltinSprites::Draw(name, image)) << name;
  return image;
}

// A fraction of 1 lands on kSize - 1, the last pixel, so probes at either end stay inside the
// image.
int Alpha(const SpriteImage& image, float x, float y) {
  return image.At(static_cast<int>(x * (kSize - 1)), static_cast<int>(y * (kSize - 1)), 3);
}

TEST(BuiltinSprites, EveryNameDrawsASquareImageWithSomethingOnIt) {
  for (std::string_view name : BuiltinSprites::Names()) {
    const SpriteImage image = Draw(name);
    ASSERT_EQ(image.width, kSize) << name;
    ASSERT_EQ(image.height, kSize) << name;
    ASSERT_EQ(image.rgba.size(), static_cast<size_t>(kSize * kSize * 4)) << name;
    int opaque = 0;
    // Alpha is every fourth byte starting at index 3. Partly transparent pixels do not count
    // towards the twentieth of the area that must be solid.
    for (size_t i = 3; i < image.rgba.size(); i += 4) opaque += image.rgba[i] == 255;
    EXPECT_GT(opaque, kSize * kSize / 20) << name;
  }
}

struct Probe {
  const char* sprite;
  float x, y;  // fractions of the image, from the top left
  bool opaque;
};

TEST(BuiltinSprites, ShapesCoverWhereTheyShould) {
  const Probe probes[] = {
      {"square", 0.0f, 0.0f, true},   {"square", 1.0f, 1.0f, true},   {"circle", 0.5f, 0.5f, true},
      {"circle", 0.02f, 0.02f, false}, {"circle", 0.5f, 0.02f, true},  {"rounded", 0.01f, 0.01f, false},
      {"rounded", 0.5f, 0.02f, true}, {"pause", 0.5f, 0.5f, false},   {"pause", 0.3f, 0.5f, true},
      {"arrow", 0.5f, 0.1f, true},    {"arrow", 0.1f, 0.1f, false},   {"heart", 0.5f, 0.6f, true},
      {"heart", 0.5f, 0.02f, false},  {"heart", 0.05f, 0.95f, false}, {"coin", 0.5f, 0.1f, true},
  };
  for (const Probe& p : probes) {
    const SpriteImage image = Draw(p.sprite);
    const int alpha = Alpha(image, p.x, p.y);
    if (p.opaque) EXPECT_EQ(alpha, 255) << p.sprite << " at " << p.x << ", " << p.y;
    else EXPECT_EQ(alpha, 0) << p.sprite << " at " << p.x << ", " << p.y;
  }
}

TEST(BuiltinSprites, TintableShapesAreWhiteAndIconsKeepTheirColours) {
  const SpriteImage circle = Draw("circle");
  EXPECT_EQ(circle.At(kMid, kMid, 0), 255);
  EXPECT_EQ(circle.At(kMid, kMid, 1), 255);
  EXPECT_EQ(circle.At(kMid, kMid, 2), 255);
  const SpriteImage heart = Draw("heart");
  const int y = static_cast<int>(0.6f * kSize);
  EXPECT_GT(heart.At(kMid, y, 0), 200);
  EXPECT_LT(heart.At(kMid, y, 1), 80);
}

TEST(BuiltinSprites, UnknownNamesAreRefusedAndTheFallbackIsMagenta) {
  SpriteImage image;
  // An odd width set beforehand shows that a refused name leaves the caller's image as it was.
  image.width = 7;
  EXPECT_FALSE(BuiltinSprites::Draw("no such sprite", image));
  EXPECT_EQ(image.width, 7);
  // Names are case-sensitive: "circle" is drawn above, "Circle" is unknown.
  EXPECT_FALSE(BuiltinSprites::Has("Circle"));

  const SpriteImage fallback = BuiltinSprites::Fallback();
  ASSERT_EQ(fallback.width, kSize);
  // Off the diagonals: magenta; on them: black.
  EXPECT_EQ(fallback.At(kMid, 2, 0), 255);
  EXPECT_EQ(fallback.At(kMid, 2, 1), 0);
  EXPECT_EQ(fallback.At(kMid, 2, 2), 255);
  EXPECT_EQ(fallback.At(kMid, kMid, 0), 0);
}

}  // namespace
