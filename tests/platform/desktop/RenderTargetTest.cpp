#include "platform/frontend/gl/RenderTarget.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/desktop/DesktopRuntime.h"

namespace {

using namespace platform;

constexpr int kWidth = 64, kHeight = 48;

// The off-screen runtime provides the context and a default framebuffer of the window's size.
class RenderTargetTest : public ::testing::Test {
protected:
  void SetUp() override {
    DesktopOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    _runtime = DesktopRuntime::Open(options);
    ASSERT_NE(_runtime, nullptr) << "no off-screen OpenGL context";
  }
  static void Fill(const RenderTarget& target, float r, float g, float b) {
    target.Bind();
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The colour of the middle pixel, as 0xRRGGBB.
  static unsigned Middle(const RenderTarget& target) {
    std::vector<uint8_t> rgba;
    target.ReadPixels(rgba);
    EXPECT_EQ(rgba.size(), static_cast<size_t>(target.Width()) * target.Height() * 4);
    if (rgba.size() < 4) return 0;
    const size_t i = (static_cast<size_t>(target.Height() / 2) * target.Width() + target.Width() / 2) * 4;
    return (unsigned{rgba[i]} << 16) | (unsigned{rgba[i + 1]} << 8) | rgba[i + 2];
  }

  std::unique_ptr<DesktopRuntime> _runtime;
};

// Drawing into the window and back into the target's own framebuffer, at the same size: each
// keeps what was drawn into it, and nothing drawn into one shows in the other.
TEST_F(RenderTargetTest, SwitchingBetweenTheWindowAndItsOwnFramebufferKeepsThemApart) {
  RenderTarget target;
  ASSERT_TRUE(target.Resize(kWidth, kHeight));
  EXPECT_FALSE(target.InWindow());
  Fill(target, 1, 0, 0);
  EXPECT_EQ(Middle(target), 0xFF0000u);

  target.UseWindow(kWidth, kHeight);
  EXPECT_TRUE(target.InWindow());
  EXPECT_EQ(target.Width(), kWidth);
  EXPECT_EQ(target.Height(), kHeight);
  Fill(target, 0, 1, 0);
  EXPECT_EQ(Middle(target), 0x00FF00u);

  ASSERT_TRUE(target.Resize(kWidth, kHeight));
  EXPECT_FALSE(target.InWindow());
  Fill(target, 0, 0, 1);
  EXPECT_EQ(Middle(target), 0x0000FFu);

  target.UseWindow(kWidth, kHeight);
  EXPECT_EQ(Middle(target), 0x00FF00u) << "the window's frame was drawn over";
  // Sizes below one pixel become one.
  target.UseWindow(0, -3);
  EXPECT_EQ(target.Width(), 1);
  EXPECT_EQ(target.Height(), 1);
}

}  // namespace
