// Engine modules: one of a kind per engine, installed on the engine asked, and run in the fixed
// module order in every phase whatever order they were installed in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pointer/VolumePointer.h"
#include "platform/render/RenderWorld.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayout.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

// All recorders share this list, so it shows the calls of several modules in the order they came.
// A test clears it when only what follows should count.
std::vector<std::string> g_calls;

// Each ModuleOrder value makes a separate type, and the engine tells kinds apart by type, so
// First, Middle and Last can stand side by side on one engine.
template <ModuleOrder Order>
class Recorder : public EngineModule {
public:
  // Installer inherits this value, which makes it a kind of its own that claims the same place as
  // Middle.
  static constexpr ModuleOrder kOrder = Order;
  explicit Recorder(Engine& engine) : engine(engine) {}
  void OnFrameBegin() override { Note("begin"); }
  void OnFixedStep() override { Note("fixed"); }
  void OnPointerPhase() override { Note("pointer"); }
  void OnTweenPhase() override { Note("tween"); }
  void OnRender() override { Note("render"); }
  void OnShutdown() override { Note("shutdown"); }
  // Comparing this address shows which engine a module was made for.
  Engine& engine;

protected:
  void Note(const char* hook) { g_calls.push_back(std::string(Name()) + "." + hook); }
  static const char* Name() {
    switch (Order) {
      case ModuleOrder::Input: return "input";
      case ModuleOrder::Tweens: return "tweens";
      case ModuleOrder::Render: return "render";
      default: return "other";
    }
  }
};

using First = Recorder<ModuleOrder::Input>;
using Middle = Recorder<ModuleOrder::Tweens>;
using Last = Recorder<ModuleOrder::Render>;

// Installs the first and the last module from inside its own frame start, once.
class Installer : public Recorder<ModuleOrder::Tweens> {
public:
  using Recorder::Recorder;
  // The note comes first, so the log has this module's own call ahead of any from the modules it
  // adds. On later frames Module finds both already there and makes nothing.
  void OnFrameBegin() override {
    Note("begin");
    engine.Module<First>();
    engine.Module<Last>();
  }
};

class ModuleOrderTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
};

TEST_F(ModuleOrderTest, ModulesRunInTheFixedOrderInEveryPhaseWhateverTheInstallOrder) {
  {
    // At 60 frames a second the first frame would be shorter than the 0.02 s step, and the fixed
    // calls expected below would be missing.
    Engine fresh(std::make_unique<VirtualClock>(50));  // one frame is one fixed step
    // Installed from the last place to the first, so running in install order would give the
    // reverse of what is expected.
    fresh.Module<Last>();
    fresh.Module<Middle>();
    fresh.Module<First>();
    fresh.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{
                           "input.begin", "tweens.begin", "render.begin",        //
                           "input.fixed", "tweens.fixed", "render.fixed",        //
                           "input.pointer", "tweens.pointer", "render.pointer",  //
                           "input.tween", "tweens.tween", "render.tween",        //
                           "input.render", "tweens.render", "render.render"}));
    // Drops the frame's notes, so what is left after the brace comes from the engine's destruction
    // alone.
    g_calls.clear();
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"input.shutdown", "tweens.shutdown", "render.shutdown"}));
}

TEST_F(ModuleOrderTest, AModuleInstalledDuringAPhaseRunsThereOnlyWhenItsPlaceComesLater) {
  Engine fresh(std::make_unique<VirtualClock>(60));
  fresh.Module<Installer>();
  fresh.Step();
  std::vector<std::string> begins;
  for (const std::string& c : g_calls)
    if (c.ends_with(".begin")) begins.push_back(c);
  // The input place was already passed when the installer ran at the tweens' place, so input.begin
  // is missing. The render place was still ahead and got its call in the same phase.
  EXPECT_EQ(begins, (std::vector<std::string>{"tweens.begin", "render.begin"}));
  g_calls.clear();
  fresh.Step();
  begins.clear();
  for (const std::string& c : g_calls)
    if (c.ends_with(".begin")) begins.push_back(c);
  EXPECT_EQ(begins, (std::vector<std::string>{"input.begin", "tweens.begin", "render.begin"}));
}

TEST_F(ModuleOrderTest, AModuleIsMadeOnceOnTheEngineAskedNotTheCurrentOne) {
  // A place none of the installed modules takes.
  using Spare = Recorder<ModuleOrder::VirtualCameras>;
  auto older = std::make_unique<Engine>();
  auto newer = std::make_unique<Engine>();
  // The checks below prove something only while the older engine is not the current one, so the
  // test ends here if it is.
  ASSERT_EQ(Engine::Current(), newer.get());
  EXPECT_EQ(older->FindModule<Spare>(), nullptr);
  // FindModule only looks, while Module makes what it doesn't find: the lookup before this line
  // gives null, and the second Module call returns this same object.
  Spare& made = older->Module<Spare>();
  EXPECT_EQ(&made.engine, older.get());
  EXPECT_EQ(&older->Module<Spare>(), &made);
  EXPECT_EQ(newer->FindModule<Spare>(), nullptr);

  InstallEngineModules(*older);
  EXPECT_NE(older->FindModule<Input>(), nullptr);
  EXPECT_NE(older->FindModule<PhysicsWorld>(), nullptr);
  EXPECT_NE(older->FindModule<UiLayout>(), nullptr);  // the UI events run with the layout
  EXPECT_NE(older->FindModule<UiEventSystem>(), nullptr);
  EXPECT_NE(older->FindModule<VolumePointer>(), nullptr);
  EXPECT_NE(older->FindModule<TweenManager>(), nullptr);
  EXPECT_NE(older->FindModule<RenderWorld>(), nullptr);
  EXPECT_EQ(newer->FindModule<Input>(), nullptr);
  EXPECT_EQ(newer->FindModule<TweenManager>(), nullptr);
  // The newer engine had no Spare until now, so this call makes one there instead of finding the
  // older engine's.
  EXPECT_EQ(&Engine::CurrentModule<Spare>().engine, newer.get());
  newer.reset();
  older.reset();
}

TEST_F(ModuleOrderTest, ASecondModuleOfAKindOrOfATakenPlaceIsTheProgramsMistake) {
  Engine fresh(std::make_unique<VirtualClock>(60));
  Middle& first = fresh.Module<Middle>();
  testkit::ExpectedAsserts asserts;
  // The refused module is dropped and the caller gets the one already installed.
  EXPECT_EQ(&fresh.AddModule(std::make_unique<Middle>(fresh)), &first);
  EXPECT_EQ(asserts.Count(), 1);
  fresh.AddModule(std::make_unique<Installer>(fresh));  // another kind at the tweens' place
  EXPECT_EQ(asserts.Count(), 2);
  fresh.Step();
  // Had the refused Installer run, its frame start would have added Last, which would then have
  // noted render.begin in the same phase.
  for (const std::string& c : g_calls) EXPECT_NE(c, "render.begin") << "the second kind ran";
  EXPECT_EQ(fresh.FindModule<Last>(), nullptr);
}

}  // namespace
