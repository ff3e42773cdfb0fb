/*
 * Drives a LoaderManager through scene and template requests and checks three things after each:
 * the callbacks, the manager's list of loaded copies, and the scenes or instances that really
 * exist. A scene request spreads over frames, so a test starts it and then steps the engine until
 * the finish callback arrives. A template request completes inside the call itself. The manager
 * works on a copy of the description it is given, so results are read from the copy handed to the
 * finish callback, not from the data the test built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/loader/BasicSceneLevel.h"
#include "framework/loader/LoaderManager.h"
#include "framework/loader/SceneData.h"
#include "framework/loader/TemplateContent.h"
#include "framework/loader/TemplateData.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "testkit/EngineTest.h"

namespace {

using namespace framework::loader;

// The name also serves as the id as long as no custom id is set, which is why the tests can look
// for "Level1" in the copy's Id(). Build index and name must match a scene registered in SetUp.
std::shared_ptr<SceneData> MakeScene(const std::string& name, int buildIndex,
                                     LoadingMode mode = LoadingMode::AlwaysUnloadBefore) {
  auto data = std::make_shared<SceneData>();
  data->SetName(name);
  data->SetSceneReference(SceneReference{buildIndex, name, "Scenes/" + name});
  data->SetUnloadMode(mode);
  return data;
}

// Records what the callbacks of one load request saw.
struct LoadRecord {
  int starts = 0;
  std::vector<float> progress;
  std::shared_ptr<ContentData> finished;
  int finishes = 0;
  // Minus one marks a request that never finished, since engine time does not run below zero.
  double finishTime = -1;
  uint64_t finishFrame = 0;
};

// Registers small scenes by build index and puts one manager in the test scene. The three level
// scenes share one builder, so a test can tell them apart only by scene name.
class LoaderManagerTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto level = [](platform::Scene& scene) {
      scene.CreateObject("Decor");
      // The name carries the suffix of an instantiated object on purpose: the first test expects
      // the loaded content to be called plain "Level". The Decor object comes before it, so the
      // content is not simply the first object of the scene.
      auto& root = scene.CreateObject("Level(Clone)");
      root.AddComponent<BasicSceneLevel>();
    };
    platform::SceneRegistry::Register(1, "Level1", level);
    platform::SceneRegistry::Register(2, "Level2", level);
    platform::SceneRegistry::Register(3, "Level3", level);
    // This scene has no BasicSceneLevel, so its load completes in the engine but yields no
    // content, which the failure test relies on.
    platform::SceneRegistry::Register(9, "NoContent", [](platform::Scene& scene) { scene.CreateObject("Decor"); });
    manager = &Create("LoaderManager").AddComponent<LoaderManager>();
  }

  // The callbacks keep a reference to the record, so it must outlive the request. Tests that
  // declare it in a loop or locally wait for the finish before it leaves scope.
  void Load(const std::shared_ptr<ContentData>& data, LoadRecord& record, bool withProgress = true) {
    LoaderManager::ProgressCallback progress;
    // Without a listener the function stays empty instead of becoming one that does nothing,
    // because the manager treats the two differently: only a listener brings the minimum delay.
    if (withProgress) progress = [&record](float p) { record.progress.push_back(p); };
    manager->Load(
        data, [&record] { ++record.starts; }, progress,
        [&record](const std::shared_ptr<ContentData>& loaded) {
          record.finished = loaded;
          ++record.finishes;
          record.finishTime = platform::Time::TimeAsDouble();
          record.finishFrame = platform::Time::FrameCount();
        });
  }

  // The condition is tested before the first step, so a request that is already done costs 0
  // frames. Reaching the limit is not reported as a failure here; it only stops an endless wait,
  // so callers must assert the condition afterwards.
  int StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      Step();
      ++frames;
    }
    return frames;
  }

  int ScenesNamed(const std::string& name) {
    int count = 0;
    // The comparison adds 1 or 0, so two loaded instances of one scene count as 2.
    for (int i = 0; i < engine().scenes().SceneCount(); ++i)
      count += engine().scenes().GetSceneAt(i)->Name() == name;
    return count;
  }

  // Owned by its scene object, not by the fixture, so it dangles once a test destroys that object.
  LoaderManager* manager = nullptr;
};

TEST_F(LoaderManagerTest, SceneLoadFindsItsContentAndLinksItToTheLoadedCopy) {
  auto data = MakeScene("Level1", 1);
  data->SetShouldBeActiveScene(true);
  LoadRecord record;
  Load(data, record);
  EXPECT_EQ(record.starts, 1);
  ASSERT_EQ(manager->GetAllLoadedLevelData().size(), 1u);  // listed while it is still loading
  StepUntil([&] { return record.finishes > 0; });
  ASSERT_EQ(record.finishes, 1);

  auto copy = record.finished;
  EXPECT_NE(copy, data);
  EXPECT_EQ(copy, manager->GetAllLoadedLevelData()[0]);
  EXPECT_EQ(copy->Id(), "Level1");
  auto* content = dynamic_cast<BasicSceneLevel*>(copy->GetContent());
  ASSERT_NE(content, nullptr);
  // The link goes both ways: the copy knows its content and the content knows the copy, not the
  // description passed in.
  EXPECT_EQ(content->GetContentData(), copy);
  EXPECT_EQ(content->sceneObject().Name(), "Level");
  EXPECT_TRUE(content->IsActivated());
  EXPECT_TRUE(content->sceneObject().ActiveSelf());
  EXPECT_EQ(engine().scenes().GetActiveScene()->Name(), "Level1");
  EXPECT_EQ(data->GetContent(), nullptr);  // the designer description stays untouched
  EXPECT_EQ(manager->LoadedLevelDataCount(), 1);
}

TEST_F(LoaderManagerTest, SceneContentStaysInactiveWhenNotAutoActivated) {
  auto data = MakeScene("Level1", 1);
  data->SetAutoActiveWhenLoaded(false);
  LoadRecord record;
  Load(data, record);
  StepUntil([&] { return record.finishes > 0; });
  ASSERT_NE(record.finished, nullptr);
  Content* content = record.finished->GetContent();
  ASSERT_NE(content, nullptr);
  EXPECT_FALSE(content->IsActivated());
  EXPECT_FALSE(content->sceneObject().ActiveSelf());
  // The request did not ask to become the active scene, so the scene the test started in keeps
  // that role.
  EXPECT_EQ(engine().scenes().GetActiveScene()->Name(), "Untitled");
}

TEST_F(LoaderManagerTest, ProgressIsClampedAndTheLoadLastsTheMinimumDelayWhenSomeoneListens) {
  engine().scenes().SetLoadFrames(3);  // the engine reports 0.3, 0.6, 0.9, then completes
  Step();
  LoadRecord watched;
  const double start = platform::Time::TimeAsDouble();
  Load(MakeScene("Level1", 1), watched);
  StepUntil([&] { return watched.finishes > 0; });
  ASSERT_EQ(watched.finishes, 1);

  const double elapsed = watched.finishTime - start;
  EXPECT_GE(elapsed, SceneData::MIN_DELAY_TO_LOAD - 1e-4);
  // Two frames at 60 per second are allowed on top, since the end of the delay is only noticed on
  // a frame.
  EXPECT_LT(elapsed, SceneData::MIN_DELAY_TO_LOAD + 2.0 / 60.0);
  ASSERT_GE(watched.progress.size(), 4u);
  EXPECT_FLOAT_EQ(watched.progress[0], 0.0f);
  // Progress is scaled so that the engine's 0.9 becomes 1: 0.3 / 0.9 gives one third and 0.6 / 0.9
  // two thirds. The entry before it is the 0 reported at the start.
  EXPECT_NEAR(watched.progress[1], 1.0f / 3.0f, 1e-5);
  EXPECT_NEAR(watched.progress[2], 2.0f / 3.0f, 1e-5);
  EXPECT_FLOAT_EQ(watched.progress[3], 1.0f);  // 0.9 from the engine reads as done
  for (size_t i = 0; i < watched.progress.size(); ++i) {
    EXPECT_GE(watched.progress[i], 0.0f);
    EXPECT_LE(watched.progress[i], 1.0f);
    if (i > 0) {
      EXPECT_GE(watched.progress[i], watched.progress[i - 1]);
    }
  }
}

TEST_F(LoaderManagerTest, AFastSceneWithoutProgressListenerStillTakesAFrame) {
  engine().scenes().SetLoadFrames(1);
  Step();
  LoadRecord record;
  const uint64_t startFrame = platform::Time::FrameCount();
  Load(MakeScene("Level1", 1), record, /*withProgress=*/false);
  // The finish callback must not run inside Load, even for a scene that needs a single frame.
  EXPECT_EQ(record.finishes, 0);
  const int frames = StepUntil([&] { return record.finishes > 0; });
  ASSERT_EQ(record.finishes, 1);
  EXPECT_GT(record.finishFrame, startFrame);
  EXPECT_LE(frames, 3);  // no minimum delay without a listener
}

// What a second request for an id that is already loaded should leave behind. The counts are taken
// after both requests have settled; secondStarts is 0 where the request is answered without
// loading.
struct ModeCase {
  LoadingMode mode;
  size_t copiesAfter;
  int scenesAfter;
  int secondStarts;
  bool secondGetsFirstCopy;
};

// The fixture already derives from a test class, so only the parameter interface is mixed in;
// TestWithParam would bring in a second test base.
class LoaderModeTest : public LoaderManagerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(LoaderModeTest, ASecondRequestForTheSameIdFollowsTheMode) {
  const ModeCase c = GetParam();
  auto data = MakeScene("Level1", 1, c.mode);
  LoadRecord first, second;
  Load(data, first);
  StepUntil([&] { return first.finishes > 0; });
  ASSERT_EQ(first.finishes, 1);

  bool firstSceneGoneAtSecondStart = false;
  // Starts at a value no case can produce, so the 0 expected later proves the start callback wrote
  // it.
  size_t copiesAtSecondStart = 99;
  manager->Load(
      data,
      [&] {
        ++second.starts;
        firstSceneGoneAtSecondStart = ScenesNamed("Level1") == 0;
        copiesAtSecondStart = manager->GetAllLoadedLevelData().size();
      },
      {},
      [&](const std::shared_ptr<ContentData>& loaded) {
        second.finished = loaded;
        ++second.finishes;
      });
  StepUntil([&] { return second.finishes > 0; });
  // Extra frames give a repeated callback or a late unload time to show up before the counts are
  // checked.
  Step(5);

  ASSERT_EQ(second.finishes, 1);
  EXPECT_EQ(second.starts, c.secondStarts);
  EXPECT_EQ(second.finished == first.finished, c.secondGetsFirstCopy);
  EXPECT_EQ(manager->GetAllLoadedLevelData().size(), c.copiesAfter);
  EXPECT_EQ(ScenesNamed("Level1"), c.scenesAfter);
  // This counter follows requests, not what is loaded: it reads 2 in all three modes, even where
  // the first copy was unloaded or the second request was ignored.
  EXPECT_EQ(manager->LoadedLevelDataCount(), 2);
  for (const auto& copy : manager->GetAllLoadedLevelData()) EXPECT_EQ(copy->Id(), "Level1");
  if (c.mode == LoadingMode::AlwaysUnloadBefore) {
    EXPECT_TRUE(firstSceneGoneAtSecondStart);
    EXPECT_EQ(copiesAtSecondStart, 0u);
    // The record still holds the old copy, so it outlives the unload, but its link to the
    // destroyed content has been cleared.
    EXPECT_EQ(first.finished->GetContent(), nullptr);
  }
}

// The last row, for example, expects 2 copies, 2 scenes, 1 start of the second request and a copy
// of its own, while the ignoring mode answers with the first copy and no start.
INSTANTIATE_TEST_SUITE_P(
    Modes, LoaderModeTest,
    ::testing::Values(ModeCase{LoadingMode::AlwaysUnloadBefore, 1, 1, 1, false},
                      ModeCase{LoadingMode::IgnoreIfAlreadyLoaded, 1, 1, 0, true},
                      ModeCase{LoadingMode::AllowMultipleInstance, 2, 2, 1, false}));

TEST_F(LoaderManagerTest, UnloadAllLevelsGoesFirstToLastAndCallsBackOnce) {
  std::vector<std::string> unloaded;
  // Declared after the vector it writes to, so on an early exit the subscription is destroyed
  // first.
  platform::ScopedConnection subscription =
      engine().scenes().onSceneUnloaded.Subscribe([&](platform::Scene& s) { unloaded.push_back(s.Name()); });
  for (int i = 1; i <= 3; ++i) {
    LoadRecord record;
    Load(MakeScene("Level" + std::to_string(i), i), record);
    StepUntil([&] { return record.finishes > 0; });
    ASSERT_EQ(record.finishes, 1);
  }
  ASSERT_EQ(manager->GetAllLoadedLevelData().size(), 3u);

  int callbacks = 0;
  size_t copiesAtCallback = 99;
  // The callback is due once, after the last level has gone, so the list must already be empty
  // when it runs.
  manager->UnloadAllLevels([&] {
    ++callbacks;
    copiesAtCallback = manager->GetAllLoadedLevelData().size();
  });
  StepUntil([&] { return callbacks > 0; });
  Step(5);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(copiesAtCallback, 0u);
  EXPECT_EQ(unloaded, (std::vector<std::string>{"Level1", "Level2", "Level3"}));
  subscription.Reset();

  // Nothing loaded: the callback runs at once.
  manager->UnloadAllLevels([&] { ++callbacks; });
  EXPECT_EQ(callbacks, 2);
}

TEST_F(LoaderManagerTest, UnloadPassesTheIdAndDropsTheCopy) {
  auto data = MakeScene("Level1", 1);
  // A custom id takes the place of the name, and it is this id that the unload callback receives.
  data->SetCustomId("first-level");
  LoadRecord record;
  Load(data, record);
  StepUntil([&] { return record.finishes > 0; });
  ASSERT_NE(record.finished, nullptr);

  std::string unloadedId;
  manager->Unload(record.finished, [&](const std::string& id) { unloadedId = id; });
  StepUntil([&] { return !unloadedId.empty(); });
  EXPECT_EQ(unloadedId, "first-level");
  EXPECT_TRUE(manager->GetAllLoadedLevelData().empty());
  EXPECT_EQ(ScenesNamed("Level1"), 0);
}

TEST_F(LoaderManagerTest, FailuresLogAndSkipTheFinishCallback) {
  LoadRecord none;
  Load(nullptr, none);
  EXPECT_EQ(none.starts, 1);
  EXPECT_TRUE(log().Contains("Content data is null"));
  EXPECT_TRUE(manager->GetAllLoadedLevelData().empty());

  LoadRecord empty;
  Load(MakeScene("NoContent", 9), empty);
  // No finish callback will come to wait for, so a fixed number of frames stands in for it.
  Step(40);
  EXPECT_EQ(empty.finishes, 0);
  EXPECT_TRUE(log().Contains("Content does not exist in scene NoContent"));
  EXPECT_EQ(manager->GetAllLoadedLevelData().size(), 1u);  // the copy stays listed
  // The null request and the one without content are both counted, though neither finished.
  EXPECT_EQ(manager->LoadedLevelDataCount(), 2);
}

TEST_F(LoaderManagerTest, ManualSceneDataIsListedWithoutLoadingAnything) {
  auto data = MakeScene("Level1", 1);
  manager->ManualAddSceneData(*data);
  ASSERT_EQ(manager->GetAllLoadedLevelData().size(), 1u);
  EXPECT_NE(manager->GetAllLoadedLevelData()[0], data);
  EXPECT_EQ(manager->GetAllLoadedLevelData()[0]->Name(), "Level1");
  EXPECT_EQ(manager->LoadedLevelDataCount(), 0);
  // Time passes only to show that listing the data started no load in the background.
  Step(30);
  EXPECT_EQ(ScenesNamed("Level1"), 0);
}

TEST_F(LoaderManagerTest, StaticTwinsNeedAManager) {
  LoadRecord record;
  LoaderManager::SLoad(MakeScene("Level1", 1), [&] { ++record.starts; });
  EXPECT_EQ(record.starts, 1);
  // The count rises at the request, before the scene has finished loading.
  EXPECT_EQ(manager->LoadedLevelDataCount(), 1);

  // From here on the manager pointer must not be used; the remaining checks go through the static
  // functions.
  platform::Destroy(&manager->sceneObject());
  Step(30);
  EXPECT_EQ(LoaderManager::Instance(), nullptr);  // never created on demand
  LoaderManager::SLoad(MakeScene("Level2", 2), [&] { ++record.starts; });
  // Without a manager the request is dropped with one logged error, and not even the start
  // callback runs.
  EXPECT_EQ(record.starts, 1);
  EXPECT_EQ(log().Count(platform::LogType::Error), 1);
}

class TemplateLoadTest : public LoaderManagerTest {
protected:
  void SetUp() override {
    LoaderManagerTest::SetUp();
    platform::ObjectTemplates::Register("Chest", [](platform::SceneObject& root) {
      root.SetName("Chest");
      root.SetActive(false);  // built inactive: activation is the loader's call
      root.AddComponent<TemplateContent>();
    });
  }
  std::shared_ptr<TemplateData> MakeTemplate(bool autoActive) {
    auto data = std::make_shared<TemplateData>();
    data->SetName("ChestContent");
    // The reference is resolved by name, so it must match the name registered in SetUp.
    data->SetTemplateRef(platform::ObjectTemplate{"Chest"});
    data->SetAutoActiveWhenLoaded(autoActive);
    return data;
  }
};

TEST_F(TemplateLoadTest, FinishCallbackSeesTheInstanceAsInstantiatedAndActivationFollows) {
  // Both flags start as true so that the false values expected below can only come from the
  // callback.
  bool activeInCallback = true, activatedInCallback = true;
  std::shared_ptr<ContentData> loaded;
  int progressCalls = 0;
  manager->Load(
      MakeTemplate(true), {}, [&](float) { ++progressCalls; },
      [&](const std::shared_ptr<ContentData>& copy) {
        loaded = copy;
        activeInCallback = copy->GetContent()->sceneObject().ActiveSelf();
        activatedInCallback = copy->GetContent()->IsActivated();
      });
  ASSERT_NE(loaded, nullptr);  // synchronous
  EXPECT_FALSE(activeInCallback);
  EXPECT_FALSE(activatedInCallback);
  Content* content = loaded->GetContent();
  EXPECT_TRUE(content->IsActivated());
  EXPECT_TRUE(content->sceneObject().ActiveSelf());
  EXPECT_EQ(content->sceneObject().Name(), "Chest");
  EXPECT_EQ(content->sceneObject().Parent(), &manager->sceneObject());
  EXPECT_EQ(content->GetContentData(), loaded);
  // Instantiation happens in one go, so a progress listener is accepted but never called.
  EXPECT_EQ(progressCalls, 0);

  std::string unloadedId;
  // The reference turns false once its object is destroyed. It is needed because the unload
  // callback runs at once while the object itself is only checked as gone after the next step.
  platform::Ref<platform::SceneObject> instance(&content->sceneObject());
  manager->Unload(loaded, [&](const std::string& id) { unloadedId = id; });
  EXPECT_EQ(unloadedId, "ChestContent");  // at once
  EXPECT_TRUE(manager->GetAllLoadedLevelData().empty());
  Step();
  EXPECT_FALSE(instance);
}

TEST_F(TemplateLoadTest, WithoutAutoActiveTheInstanceKeepsItsStateUnderACustomParent) {
  auto& parent = Create("Templates");
  manager->SetTemplatesParent(&parent);
  // With neither setter called, the previous test finds the instance under the manager's own
  // object.
  manager->SetUseCustomTemplatesParent(true);
  std::shared_ptr<ContentData> loaded;
  manager->Load(MakeTemplate(false), {}, {}, [&](const std::shared_ptr<ContentData>& copy) { loaded = copy; });
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->GetContent()->sceneObject().ActiveSelf());
  EXPECT_EQ(loaded->GetContent()->sceneObject().Parent(), &parent);
}

}  // namespace
