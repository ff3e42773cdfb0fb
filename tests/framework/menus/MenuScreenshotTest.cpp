// Off-screen renders of a menu coming in and of the transitioner covering the screen. With
// GUNNER_SCREENSHOTS set to a folder, every checked frame is also written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "framework/menus/MoveAndFade.h"
#include "framework/menus/Pop.h"
#include "framework/menus/Transitioner.h"
#include "platform/camera/Camera.h"
#include "platform/desktop/DesktopRuntime.h"

namespace menutest {
namespace {

using platform::Vec2;

constexpr int kWidth = 270, kHeight = 480;

struct Rgb {
  int r, g, b;
};

class MenuScreenshotTest : public MenuFixture {
protected:
  static void SetUpTestSuite() {
    platform::DesktopOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    s_runtime = platform::DesktopRuntime::Open(options).release();
  }
  static void TearDownTestSuite() {
    delete s_runtime;
    s_runtime = nullptr;
  }
  void SetUp() override {
    MenuFixture::SetUp();
    ASSERT_NE(s_runtime, nullptr) << "no off-screen OpenGL context";
    platform::Input::SetScreenSize({kWidth, kHeight});
    auto& camera = Create("Camera").AddComponent<platform::Camera>();
    camera.backgroundColor = {0.1f, 0.3f, 0.6f, 1};  // the "level" behind the UI: blue
  }

  // Renders the current frame (without stepping) and keeps its pixels.
  void Render(const std::string& name) {
    s_runtime->Render(engine());
    s_runtime->ReadFrame(_pixels);
    if (const char* dir = std::getenv("GUNNER_SCREENSHOTS"))
      s_runtime->SaveScreenshot(std::string(dir) + "/" + name + ".png");
  }
  // x, y from the bottom left.
  Rgb Pixel(int x, int y) const {
    const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return {_pixels[i], _pixels[i + 1], _pixels[i + 2]};
  }

  static platform::DesktopRuntime* s_runtime;
  std::vector<uint8_t> _pixels;
};

platform::DesktopRuntime* MenuScreenshotTest::s_runtime = nullptr;

// The panel is 400 x 300 canvas units on a 270 x 480 screen at scale 1 (it overflows the width);
// its orange (0.9, 0.5, 0.1) is blended over the blue background by the panel's alpha.
TEST_F(MenuScreenshotTest, AMenuSlidesAndFadesInFrameByFrame) {
  MenuManager& manager = MakeManager();
  auto rise = std::make_shared<framework::menus::MoveAndFade>();
  rise->_moveFadeProperties.FromPosition = {0, -1};
  rise->_moveFadeProperties.FadeDuration = 0.5f;
  rise->_moveFadeProperties.MoveDuration = 0.5f;
  Menu& menu = Get<MenuAlpha>(manager);
  menu.basics.TransitionIn = rise;
  Step();
  Render("menu_0_hidden");
  EXPECT_LT(Pixel(135, 240).r, 40) << "nothing but the background";

  menu.Show();
  Step();
  Render("menu_1_start");
  // At the start the panel sits one panel height (300) below the centre: below the screen's middle.
  EXPECT_LT(Pixel(135, 300).r, 60);

  StepSeconds(0.25);
  Render("menu_2_middle");
  // Halfway: the panel's top edge is near the centre line and it is half transparent.
  const Rgb low = Pixel(135, 120);
  EXPECT_GT(low.r, 80);
  EXPECT_LT(low.r, 200);
  EXPECT_LT(Pixel(135, 330).r, 60) << "not yet up there";

  StepSeconds(0.3);
  Render("menu_3_shown");
  EXPECT_EQ(menu.State(), Menu::States::Shown);
  const Rgb centre = Pixel(135, 240);
  EXPECT_GT(centre.r, 215);
  EXPECT_NEAR(centre.g, 128, 6);
  EXPECT_LT(centre.b, 40);
  EXPECT_LT(Pixel(135, 440).r, 40) << "above the panel";
}

TEST_F(MenuScreenshotTest, AMenuPopsInFromItsCentre) {
  MenuManager& manager = MakeManager();
  auto pop = std::make_shared<framework::menus::Pop>();
  pop->_popProperties.ScaleDuration = 0.4f;
  pop->_popProperties.FadeDuration = 0.1f;
  Menu& menu = Get<MenuBeta>(manager);
  menu.basics.TransitionIn = pop;
  menu.Show();
  StepSeconds(0.2);
  Render("pop_1_middle");
  // Half size: 200 x 150 around the centre.
  EXPECT_GT(Pixel(135, 240).r, 215);
  EXPECT_GT(Pixel(135, 300).r, 215);
  EXPECT_LT(Pixel(135, 340).r, 40);
  StepSeconds(0.25);
  Render("pop_2_shown");
  EXPECT_GT(Pixel(135, 380).r, 215);
  EXPECT_LT(Pixel(135, 400).r, 40);
}

TEST_F(MenuScreenshotTest, TheTransitionerCoversALevelChange) {
  for (auto mode : {framework::menus::Transitioner::EMode::ColorFade, framework::menus::Transitioner::EMode::SpriteMask}) {
    const std::string name = mode == framework::menus::Transitioner::EMode::ColorFade ? "fade" : "mask";
    SCOPED_TRACE(name);
    platform::SceneObject& root = Create("Transitioner");
    root.SetActive(false);
    auto& t = framework::menus::AddTransitioner(root, 5000);
    t._startClosed = false;
    t._mode = mode;
    t._color = {0.9f, 0.9f, 0.9f, 1};  // a light cover, to tell it from the blue level
    t.SizeAnimator()->_fullSize = {1200, 1200};
    t.Setup();
    root.SetActive(true);
    Step();
    Render(name + "_0_open");
    EXPECT_LT(Pixel(135, 240).r, 40);

    t.Close(nullptr);
    StepSeconds(0.25);
    Render(name + "_1_closing");
    if (mode == framework::menus::Transitioner::EMode::ColorFade) {
      EXPECT_GT(Pixel(135, 240).r, 80);
      EXPECT_LT(Pixel(135, 240).r, 200);
    } else {
      EXPECT_LT(Pixel(135, 240).r, 40) << "the middle still shows through the hole";
      EXPECT_GT(Pixel(5, 5).r, 215) << "the corners are covered";
    }
    StepSeconds(0.3);
    Render(name + "_2_closed");
    for (Vec2 p : {Vec2{135, 240}, Vec2{5, 5}, Vec2{264, 474}}) {
      EXPECT_GT(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)).r, 215) << p.x << ", " << p.y;
      EXPECT_GT(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)).b, 215) << p.x << ", " << p.y;
    }
    t.Open(nullptr);
    StepSeconds(0.6);
    Render(name + "_3_opened");
    EXPECT_LT(Pixel(135, 240).r, 40);
    platform::Destroy(&root);
    Step();
  }
}

}  // namespace
}  // namespace menutest
