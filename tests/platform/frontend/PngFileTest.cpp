/*
 * Writes RGBA pixels to PNG files, reads them back and checks that failures return false and reach
 * the log. The row flip is tested on a bare buffer, without a file. Everything on disk goes under
 * the fixture's data directory.
 */
#include "platform/frontend/PngFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testkit/EngineTest.h"

namespace {

using platform::PngFile;
using platform::SpriteImage;

class PngFileTest : public testkit::EngineTest {};

TEST_F(PngFileTest, FlipRowsReversesRowOrder) {
  for (int height : {1, 2, 3, 4}) {
    std::vector<uint8_t> pixels;
    // Each value encodes its place, row * 10 + column, so with height 3 the first row must change
    // from 0, 1 to 20, 21. Odd heights keep their middle row in place.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 2; ++x) pixels.push_back(static_cast<uint8_t>(y * 10 + x));
    PngFile::FlipRows(pixels, 2, height, 1);
    for (int y = 0; y < height; ++y) {
      EXPECT_EQ(pixels[static_cast<size_t>(y) * 2], (height - 1 - y) * 10) << "height " << height;
      EXPECT_EQ(pixels[static_cast<size_t>(y) * 2 + 1], (height - 1 - y) * 10 + 1);
    }
  }
}

TEST_F(PngFileTest, WrittenPixelsReadBackTheSame) {
  const int w = 3, h = 2;
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {uint8_t(i * 40), uint8_t(255 - i), uint8_t(i), uint8_t(128 + i)});
  // The test does not create "nested"; Write has to cope with the absent folder.
  const auto file = dataDir() / "nested" / "shot.png";
  ASSERT_TRUE(PngFile::Write(file, w, h, rgba));
  SpriteImage image;
  ASSERT_TRUE(PngFile::Read(file, image));
  EXPECT_EQ(image.width, w);
  EXPECT_EQ(image.height, h);
  EXPECT_EQ(image.rgba, rgba);
}

TEST_F(PngFileTest, FailuresAreLoggedAndReported) {
  EXPECT_FALSE(PngFile::Write(dataDir() / "empty.png", 0, 0, {}));
  EXPECT_TRUE(log().Contains("no pixels"));

  // A plain file stands where the next path needs a folder, so that write cannot succeed.
  std::ofstream(dataDir() / "file") << "x";
  EXPECT_FALSE(PngFile::Write(dataDir() / "file" / "shot.png", 1, 1, {1, 2, 3, 4}));
  EXPECT_TRUE(log().Contains("cannot be written"));

  SpriteImage image;
  EXPECT_FALSE(PngFile::Read(dataDir() / "missing.png", image));
  std::ofstream(dataDir() / "garbage.png") << "not a png";
  EXPECT_FALSE(PngFile::Read(dataDir() / "garbage.png", image));
  // One error for each of the four refused calls above.
  EXPECT_EQ(log().Count(platform::LogType::Error), 4);
}

}  // namespace
