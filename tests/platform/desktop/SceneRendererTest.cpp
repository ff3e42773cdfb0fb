// Off-screen GL renders of small scenes (SDL's offscreen driver; no display needed).
#include "platform/frontend/SceneRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/backends/Backends.h"
#include "platform/backends/RecordingMediation.h"
#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/desktop/DesktopRuntime.h"
#include "platform/frontend/PngFile.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SafeAreaFitter.h"
#include "platform/ui/SpriteMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

namespace {

using namespace platform;

constexpr int kWidth = 200, kHeight = 300;
constexpr Color kBackground{0, 0, 0, 1};

struct Rgba {
  int r, g, b, a;
};

class SceneRendererTest : public testkit::EngineTest {
protected:
  static void SetUpTestSuite() {
    DesktopOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    s_runtime = DesktopRuntime::Open(options).release();
  }
  static void TearDownTestSuite() {
    delete s_runtime;
    s_runtime = nullptr;
  }
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(s_runtime, nullptr) << "no off-screen OpenGL context";
    Input::SetScreenSize({kWidth, kHeight});
  }

  Camera& MakeCamera() {
    SceneObject& o = Create("camera");
    o.transform().SetPosition({0, 0, -5});
    auto& camera = o.AddComponent<Camera>();
    camera.backgroundColor = kBackground;
    return camera;
  }
  MeshRenderer& MakeBox(Color color) {
    SceneObject& o = Create("box");
    o.transform().SetLocalScale({2, 2, 2});
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.GetMaterial().SetColor("_BaseColor", color);
    return renderer;
  }
  // With a camera, for its black background.
  SceneObject& MakeCanvas() {
    MakeCamera();
    SceneObject& o = Create("canvas");
    o.AddComponent<Canvas>();
    auto& scaler = o.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    o.AddComponent<UiRect>();
    return o;
  }
  // Pivot and anchor at the bottom left of the parent: `r` in pixels from there.
  SceneObject& MakeRect(SceneObject& parent, const char* name, Rect r) {
    SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<UiRect>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({r.width, r.height});
    rect.SetAnchoredPosition({r.x, r.y});
    return o;
  }
  Image& MakeImage(SceneObject& parent, const char* name, Rect r, Color color = {1, 1, 1, 1}) {
    auto& image = MakeRect(parent, name, r).AddComponent<Image>();
    image.SetColor(color);
    return image;
  }

  void Render() {
    Step();
    s_runtime->Render(engine());
    s_runtime->ReadFrame(_pixels);
  }
  // x, y in game pixels from the bottom left.
  Rgba Pixel(int x, int y) const {
    const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return {_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]};
  }
  bool IsBackground(int x, int y) const {
    const Rgba p = Pixel(x, y);
    return p.r < 8 && p.g < 8 && p.b < 8;
  }
  // Share of the pixels in the rectangle that are not background.
  float Covered(Rect r) const {
    int drawn = 0, total = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x, ++total) drawn += !IsBackground(x, y);
    return total ? static_cast<float>(drawn) / total : 0;
  }

  static DesktopRuntime* s_runtime;
  std::vector<uint8_t> _pixels;
};

DesktopRuntime* SceneRendererTest::s_runtime = nullptr;

TEST_F(SceneRendererTest, DissolveEatsTheShapeAsCutOffFalls) {
  MakeCamera();
  MeshRenderer& box = MakeBox({0.9f, 0.1f, 0.1f, 1});
  // The box covers about 104 px around the centre (100, 150); look at its middle.
  const Rect middle{70, 120, 60, 60};
  struct Case {
    float cutOff;
    float minCovered, maxCovered;
  };
  for (const Case& c : {Case{2, 1, 1}, Case{1, 1, 1}, Case{0, 0.15f, 0.85f}, Case{-1, 0, 0}, Case{-2, 0, 0}}) {
    box.GetMaterial().SetFloat("_CutOff", c.cutOff);
    Render();
    const float covered = Covered(middle);
    EXPECT_GE(covered, c.minCovered) << "cut-off " << c.cutOff;
    EXPECT_LE(covered, c.maxCovered) << "cut-off " << c.cutOff;
  }
  box.GetMaterial().SetFloat("_CutOff", 2);
  Render();
  const Rgba centre = Pixel(100, 150);
  EXPECT_GT(centre.r, 80);
  EXPECT_LT(centre.g, centre.r / 4);
  EXPECT_TRUE(IsBackground(5, 5));
}

TEST_F(SceneRendererTest, UnlitShapesShowTheirExactColourAndLitOnesAreShaded) {
  MakeCamera();
  MeshRenderer& box = MakeBox({0.2f, 0.6f, 1.0f, 1});
  Render();
  const Rgba lit = Pixel(100, 150);
  box.GetMaterial().SetShader("Unlit");
  Render();
  const Rgba unlit = Pixel(100, 150);
  EXPECT_NEAR(unlit.r, 51, 1);
  EXPECT_NEAR(unlit.g, 153, 1);
  EXPECT_NEAR(unlit.b, 255, 1);
  // The face towards the camera is only partly lit, in the same hue.
  EXPECT_LT(lit.b, unlit.b);
  EXPECT_GT(lit.b, unlit.b / 3);
  EXPECT_NEAR(static_cast<float>(lit.g) / lit.b, 0.6f, 0.05f);
}

// Box, plane and quad faces are flat: each pixel gets colour x (ambient + (1 - ambient) x the
// light on the face's normal) + emission, whether the shape is whole, dissolving or mirrored.
TEST_F(SceneRendererTest, FlatFacesShowTheLightOnTheirNormalOnEveryPixel) {
  MakeCamera();
  MeshRenderer& box = MakeBox({0.2f, 0.6f, 1.0f, 1});
  const Vec3 light = glm::normalize(GlRenderer::kLightDirection);
  const auto shade = [&](Vec3 normal, Color color, Color emission) {
    const float f = GlRenderer::kAmbient + (1 - GlRenderer::kAmbient) * std::max(glm::dot(normal, light), 0.0f);
    return Rgba{static_cast<int>(std::lround(std::min(1.0f, color.r * f + emission.r) * 255)),
                static_cast<int>(std::lround(std::min(1.0f, color.g * f + emission.g) * 255)),
                static_cast<int>(std::lround(std::min(1.0f, color.b * f + emission.b) * 255)), 255};
  };
  struct Case {
    const char* what;
    PrimitiveShape shape;
    Vec3 scale, euler;
    Color emission;
    float cutOff;
    Vec3 normal;  // of the face seen at the centre
  };
  const Case cases[] = {
      {"box front", PrimitiveShape::Box, {2, 2, 2}, {0, 0, 0}, {0, 0, 0, 0}, 2, {0, 0, -1}},
      {"stretched box", PrimitiveShape::Box, {4, 1, 2}, {0, 0, 0}, {0, 0, 0, 0}, 2, {0, 0, -1}},
      {"glowing box", PrimitiveShape::Box, {2, 2, 2}, {0, 0, 0}, {0.3f, 0.1f, 0, 0}, 2, {0, 0, -1}},
      {"turned box", PrimitiveShape::Box, {2, 2, 2}, {20, 0, 0}, {0, 0, 0, 0}, 2,
       {0, std::sin(glm::radians(20.0f)), -std::cos(glm::radians(20.0f))}},
      {"mirrored box", PrimitiveShape::Box, {-2, 2, 2}, {0, 0, 0}, {0, 0, 0, 0}, 2, {0, 0, 1}},
      {"dissolving box", PrimitiveShape::Box, {2, 2, 2}, {0, 0, 0}, {0, 0, 0, 0}, 1.5f, {0, 0, -1}},
      {"quad", PrimitiveShape::Quad, {2, 2, 2}, {0, 0, 0}, {0, 0, 0, 0}, 2, {0, 0, -1}},
      {"plane facing the camera", PrimitiveShape::Plane, {0.2f, 0.2f, 0.2f}, {-90, 0, 0}, {0, 0, 0, 0}, 2,
       {0, 0, -1}},
  };
  for (const Case& c : cases) {
    box.shape = c.shape;
    box.transform().SetLocalScale(c.scale);
    box.transform().SetLocalEulerAngles(c.euler);
    box.GetMaterial().SetColor("_EmissionColor", c.emission);
    box.GetMaterial().SetFloat("_CutOff", c.cutOff);
    Render();
    const Rgba want = shade(c.normal, {0.2f, 0.6f, 1.0f, 1}, c.emission);
    for (const auto& [x, y] : {std::pair{100, 150}, std::pair{92, 143}, std::pair{107, 158}}) {
      const Rgba got = Pixel(x, y);
      EXPECT_NEAR(got.r, want.r, 2) << c.what << " at " << x << ", " << y;
      EXPECT_NEAR(got.g, want.g, 2) << c.what << " at " << x << ", " << y;
      EXPECT_NEAR(got.b, want.b, 2) << c.what << " at " << x << ", " << y;
    }
  }
}

// A whole opaque plane or quad that spans the screen from side to side leads the meshes, and the
// rows it covers are not cleared first: nothing of the frame before may show through there.
TEST_F(SceneRendererTest, AGroundLeavesNothingOfTheFrameBeforeInTheRowsItCovers) {
  Camera& camera = MakeCamera();
  // The quad faces the camera and fills the lower half (the camera sees 2.89 units up and down
  // at its distance); a box stands in front of it, another behind it.
  MeshRenderer& ground = MakeBox({0.2f, 0.8f, 0.2f, 1});
  ground.shape = PrimitiveShape::Quad;
  ground.transform().SetPosition({0, -2.5f, 0});
  ground.transform().SetLocalScale({40, 5, 1});
  MeshRenderer& front = MakeBox({0.1f, 0.1f, 1, 1});
  front.transform().SetPosition({0, -1, -1});
  front.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  MeshRenderer& behind = MakeBox({1, 1, 1, 1});
  behind.transform().SetPosition({0.5f, -1, 2});
  for (MeshRenderer* r : {&ground, &front, &behind}) r->GetMaterial().SetShader("Unlit");
  struct Case {
    const char* what;
    float alpha;
    float turn;     // degrees about y: 180 shows the quad's culled back
    Rgba lowRows;   // at (20, 40)
    bool uncleared;  // the rows under it are left to it
  };
  const Case cases[] = {
      {"opaque", 1, 0, {51, 204, 51, 255}, true},
      {"translucent", 0.5f, 0, {26, 102, 26, 255}, false},
      {"turned away", 1, 180, {0, 0, 0, 255}, false},
  };
  for (const Case& c : cases) {
    ground.GetMaterial().SetColor("_BaseColor", {0.2f, 0.8f, 0.2f, c.alpha});
    ground.transform().SetLocalEulerAngles({0, c.turn, 0});
    camera.backgroundColor = {1, 0, 0, 1};
    Render();
    camera.backgroundColor = kBackground;
    Render();
    int red = 0, white = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Rgba p = Pixel(x, y);
        red += p.r > 128 && p.g < 64 && p.b < 64;
        white += p.r > 200 && p.g > 200 && p.b > 200;
      }
    const int uncleared = s_runtime->Renderer().Gl().Counters().unclearedRows;
    EXPECT_NEAR(uncleared, c.uncleared ? kHeight / 2 - 2 : 0, 2) << c.what;
    EXPECT_EQ(red, 0) << c.what << ": pixels of the frame before";
    if (c.alpha == 1 && c.turn == 0) {
      EXPECT_EQ(white, 0) << c.what << ": the box behind the ground shows";
    }
    for (const auto& [x, y] : {std::pair{20, 40}, std::pair{0, 0}, std::pair{kWidth - 1, 0}, std::pair{kWidth - 1, 148}}) {
      const Rgba p = Pixel(x, y);
      EXPECT_NEAR(p.r, c.lowRows.r, 2) << c.what << " at " << x << ", " << y;
      EXPECT_NEAR(p.g, c.lowRows.g, 2) << c.what << " at " << x << ", " << y;
      EXPECT_NEAR(p.b, c.lowRows.b, 2) << c.what << " at " << x << ", " << y;
    }
    EXPECT_TRUE(IsBackground(100, 200)) << c.what;
    const Rgba box = Pixel(100, 100);
    EXPECT_GT(box.b, 200) << c.what << ": the box in front of the ground";
    EXPECT_LT(box.g, 64) << c.what;
  }
}

// Under a screen image that hides every pixel nothing is drawn or cleared: what shows must be the
// image alone, and wherever it does not hide the screen, the scene under it.
TEST_F(SceneRendererTest, AnImageHidingTheWholeScreenLeavesNothingOfTheFrameBefore) {
  SceneObject& canvas = MakeCanvas();
  Camera& camera = *Camera::Main();
  MeshRenderer& box = MakeBox({0.1f, 0.1f, 1, 1});
  box.GetMaterial().SetShader("Unlit");
  Image& cover = MakeImage(canvas, "cover", {0, 0, kWidth, kHeight}, {0.2f, 0.8f, 0.2f, 1});
  UiRect& rect = *cover.Rect();
  // A second plain image drawn after it, where a case has one.
  Image& second = MakeImage(canvas, "second", {0, 0, 0, 0}, {0.2f, 0.8f, 0.2f, 1});
  struct Case {
    const char* what;
    const char* sprite;
    Rect at;
    float alpha, fill;
    bool hides;
    Rect then{0, 0, 0, 0};
  };
  // The circle sprite's opaque middle reaches the corners of the screen (180 px from the
  // centre) once it is about 1.6 times that wide.
  const Case cases[] = {
      {"plain", "", {0, 0, kWidth, kHeight}, 1, 1, true},
      {"plain and larger", "", {-50, -50, kWidth + 100, kHeight + 100}, 1, 1, true},
      {"a large circle", "circle", {-300, -250, 800, 800}, 1, 1, true},
      {"a circle the corners fall outside", "circle", {-60, -10, 320, 320}, 1, 1, false},
      {"short of the top", "", {0, 0, kWidth, kHeight - 1}, 1, 1, false},
      {"translucent", "", {0, 0, kWidth, kHeight}, 0.9f, 1, false},
      {"half filled", "", {0, 0, kWidth, kHeight}, 1, 0.5f, false},
      {"two halves together", "", {0, 0, kWidth, 150}, 1, 1, true, {-20, 150, kWidth + 40, 200}},
      {"a circle and a bar under it", "circle", {-100, 0, 400, 400}, 1, 1, true, {0, 0, kWidth, 120}},
      {"two halves a row apart", "", {0, 0, kWidth, 150}, 1, 1, false, {0, 151, kWidth, 200}},
  };
  for (const Case& c : cases) {
    cover.SetSpriteName(c.sprite);
    cover.SetColor({0.2f, 0.8f, 0.2f, c.alpha});
    cover.SetFillMethod(c.fill < 1 ? FillMethod::Horizontal : FillMethod::None);
    cover.SetFillAmount(c.fill);
    rect.SetSizeDelta({c.at.width, c.at.height});
    rect.SetAnchoredPosition({c.at.x, c.at.y});
    second.Rect()->SetSizeDelta({c.then.width, c.then.height});
    second.Rect()->SetAnchoredPosition({c.then.x, c.then.y});
    camera.backgroundColor = {1, 0, 0, 1};
    Render();
    camera.backgroundColor = kBackground;
    Render();
    int red = 0, image = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Rgba p = Pixel(x, y);
        red += p.r > 128 && p.g < 64 && p.b < 64;
        image += std::abs(p.r - 51) <= 2 && std::abs(p.g - 204) <= 2 && std::abs(p.b - 51) <= 2;
      }
    EXPECT_EQ(red, 0) << c.what << ": pixels of the frame before";
    EXPECT_EQ(s_runtime->Renderer().Gl().Counters().unclearedRows, c.hides ? kHeight : 0) << c.what;
    if (c.hides) {
      EXPECT_EQ(image, kWidth * kHeight) << c.what;
    } else {
      EXPECT_LT(image, kWidth * kHeight) << c.what;
    }
  }
  // Half filled: the box shows in the part left open.
  const Rgba open = Pixel(150, 150);
  EXPECT_GT(open.b, 200);
  EXPECT_LT(open.g, 64);
}

TEST_F(SceneRendererTest, ImagesFillHorizontallyAndRadially) {
  SceneObject& canvas = MakeCanvas();
  Image& bar = MakeImage(canvas, "bar", {0, 250, 200, 20});
  bar.SetFillMethod(FillMethod::Horizontal);
  bar.SetFillOrigin(Image::OriginRight);
  bar.SetFillAmount(0.3f);
  Image& dial = MakeImage(canvas, "dial", {50, 50, 100, 100});
  dial.SetFillMethod(FillMethod::Radial360);
  dial.SetFillOrigin(2);  // top
  dial.SetFillAmount(0.25f);
  Render();
  EXPECT_TRUE(IsBackground(135, 260));
  EXPECT_FALSE(IsBackground(145, 260));
  EXPECT_FALSE(IsBackground(195, 260));
  // Clockwise from the top, a quarter: the top-right quadrant only.
  EXPECT_GT(Covered({105, 105, 40, 40}), 0.99f);
  EXPECT_EQ(Covered({55, 105, 40, 40}), 0);
  EXPECT_EQ(Covered({55, 55, 40, 40}), 0);
  EXPECT_EQ(Covered({105, 55, 40, 40}), 0);

  dial.SetFillClockwise(false);
  Render();
  EXPECT_GT(Covered({55, 105, 40, 40}), 0.99f);
  EXPECT_EQ(Covered({105, 105, 40, 40}), 0);
}

TEST_F(SceneRendererTest, MasksClipTheirChildren) {
  SceneObject& canvas = MakeCanvas();
  Image& frame = MakeImage(canvas, "frame", {50, 50, 100, 100}, {0, 0, 1, 1});
  frame.sceneObject().AddComponent<RectMask>();
  MakeImage(frame.sceneObject(), "inside", {-50, -50, 200, 200});
  Image& round = MakeImage(canvas, "round", {0, 200, 100, 100});
  round.SetSpriteName("circle");
  round.sceneObject().AddComponent<SpriteMask>().SetShowMaskGraphic(false);
  MakeImage(round.sceneObject(), "through", {-20, -20, 140, 140}, {1, 0, 0, 1});
  Render();

  EXPECT_FALSE(IsBackground(55, 55));
  EXPECT_FALSE(IsBackground(145, 145));
  EXPECT_TRUE(IsBackground(45, 100));
  EXPECT_TRUE(IsBackground(155, 100));
  EXPECT_EQ(Pixel(100, 100).b, 255);  // the child covers its mask's image

  const Rgba centre = Pixel(50, 250);
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.g, 0);
  EXPECT_TRUE(IsBackground(3, 203));    // a corner of the circle's square
  EXPECT_TRUE(IsBackground(110, 250));  // beyond the mask's rectangle
}

TEST_F(SceneRendererTest, TextIsDrawnInsideItsRectAndUnknownSpritesFallBack) {
  SceneObject& canvas = MakeCanvas();
  auto& text = MakeRect(canvas, "label", {10, 200, 180, 60}).AddComponent<Text>();
  text.SetText("<b>Hi</b> there");
  text.SetFontSize(30);
  text.SetAlignment(UiAlignment::MiddleCenter);
  MakeImage(canvas, "mystery", {10, 10, 40, 40}).SetSpriteName("no-such-sprite");
  Render();
  Render();

  EXPECT_GT(Covered({10, 200, 180, 60}), 0.05f);
  EXPECT_EQ(Covered({0, 100, 200, 90}), 0);
  EXPECT_EQ(Covered({0, 265, 200, 35}), 0);
  const Rgba fallback = Pixel(30, 45);  // off the black diagonals
  EXPECT_GT(fallback.r, 200);
  EXPECT_LT(fallback.g, 40);
  EXPECT_GT(fallback.b, 200);
  EXPECT_EQ(log().Count(LogType::Warning), 1);
  EXPECT_TRUE(log().Contains("no-such-sprite"));
}

// Plain quads in a row with one texture and one blending are drawn together in one call, and
// blend over each other in their order as separate draws would; a quad that needs another
// texture, program or clip starts a new call.
TEST_F(SceneRendererTest, PlainQuadsInARowAreOneDrawAndBlendInTheirOrder) {
  SceneObject& canvas = MakeCanvas();
  const Color colours[] = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.5f}};
  Image* images[3];
  for (int i = 0; i < 3; ++i)
    images[i] = &MakeImage(canvas, "layer", {20.0f + 20 * i, 100, 80, 80}, colours[i]);
  Render();
  const int together = s_runtime->Renderer().Gl().Counters().draws;
  // Over black: red at half, then green at half over it, then blue.
  const Rgba all = Pixel(70, 140);
  EXPECT_NEAR(all.r, 32, 2);
  EXPECT_NEAR(all.g, 64, 2);
  EXPECT_NEAR(all.b, 128, 2);
  const Rgba redGreen = Pixel(50, 140);
  EXPECT_NEAR(redGreen.r, 64, 2);
  EXPECT_NEAR(redGreen.g, 128, 2);
  EXPECT_NEAR(redGreen.b, 0, 2);

  struct Case {
    const char* what;
    void (*change)(Image& middle);
    int moreDraws;
  };
  const Case cases[] = {
      {"a sprite in the middle", [](Image& m) { m.SetSpriteName("circle"); }, 2},
      {"a fill in the middle", [](Image& m) { m.SetFillMethod(FillMethod::Horizontal); m.SetFillAmount(0.5f); }, 2},
      {"an opaque fill in the middle (no blending)", [](Image& m) { m.SetColor({0, 1, 0, 1}); }, 2},
  };
  for (const Case& c : cases) {
    Image& middle = *images[1];
    c.change(middle);
    Render();
    EXPECT_EQ(s_runtime->Renderer().Gl().Counters().draws, together + c.moreDraws) << c.what;
    EXPECT_NEAR(Pixel(25, 140).r, 128, 2) << c.what << ": the first layer";
    EXPECT_NEAR(Pixel(115, 140).b, 128, 2) << c.what << ": the last layer";
    middle.SetSpriteName("");
    middle.SetFillMethod(FillMethod::None);
    middle.SetFillAmount(1);
    middle.SetColor(colours[1]);
  }
  Render();
  EXPECT_EQ(s_runtime->Renderer().Gl().Counters().draws, together);
}

// The ad strip is drawn last and opaque: nothing under it is drawn, and everything above it is,
// clipped or not, to the row next to the strip's top.
TEST_F(SceneRendererTest, TheAdStripHidesItsRowsAndLeavesTheRestAsDrawn) {
  RecordingMediation* ads = Backends::RecordedMediation();
  ASSERT_NE(ads, nullptr);
  SceneObject& canvas = MakeCanvas();
  Image& under = MakeImage(canvas, "under", {0, 0, kWidth, kHeight});
  Image& frame = MakeImage(canvas, "frame", {100, 0, 100, 100}, {0, 0, 1, 1});
  frame.sceneObject().AddComponent<RectMask>();
  MakeImage(frame.sceneObject(), "inside", {-10, -10, 120, 120}, {0, 1, 0, 1});
  struct Case {
    const char* what;
    float height;
    bool shown;
    int hidden;
  };
  const Case cases[] = {
      {"no strip", 0, false, 0},
      {"an empty slot", 40.6f, false, 40},
      {"a banner", 50, true, 50},
      {"a strip higher than the screen", 1e9f, true, kHeight},
      {"no height", std::nanf(""), true, 0},
  };
  for (const Case& c : cases) {
    // A white frame before: none of it may be left anywhere.
    under.SetColor({1, 1, 1, 1});
    ads->HideBanner();
    ads->SetBannerBackgroundHeight(0);
    Render();
    under.SetColor({1, 0, 0, 1});
    ads->SetBannerBackgroundHeight(c.height);
    if (c.shown) ads->ShowBanner();
    else ads->HideBanner();
    Render();
    EXPECT_EQ(s_runtime->Renderer().Gl().Counters().hiddenRows, c.hidden) << c.what;
    if (c.hidden > 0) {
      // The strip's own fills (a banner has a gold line along its top), none of what is under.
      for (int y : {0, c.hidden - 1}) {
        const Rgba left = Pixel(20, y), right = Pixel(150, y);
        EXPECT_TRUE(left.r < 60 || (left.g > 100 && left.b < 100)) << c.what << " at row " << y;
        EXPECT_LT(right.g, 200) << c.what << " at row " << y;
      }
    } else {
      EXPECT_EQ(Pixel(20, 0).r, 255) << c.what;
      EXPECT_EQ(Pixel(150, 0).g, 255) << c.what;
    }
    if (c.hidden < kHeight - 1) {
      const int above = std::max(c.hidden, 1);
      if (c.height == 40.6f) {
        EXPECT_LT(Pixel(20, 40).r, 60) << c.what << ": the row the strip covers in part";
      }
      EXPECT_EQ(Pixel(20, above + 1).r, 255) << c.what;
      EXPECT_EQ(Pixel(150, above + 1).g, 255) << c.what << ": the clipped image";
      EXPECT_EQ(Pixel(150, 100).b, 0) << c.what << ": the clip's top row";
      EXPECT_EQ(Pixel(150, 99).g, 255) << c.what;
      EXPECT_EQ(Pixel(150, 100).r, 255) << c.what << ": above the clip";
    }
  }
  ads->HideBanner();
  ads->SetBannerBackgroundHeight(0);
}

// World texts: a higher sorting order is drawn over a lower one wherever they were listed (a
// held item's label over the board's), and an outline puts a dark edge round white glyphs.
TEST_F(SceneRendererTest, WorldTextsFollowTheirSortingOrderAndCanHaveADarkOutline) {
  MakeCamera();
  const auto count = [this](auto test) {
    int n = 0;
    for (int y = 100; y < 200; ++y)
      for (int x = 40; x < 160; ++x) n += test(Pixel(x, y));
    return n;
  };
  const auto red = [](Rgba p) { return p.r > 200 && p.g < 60; };
  const auto green = [](Rgba p) { return p.g > 200 && p.r < 60; };
  auto label = [this](const char* name, Color color) -> WorldText& {
    auto& text = Create(name).AddComponent<WorldText>();
    text.SetText("MM");
    text.bold = true;
    text.fontSize = 1;
    text.color = color;
    return text;
  };
  WorldText& held = label("held", {1, 0, 0, 1});   // listed first
  WorldText& lying = label("lying", {0, 1, 0, 1});  // at the same place, listed after it
  Render();
  ASSERT_GT(count(green), 100) << "the later one covers the earlier at one order";
  held.sortingOrder = 10;
  Render();
  EXPECT_GT(count(red), 100) << "the higher order on top";
  EXPECT_EQ(count(green), 0);

  held.sceneObject().SetActive(false);
  lying.color = {1, 1, 1, 1};
  MeshRenderer& wall = MakeBox({1, 1, 1, 1});  // a white wall behind
  wall.transform().SetPosition({0, 0, 3});
  wall.transform().SetLocalScale({20, 20, 1});
  const auto dark = [](Rgba p) { return p.r < 60 && p.g < 60 && p.b < 60; };
  Render();
  ASSERT_EQ(count(dark), 0) << "white on white";
  lying.outlineWidth = 3;
  Render();
  EXPECT_GT(count(dark), 100) << "the outline";
}

TEST_F(SceneRendererTest, ScreenshotsAreTopDownPngs) {
  SceneObject& canvas = MakeCanvas();
  MakeImage(canvas, "top strip", {0, kHeight - 10, kWidth, 10}, {0, 1, 0, 1});
  Render();
  const auto file = dataDir() / "shot.png";
  ASSERT_TRUE(s_runtime->SaveScreenshot(file));
  SpriteImage png;
  ASSERT_TRUE(PngFile::Read(file, png));
  ASSERT_EQ(png.width, kWidth);
  ASSERT_EQ(png.height, kHeight);
  EXPECT_EQ(png.At(5, 0, 1), 255);
  EXPECT_EQ(png.At(5, kHeight - 1, 1), 0);
  EXPECT_EQ(png.rgba, _pixels);
}

TEST_F(SceneRendererTest, SlicedPanelsKeepTheirCornersAtAnySize) {
  SceneObject& canvas = MakeCanvas();
  // At 128 x 128 a plain image shows the 128-pixel sprite texel for pixel.
  MakeImage(canvas, "reference", {0, 0, 128, 128}).SetSpriteName("rounded");
  Image& panel = MakeImage(canvas, "panel", {5, 200, 190, 60});
  panel.SetSpriteName("rounded");
  panel.SetImageType(ImageType::Sliced);
  panel.SetSliceBorder({24, 24, 24, 24});
  Render();
  int worst = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      // Bottom-left and top-right corners against the reference's.
      worst = std::max(worst, std::abs(Pixel(x, y).r - Pixel(5 + x, 200 + y).r));
      worst = std::max(worst, std::abs(Pixel(104 + x, 104 + y).r - Pixel(171 + x, 236 + y).r));
    }
  EXPECT_LE(worst, 3);
  EXPECT_TRUE(IsBackground(6, 201));
  EXPECT_FALSE(IsBackground(8, 230));   // the left edge, stretched
  EXPECT_FALSE(IsBackground(100, 202)); // the bottom edge, stretched
  EXPECT_EQ(Pixel(100, 230).r, 255);    // the centre

  // Smaller than its two borders, a panel shrinks them and still covers its middle.
  panel.sceneObject().GetComponent<UiRect>()->SetSizeDelta({30, 30});
  Render();
  EXPECT_FALSE(IsBackground(20, 215));
  EXPECT_TRUE(IsBackground(40, 215));
}

// A screen of panel parts, written as a PNG (to $GUNNER_SCREENSHOTS too, when set, for a look).
TEST_F(SceneRendererTest, APanelScreenShowsFillsSlicesMasksTextAndTints) {
  SceneObject& canvas = MakeCanvas();
  Image& panel = MakeImage(canvas, "panel", {5, 190, 190, 105}, {0.2f, 0.35f, 0.8f, 1});
  panel.SetSpriteName("rounded");
  panel.SetImageType(ImageType::Sliced);
  panel.SetSliceBorder({24, 24, 24, 24});
  auto& title = MakeRect(panel.sceneObject(), "title", {10, 55, 170, 40}).AddComponent<Text>();
  title.SetText("<b>Level</b> <color=#FFCC00>3</color>");
  title.SetFontSize(26);
  title.SetAlignment(UiAlignment::MiddleCenter);
  Image& track = MakeImage(panel.sceneObject(), "track", {15, 15, 160, 24}, {0.1f, 0.1f, 0.2f, 1});
  Image& bar = MakeImage(track.sceneObject(), "bar", {0, 0, 160, 24}, {0.2f, 0.9f, 0.3f, 1});
  bar.SetFillMethod(FillMethod::Horizontal);
  bar.SetFillAmount(0.6f);

  Image& dial = MakeImage(canvas, "dial", {10, 85, 90, 90}, {1, 0.6f, 0.1f, 1});
  dial.SetSpriteName("circle");
  dial.SetFillMethod(FillMethod::Radial360);
  dial.SetFillOrigin(2);  // from the top, clockwise
  dial.SetFillAmount(0.7f);

  Image& window = MakeImage(canvas, "window", {110, 90, 80, 80});
  window.SetSpriteName("circle");
  window.sceneObject().AddComponent<SpriteMask>().SetShowMaskGraphic(false);
  for (int i = 0; i < 6; ++i)
    MakeImage(window.sceneObject(), "stripe", {-20.0f + 24 * i, -20, 24, 120},
              i % 2 ? Color{1, 0.9f, 0.2f, 1} : Color{0.9f, 0.1f, 0.1f, 1});

  Image& enabled = MakeImage(canvas, "enabled", {10, 15, 85, 50}, {0.9f, 0.9f, 0.9f, 1});
  enabled.sceneObject().AddComponent<Button>();
  Image& disabled = MakeImage(canvas, "disabled", {105, 15, 85, 50}, {0.9f, 0.9f, 0.9f, 1});
  disabled.sceneObject().AddComponent<Button>().SetInteractable(false);
  disabled.sceneObject().AddComponent<AlphaGroup>().SetAlpha(0.8f);
  Render();
  Render();

  const auto file = dataDir() / "panel-screen.png";
  ASSERT_TRUE(s_runtime->SaveScreenshot(file));
  if (const char* dir = std::getenv("GUNNER_SCREENSHOTS")) {
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(file, std::filesystem::path(dir) / "panel-screen.png",
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The bar shows its first 60 %: 96 of 160 pixels.
  EXPECT_GT(Pixel(20 + 90, 217).g, 200);
  EXPECT_LT(Pixel(20 + 102, 217).g, 60);
  // The dial: 70 % clockwise from the top leaves the upper-left part empty.
  EXPECT_GT(Pixel(75, 150).r, 200);   // upper right
  EXPECT_GT(Pixel(35, 110).r, 200);   // lower left
  EXPECT_LT(Pixel(40, 150).r, 100);   // upper left: not reached
  // The mask: stripes inside the circle only.
  EXPECT_GT(Pixel(150, 130).r, 200);
  EXPECT_TRUE(IsBackground(112, 92));
  // The disabled button is greyer and dimmer than the enabled one.
  EXPECT_LT(Pixel(150, 40).r + 20, Pixel(50, 40).r);
  // The title's text lies inside its box on the panel.
  EXPECT_GT(Pixel(100, 290).b, 150);  // the panel's blue above the title
}

// One menu layout in reference units (1080 x 2340), drawn at three phone sizes: the scaler and the
// safe area put every part at the same share of the screen (PNGs as above).
TEST_F(SceneRendererTest, AMenuFollowsTheScalerAndTheSafeAreaAtEveryPhoneSize) {
  MakeCamera();
  SceneObject& canvas = Create("menu canvas");
  canvas.AddComponent<Canvas>();
  auto& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.SetReferenceResolution({1080, 2340});
  scaler.SetMatchWidthOrHeight(0.5f);
  canvas.AddComponent<UiRect>();
  SceneObject& safe = canvas.CreateChild("safe area");
  safe.AddComponent<UiRect>();
  safe.AddComponent<SafeAreaFitter>();
  const auto stretch = [](SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                          Vec2 offsetMax, Color color) -> Image& {
    SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<UiRect>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    auto& image = o.AddComponent<Image>();
    image.SetColor(color);
    return image;
  };
  // A title bar along the top of the safe area, a sliced panel in the middle, a bottom bar.
  stretch(safe, "title", {0, 1}, {1, 1}, {0, -200}, {0, 0}, {0.9f, 0.2f, 0.2f, 1});
  Image& panel = stretch(safe, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {-400, -300}, {400, 300}, {0.2f, 0.4f, 0.9f, 1});
  panel.SetSpriteName("rounded");
  panel.SetImageType(ImageType::Sliced);
  panel.SetSliceBorder({24, 24, 24, 24});
  panel.SetPixelsPerUnitMultiplier(0.25f);  // 96-unit corners
  stretch(safe, "bottom", {0, 0}, {1, 0}, {0, 0}, {0, 150}, {0.2f, 0.8f, 0.3f, 1});

  for (const Vec2 size : {Vec2{540, 1170}, Vec2{720, 1560}, Vec2{1080, 2340}}) {
    DesktopOptions options;
    options.offscreen = true;
    options.width = static_cast<int>(size.x);
    options.height = static_cast<int>(size.y);
    std::unique_ptr<DesktopRuntime> runtime = DesktopRuntime::Open(options);
    ASSERT_NE(runtime, nullptr);
    const float k = size.x / 1080;  // pixels per reference unit
    Input::SetScreenSize(size);
    Input::SetSafeArea({0, 60 * k, size.x, size.y - 60 * k - 130 * k});  // a notch and a home bar
    Step();
    runtime->Render(engine());
    std::vector<uint8_t> rgba;
    runtime->ReadFrame(rgba);
    const std::string name = "menu-" + std::to_string(options.width) + ".png";
    ASSERT_TRUE(runtime->SaveScreenshot(dataDir() / name));
    if (const char* dir = std::getenv("GUNNER_SCREENSHOTS")) {
      std::filesystem::create_directories(dir);
      std::filesystem::copy_file(dataDir() / name, std::filesystem::path(dir) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    // Pixel at reference units (x, y from the bottom left).
    const auto at = [&](float x, float y) {
      const int px = static_cast<int>(x * k), py = static_cast<int>(size.y - 1 - y * k);
      const size_t i = (static_cast<size_t>(py) * options.width + px) * 4;
      return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    };
    EXPECT_GT(at(540, 2340 - 130 - 5).r, 200) << size.x;   // the title's top row, under the notch
    EXPECT_LT(at(540, 2340 - 130 + 5).r, 10) << size.x;    // the notch itself
    EXPECT_LT(at(540, 2340 - 130 - 205).r, 10) << size.x;  // below the title
    EXPECT_GT(at(540, 60 + 5).g, 180) << size.x;           // the bottom bar, above the home bar
    EXPECT_LT(at(540, 60 - 5).g, 10) << size.x;
    const float middle = 60 + (2340 - 190) / 2.0f;
    EXPECT_GT(at(540, middle).b, 200) << size.x;           // the panel
    EXPECT_GT(at(140 + 48, middle).b, 200) << size.x;      // its left edge
    EXPECT_LT(at(140 + 6, middle + 300 - 6).b, 10) << size.x;  // its rounded corner
    EXPECT_LT(at(130, middle).b, 10) << size.x;
  }
}

TEST_F(SceneRendererTest, TheSleepTimeoutDrivesTheScreensaver) {
  engine().SetSleepTimeout(-1);
  s_runtime->PumpInput(engine());
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  engine().SetSleepTimeout(30);
  s_runtime->PumpInput(engine());
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
