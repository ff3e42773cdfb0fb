// The desktop game's ads and log viewer drawn off screen: the simulated banner as a strip at the
// bottom with the world and the screens above it, the automatic ads' countdown screen on time,
// and the log viewer opened with F1.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "framework/menus/SafeArea.h"
#include "platform/frontend/BuiltinSprites.h"
#include "platform/frontend/PngFile.h"
#include "testkit/EngineTest.h"

namespace {

class GameAdsShotTest : public testkit::EngineTest {
protected:
  // Runs the game headless and reads back its screenshot at `shotAt` seconds.
  platform::SpriteImage Shot(double shotAt, const std::string& script = {}) {
    const auto file = dataDir() / "shot.png";
    std::vector<std::string> arguments{"--headless", "--seconds", std::to_string(shotAt + 0.1), "--screenshot",
                                       file.string(), "--shot-at", std::to_string(shotAt), "--data-dir",
                                       (dataDir() / "data").string()};
    if (!script.empty()) {
      std::ofstream(dataDir() / "input.txt") << script;
      arguments.insert(arguments.end(), {"--input", (dataDir() / "input.txt").string()});
    }
    const app::ParsedOptions parsed = app::AppOptions::Parse(arguments);
    EXPECT_TRUE(parsed.options) << parsed.message;
    std::ostringstream out, err;
    EXPECT_EQ(app::AppMain(*parsed.options, &app::InstallGame, out, err), 0) << err.str();
    platform::SpriteImage image;
    EXPECT_TRUE(platform::PngFile::Read(file, image));
    return image;
  }
  static int Sum(const platform::SpriteImage& image, int x, int yFromTop) {
    return image.At(x, yFromTop, 0) + image.At(x, yFromTop, 1) + image.At(x, yFromTop, 2);
  }
  static bool IsBanner(const platform::SpriteImage& image, int x, int yFromTop) {
    const int r = image.At(x, yFromTop, 0), g = image.At(x, yFromTop, 1), b = image.At(x, yFromTop, 2);
    return std::abs(r - 33) < 8 && std::abs(g - 38) < 8 && std::abs(b - 51) < 8;
  }
};

}  // namespace

TEST_F(GameAdsShotTest, TheBannerIsAStripAtTheBottomWithTheGameAboveIt) {
  const platform::SpriteImage before = Shot(4.5);
  ASSERT_EQ(before.height, 1170);
  EXPECT_FALSE(IsBanner(before, 20, 1160));  // the banner comes five seconds after start-up

  const platform::SpriteImage image = Shot(6);
  const float band = framework::menus::SafeArea::AdsHeight();
  EXPECT_NEAR(band, 326.0f / 160 * 90, 0.01f);  // the screens' safe areas keep it clear
  EXPECT_TRUE(IsBanner(image, 20, 1160));
  EXPECT_TRUE(IsBanner(image, 520, 1170 - static_cast<int>(band) + 8));
  EXPECT_FALSE(IsBanner(image, 20, 1170 - static_cast<int>(band) - 8));  // the world goes on above it
}

TEST_F(GameAdsShotTest, TheCountdownScreenShowsItsSecondsBeforeTheAutomaticAd) {
  // The timer's big yellow digit in the card under the top bar.
  const auto yellow = [](const platform::SpriteImage& image) {
    int count = 0;
    for (int y = 200; y < 330; ++y)
      for (int x = 200; x < 340; ++x)
        count += image.At(x, y, 0) > 200 && image.At(x, y, 1) > 170 && image.At(x, y, 2) < 120;
    return count;
  };
  EXPECT_LT(yellow(Shot(24)), 20);  // 24.5 s after start-up, not before
  const platform::SpriteImage image = Shot(26);
  EXPECT_GT(yellow(image), 200);
  EXPECT_LT(Sum(image, 140, 300), 120);  // the card is dark
}

TEST_F(GameAdsShotTest, F1OpensTheLogViewerOverTheGame) {
  const platform::SpriteImage closed = Shot(3);
  EXPECT_GT(Sum(closed, 270, 500), 200);
  const platform::SpriteImage open = Shot(3, "2 key F1\n");
  EXPECT_LT(Sum(open, 270, 500), 90);
}
