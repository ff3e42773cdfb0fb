// One line per hook per frame, from every kind of per-frame work the engine runs, checked
// against the engine's frame order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/pointer/VolumePointer.h"
#include "platform/tween/Tweens.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

// Written by the hooks, the routine and the tween alike, so the order of its entries is the order
// of the work within a frame.
std::vector<std::string> g_trace;
float g_frameDelta = 0;

class Tracer : public Component {
private:
  void OnStart() override {
    g_trace.push_back("start");
    // The routine and the tween begin in the start hook, which is why the first frame already has
    // a tween line. The tween's 1000 seconds outlast the test.
    StartRoutine(EveryFrame());
    Virtual::Float(0, 1, 1000, [](float) { g_trace.push_back("tween"); });
  }
  void OnFixedUpdate() override { g_trace.push_back("fixed"); }
  void OnUpdate() override {
    g_trace.push_back("update");
    g_frameDelta = Time::DeltaTime();
  }
  void OnLateUpdate() override { g_trace.push_back("late"); }
  // Press and drag write the same word, so the frame with the press reads like the frames that
  // follow it.
  void OnPointerDown(const PointerEvent&) override { g_trace.push_back("pointer"); }
  void OnPointerDrag(const PointerEvent&) override { g_trace.push_back("pointer"); }
  Routine EveryFrame() {
    for (;;) {
      // Waits before its first line, so "routine" is missing from the frame in which the component
      // starts.
      co_await NextFrame{};
      g_trace.push_back("routine");
    }
  }
};

class FrameOrderTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    VolumePointer::Get();
    g_trace.clear();
    SceneObject& cam = Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 5, -5});
    cam.transform().LookAt({0, 0, 0});
    Camera& camera = cam.AddComponent<Camera>();
    SceneObject& box = Create("box");
    box.AddComponent<BoxCollider>();
    box.AddComponent<Tracer>();
    // Aims the press at the pixel where a point of the box shows, so that the box gets the pointer
    // events.
    const Vec3 onBox = camera.WorldToScreenPoint({0, 0.5f, 0});
    Input::InjectDown(0, {onBox.x, onBox.y});  // held for the whole test: a drag every frame
  }
  // The trace of one frame.
  std::vector<std::string> Frame() {
    g_trace.clear();
    Step();
    return g_trace;
  }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(FrameOrderTest, EveryFrameRunsFixedStepsPointerUpdateRoutinesTweensThenLateUpdate) {
  SetFrameRate(50);  // one physics step per frame
  // A new component starts before its first physics step.
  EXPECT_EQ(Frame(), (Lines{"start", "fixed", "pointer", "update", "tween", "late"}));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Frame(), (Lines{"fixed", "pointer", "update", "routine", "tween", "late"})) << "frame " << i;
}

TEST_F(FrameOrderTest, LongFramesCapTheFixedStepsAndTheFrameDelta) {
  struct Case {
    double fps;
    int fixedSteps;
    float delta;
  };
  // A physics step is 0.02 s, so a frame of 0.1 s holds 5. A frame of 0.25 s would hold 12.5 but
  // is capped at 8 steps, with its delta still whole; a frame of one second has its delta cut to a
  // third as well.
  const Case cases[] = {{50, 1, 0.02f}, {10, 5, 0.1f}, {4, 8, 0.25f}, {1, 8, 1.0f / 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " frames per second");
    SetFrameRate(c.fps);
    Step(3);  // settle the step accumulator
    const Lines lines = Frame();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "fixed"), c.fixedSteps);
    EXPECT_NEAR(g_frameDelta, c.delta, 1e-5f);
    // With the physics steps taken out, the remaining hooks have to appear once each, however many
    // steps the frame held.
    Lines rest;
    for (const std::string& line : lines)
      if (line != "fixed") rest.push_back(line);
    EXPECT_EQ(rest, (Lines{"pointer", "update", "routine", "tween", "late"}));
    EXPECT_EQ(lines.front(), "fixed");
  }
}
