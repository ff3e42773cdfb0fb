/*
 * Checks how a level sequence turns a running index into one piece of content. The simple kind
 * walks a list and then loops back to a reset entry; the layered kind picks a loop by the index, a
 * step inside that loop and then a candidate through a seeded shuffle. Since the choice rests on
 * index, seed and data, the tests can ask for indices in any order and expect fixed names. The
 * asset tests at the end write JSON below the fixture's data folder and load it through
 * LevelSequence::Load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/loader/AssetKinds.h"
#include "framework/loader/LevelSequenceByLoop.h"
#include "framework/loader/LevelSequenceByLoopAndHub.h"
#include "framework/loader/LevelSequenceByLoopAndStep.h"
#include "framework/loader/SceneData.h"
#include "framework/loader/ShuffleOrdered.h"
#include "framework/loader/TemplateData.h"
#include "platform/base/SettingsAssets.h"
#include "testkit/EngineTest.h"

namespace {

using namespace framework::loader;
using Loop = LevelSequenceByLoopAndStep::Loop;
using LevelStep = LevelSequenceByLoopAndStep::Step;

// The name is the only thing set, so it serves as the level's identity in the expectations.
std::shared_ptr<ContentData> Level(const std::string& name) {
  auto data = std::make_shared<SceneData>();
  data->SetName(name);
  return data;
}

// Levels("C", 3) gives C0, C1 and C2, so the number in a name is the candidate's position before
// any shuffle.
std::vector<std::shared_ptr<ContentData>> Levels(const std::string& prefix, int count) {
  std::vector<std::shared_ptr<ContentData>> levels;
  for (int i = 0; i < count; ++i) levels.push_back(Level(prefix + std::to_string(i)));
  return levels;
}

std::string NameOf(const std::shared_ptr<ContentData>& data) { return data ? data->Name() : "<none>"; }

LevelStep MakeStep(std::vector<std::shared_ptr<ContentData>> candidates) {
  LevelStep step;
  step.SetLevels(std::move(candidates));
  return step;
}

// levelMin is the first absolute index the loop serves; it stays in charge until the minimum of a
// later loop is reached.
Loop MakeLoop(int levelMin, std::vector<LevelStep> steps) {
  Loop loop;
  loop.SetLevelMin(levelMin);
  loop.SetSteps(std::move(steps));
  return loop;
}

class LevelSequenceTest : public testkit::EngineTest {};

// Below entries the index is used as it is; from there on the position is resetIndex + ((index -
// entries) mod (entries - resetIndex)). The expected field is that position, which is also the
// number in the level's name.
struct ByLoopCase {
  int entries;
  int resetIndex;
  int index;
  int expected;
};

class ByLoopTest : public LevelSequenceTest, public ::testing::WithParamInterface<ByLoopCase> {};

TEST_P(ByLoopTest, IndicesPastTheEndLoopBackToTheResetEntry) {
  const ByLoopCase c = GetParam();
  LevelSequenceByLoop sequence;
  sequence.SetLevelsData(Levels("L", c.entries));
  sequence.SetResetIndex(c.resetIndex);
  EXPECT_EQ(NameOf(sequence.GetLevel(c.index)), "L" + std::to_string(c.expected));

  LevelSequenceByLoopAndHub withHub;  // maps exactly like its base
  withHub.SetLevelsData(Levels("L", c.entries));
  withHub.SetResetIndex(c.resetIndex);
  // The hub is held beside the list: it takes up no index, so the expected positions stay the same
  // as without it.
  withHub.SetHub(Level("Hub"));
  EXPECT_EQ(NameOf(withHub.GetLevel(c.index)), "L" + std::to_string(c.expected));
  EXPECT_EQ(NameOf(withHub.GetHub()), "Hub");
}

// With 10 entries and reset 3 the repeated part is 7 long: index 16 gives 3 + (6 mod 7) = 9, and
// 17 gives 3 + (7 mod 7) = 3. With a single entry that part has length 1, so even index 1000 gives
// 0.
INSTANTIATE_TEST_SUITE_P(
    Tables, ByLoopTest,
    ::testing::Values(ByLoopCase{10, 3, 0, 0}, ByLoopCase{10, 3, 9, 9}, ByLoopCase{10, 3, 10, 3},
                      ByLoopCase{10, 3, 16, 9}, ByLoopCase{10, 3, 17, 3}, ByLoopCase{10, 3, 24, 3},
                      ByLoopCase{5, 2, 4, 4}, ByLoopCase{5, 2, 5, 2}, ByLoopCase{5, 2, 6, 3}, ByLoopCase{5, 2, 7, 4},
                      ByLoopCase{5, 2, 8, 2}, ByLoopCase{1, 0, 0, 0}, ByLoopCase{1, 0, 1, 0}, ByLoopCase{1, 0, 1000, 0},
                      ByLoopCase{4, 0, 6, 2}));

TEST_F(LevelSequenceTest, ByLoopDataOutsideItsLimitsLogsAndAnswersNone) {
  LevelSequenceByLoop sequence;
  sequence.SetName("Broken");
  EXPECT_EQ(sequence.GetLevel(0), nullptr);
  EXPECT_TRUE(log().Contains("[Framework] Level sequence \"Broken\" has no levels"));

  sequence.SetLevelsData(Levels("L", 3));
  // Reset index 3 in a list of 3 leaves a repeated part of length 0, so no position exists for an
  // index past the end.
  sequence.SetResetIndex(3);
  EXPECT_EQ(NameOf(sequence.GetLevel(2)), "L2");  // inside the list the reset index is not used
  EXPECT_EQ(sequence.GetLevel(3), nullptr);
  EXPECT_EQ(sequence.GetLevel(-1), nullptr);
  // One error each for the empty list, for index 3 and for index -1; the lookup of L2 adds none.
  EXPECT_EQ(log().Count(platform::LogType::Error), 3);
}

TEST_F(LevelSequenceTest, ShuffleOrderedKeepsTheFirstAndUsesOneDrawForTheRest) {
  // Seed 0 draws 1559595546: positions 46 mod 4 = 2, then 0, then 0.
  const std::vector<std::string> list{"A", "B", "C", "D", "E"};
  // The single draw is reduced by the number of entries still left: mod 4 = 2 takes D out of B, C,
  // D, E, then mod 3 = 0 takes B, then mod 2 = 0 takes C, which leaves E for the end.
  EXPECT_EQ(ShuffleOrdered(list, 0), (std::vector<std::string>{"A", "D", "B", "C", "E"}));
  EXPECT_EQ(list, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  // An empty list has no first entry to keep and must come back empty.
  EXPECT_TRUE(ShuffleOrdered(std::vector<std::string>{}, 3).empty());
  for (int seed : {-7, 1, 99, 123456})
    EXPECT_EQ(ShuffleOrdered(list, seed).front(), "A") << "seed " << seed;

  // A step receives the absolute index: index 1 of 5 candidates with seed 0 is position 1.
  LevelStep step = MakeStep(Levels("C", 5));
  // Seed 0 orders five candidates as C0, C3, C1, C2, C4, the same pattern as A, D, B, C, E above.
  EXPECT_EQ(NameOf(step.GetLevel(1, 0)), "C3");
  EXPECT_EQ(NameOf(step.GetLevel(2, 0)), "C1");
}

TEST_F(LevelSequenceTest, StepCandidatesFollowTheRoundsOfTheIndex) {
  LevelStep single = MakeStep(Levels("Only", 1));
  for (int index : {0, 1, 2, 17, 300})
    for (int seed : {0, 5, -3}) EXPECT_EQ(NameOf(single.GetLevel(index, seed)), "Only0");

  // Multiples of 3 land on position 0 of the shuffled list, and the shuffle keeps the first
  // candidate there, so the seed has no say.
  LevelStep three = MakeStep(Levels("C", 3));
  for (int seed : {0, 1, 42, -42, 2147483000})
    for (int index = 0; index <= 60; index += 3)
      EXPECT_EQ(NameOf(three.GetLevel(index, seed)), "C0") << "index " << index << " seed " << seed;

  // Each round of c indices plays every candidate once.
  LevelStep four = MakeStep(Levels("C", 4));
  for (int round = 0; round < 10; ++round) {
    // Round 2, for example, asks for indices 8 to 11. The set drops repeated names, so a size of 4
    // proves that no candidate came twice.
    std::set<std::string> played;
    for (int i = 0; i < 4; ++i) played.insert(NameOf(four.GetLevel(round * 4 + i, 11)));
    EXPECT_EQ(played.size(), 4u) << "round " << round;
  }

  // Without candidates there is no count to take the index modulo, so the step answers null and
  // logs.
  LevelStep none;
  EXPECT_EQ(none.GetLevel(0, 0), nullptr);
  EXPECT_TRUE(log().Contains("no candidate"));
}

// The first loop has two steps and serves indices 0 to 19; the second has three and serves 20
// onwards. The name prefixes tell loop and step apart, so a test can check the chosen step without
// knowing what the shuffle picked inside it.
LevelSequenceByLoopAndStep TwoLoopSequence(int seed) {
  LevelSequenceByLoopAndStep sequence;
  sequence.SetSeed(seed);
  sequence.SetLoops({MakeLoop(0, {MakeStep(Levels("First.A", 3)), MakeStep(Levels("First.B", 2))}),
                     MakeLoop(20, {MakeStep(Levels("Second.A", 1)), MakeStep(Levels("Second.B", 3)),
                                   MakeStep(Levels("Second.C", 2))})});
  return sequence;
}

TEST_F(LevelSequenceTest, LoopsServeTheIndicesFromTheirMinimumOn) {
  auto sequence = TwoLoopSequence(7);
  // rfind with start position 0 can match only at the front, so a result of 0 means "starts with".
  // The full name is compared only for Second.A, whose single candidate no shuffle can change.
  EXPECT_EQ(NameOf(sequence.GetLevel(19)).rfind("First.B", 0), 0u);  // (19 - 0) mod 2 = step 1
  EXPECT_EQ(NameOf(sequence.GetLevel(18)).rfind("First.A", 0), 0u);
  EXPECT_EQ(NameOf(sequence.GetLevel(20)), "Second.A0");
  EXPECT_EQ(NameOf(sequence.GetLevel(25)).rfind("Second.C", 0), 0u);  // (25 - 20) mod 3 = step 2
  EXPECT_EQ(NameOf(sequence.GetLevel(24)).rfind("Second.B", 0), 0u);
  EXPECT_EQ(NameOf(sequence.GetLevel(23)), "Second.A0");
  // The line before already asked for index 23, so the cached level is the same whichever argument
  // is evaluated first.
  EXPECT_EQ(sequence.CachedLevel(), sequence.GetLevel(23));
}

TEST_F(LevelSequenceTest, TheSameSeedAndDataGiveTheSameLevelsEveryRun) {
  auto first = TwoLoopSequence(12345);
  auto second = TwoLoopSequence(12345);
  std::vector<std::string> a, b, again;
  for (int index = 0; index < 80; ++index) a.push_back(NameOf(first.GetLevel(index)));
  // Walks the indices backwards but inserts at the front, so b ends up in ascending order.
  // Equality with a then shows that a level does not depend on the ones asked for earlier.
  for (int index = 79; index >= 0; --index) b.insert(b.begin(), NameOf(second.GetLevel(index)));
  for (int index = 0; index < 80; ++index) again.push_back(NameOf(first.GetLevel(index)));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, again);

  // The seed does change the choice somewhere.
  auto other = TwoLoopSequence(999);
  std::vector<std::string> c;
  for (int index = 0; index < 80; ++index) c.push_back(NameOf(other.GetLevel(index)));
  EXPECT_NE(a, c);
}

TEST_F(LevelSequenceTest, IndicesBelowTheFirstLoopAreLiftedByWholeRoundsOfItsSteps) {
  LevelSequenceByLoopAndStep sequence;
  // One candidate per step takes the shuffle out of play: the name alone tells which step was
  // chosen.
  sequence.SetLoops({MakeLoop(10, {MakeStep(Levels("S0.", 1)), MakeStep(Levels("S1.", 1)), MakeStep(Levels("S2.", 1))})});
  // The lift adds the step count until the loop's minimum is reached, so the cycle runs into it
  // without a jump: 7, 8 and 9 give S0, S1 and S2, and 10 starts again at S0.
  EXPECT_EQ(NameOf(sequence.GetLevel(4)), "S0.0");  // 4 + 2 * 3 = 10
  EXPECT_EQ(NameOf(sequence.GetLevel(5)), "S1.0");  // 11
  EXPECT_EQ(NameOf(sequence.GetLevel(0)), "S2.0");  // 0 + 4 * 3 = 12
  EXPECT_EQ(NameOf(sequence.GetLevel(9)), "S2.0");  // 9 + 3 = 12
  EXPECT_EQ(NameOf(sequence.GetLevel(10)), "S0.0");
}

TEST_F(LevelSequenceTest, WithoutLoopsTheDefaultLevelIsPlayed) {
  LevelSequenceByLoopAndStep sequence;
  sequence.SetDefaultLevel(Level("Default"));
  EXPECT_EQ(NameOf(sequence.GetLevel(0)), "Default");
  EXPECT_EQ(NameOf(sequence.GetLevel(50)), "Default");
}

TEST_F(LevelSequenceTest, GetLevelsDataListsOneKindInSequenceOrder) {
  auto chest = std::make_shared<TemplateData>();
  chest->SetName("Chest");
  LevelSequenceByLoop byLoop;
  byLoop.SetLevelsData({Level("A"), chest, Level("B")});
  // The requested class works as a filter: the chest between A and B is left out, and the scenes
  // keep their order.
  auto scenes = byLoop.GetLevelsData<SceneData>();
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]->Name(), "A");
  EXPECT_EQ(scenes[1]->Name(), "B");
  ASSERT_EQ(byLoop.GetLevelsData<TemplateData>().size(), 1u);

  LevelSequenceByLoopAndStep layered;
  layered.SetDefaultLevel(Level("Default"));
  layered.SetLoops({MakeLoop(0, {MakeStep({Level("L0S0a"), Level("L0S0b")}), MakeStep({chest})}),
                    MakeLoop(5, {MakeStep({Level("L1S0a")})})});
  // Entries are collected loop by loop, then step by step, then candidate by candidate.
  // ContentData takes in both kinds, and the default level is not part of the list.
  std::vector<std::string> names;
  for (const auto& data : layered.GetLevelsData<ContentData>()) names.push_back(data->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"L0S0a", "L0S0b", "Chest", "L1S0a"}));
  EXPECT_EQ(layered.GetLevelsData<SceneData>().size(), 3u);
}

class LevelSequenceAssetTest : public LevelSequenceTest {
protected:
  // Points the asset loader at a folder under the fixture's data directory, so that the name
  // "sequences/Main" stands for assets/sequences/Main.json there.
  void SetUp() override {
    LevelSequenceTest::SetUp();
    root = dataDir() / "assets";
    platform::SettingsAssets::SetRoot(root);
  }
  // The name may contain folders, which an ofstream does not create by itself. The stream is a
  // temporary, so the file is flushed and closed before the test goes on to load it.
  void Write(const std::string& name, const std::string& json) {
    const auto path = root / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << json;
  }
  std::filesystem::path root;
};

TEST_F(LevelSequenceAssetTest, SequencesAndTheirLevelsLoadFromDesignerJson) {
  Write("levels/Level01", R"({"kind": "SceneData", "_sceneReference": {"sceneBuildIndex": 1, "sceneName": "Level01"},
                              "_shouldBeActiveScene": true})");
  // The level list mixes the three forms an entry takes here: the name of another asset, an inline
  // object, and an object of an unknown kind.
  Write("sequences/Main", R"({"kind": "LevelSequenceByLoopAndHub", "_resetIndex": 1, "_hubData": "levels/Level01",
      "_levelsData": ["levels/Level01",
                      {"kind": "TemplateData", "name": "Bonus", "_unloadMode": 2, "_templateRef": {"name": "Chest"}},
                      {"kind": "Mystery", "name": "Unknown"}]})");

  auto sequence = LevelSequence::Load("sequences/Main");
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->Kind(), "LevelSequenceByLoopAndHub");
  // The JSON gives no name, so the asset takes the last part of its path.
  EXPECT_EQ(sequence->Name(), "Main");
  EXPECT_EQ(LevelSequence::Load("sequences/Main"), sequence);  // one shared asset

  auto level = std::dynamic_pointer_cast<SceneData>(sequence->GetLevel(0));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Name(), "Level01");
  EXPECT_EQ(level->GetSceneReference().sceneBuildIndex, 1);
  EXPECT_TRUE(level->ShouldBeActiveScene());
  auto bonus = std::dynamic_pointer_cast<TemplateData>(sequence->GetLevel(1));
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->Id(), "Bonus");
  EXPECT_EQ(bonus->UnloadMode(), LoadingMode::AllowMultipleInstance);
  EXPECT_EQ(bonus->TemplateRef().name, "Chest");
  // The unknown entry keeps its place as null. Were it dropped, the list would have two entries
  // and index 2 would already loop back to Bonus.
  EXPECT_EQ(sequence->GetLevel(2), nullptr);
  EXPECT_TRUE(log().Contains("unknown kind \"Mystery\""));
  // Three entries with reset index 1 repeat a part of length 2: 1 + ((3 - 3) mod 2) = 1.
  EXPECT_EQ(sequence->GetLevel(3), sequence->GetLevel(1));  // loops back to the reset entry

  auto hubbed = std::dynamic_pointer_cast<LevelSequenceByLoopAndHub>(sequence);
  ASSERT_NE(hubbed, nullptr);
  EXPECT_EQ(hubbed->GetHub(), sequence->GetLevel(0));  // the same asset, shared
}

TEST_F(LevelSequenceAssetTest, LoopsAndStepsLoadFromDesignerJson) {
  Write("sequences/Layered", R"({"kind": "LevelSequenceByLoopAndStep", "_seed": 3,
      "_defaultlevel": {"kind": "SceneData", "name": "Default"},
      "_loops": [{"m_levelMin": 0, "m_steps": [{"m_levels": [{"kind": "SceneData", "name": "Tutorial"}]}]},
                 {"m_levelMin": 2, "m_steps": [{"m_levels": [{"kind": "SceneData", "name": "X0"},
                                                             {"kind": "SceneData", "name": "X1"},
                                                             {"kind": "SceneData", "name": "X2"}]}]}]})");
  auto loaded = LevelSequence::Load("sequences/Layered");
  auto sequence = std::dynamic_pointer_cast<LevelSequenceByLoopAndStep>(loaded);
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->Seed(), 3);
  ASSERT_EQ(sequence->Loops().size(), 2u);
  EXPECT_EQ(sequence->Loops()[1].LevelMin(), 2);
  EXPECT_EQ(sequence->Loops()[1].GetStep(0).LevelCount(), 3);
  EXPECT_EQ(NameOf(sequence->GetLevel(1)), "Tutorial");
  // The loop uses the index relative to its minimum to choose the step, (3 - 2) mod 1 = 0, but the
  // step gets the absolute 3. The relative 1 would give X1 or X2, as X0 keeps position 0 for any
  // seed.
  EXPECT_EQ(NameOf(sequence->GetLevel(3)), "X0");  // 3 mod 3 = 0: the first candidate
  EXPECT_EQ(NameOf(sequence->DefaultLevel()), "Default");
  EXPECT_EQ(log().Count(platform::LogType::Error), 0);
}

TEST_F(LevelSequenceAssetTest, BadAssetsLogAndGiveNone) {
  Write("sequences/NoKind", R"({"_resetIndex": 0})");
  Write("sequences/Broken", R"({"kind": )");
  EXPECT_EQ(LevelSequence::Load("sequences/NoKind"), nullptr);
  EXPECT_TRUE(log().Contains("has no \"kind\""));
  EXPECT_EQ(LevelSequence::Load("sequences/Broken"), nullptr);
  EXPECT_TRUE(log().Contains("is not valid JSON"));
  EXPECT_EQ(LevelSequence::Load("sequences/Missing"), nullptr);
  EXPECT_TRUE(log().Contains("does not exist"));
  // Each of the three bad assets logs exactly one error; the missing one was never written.
  EXPECT_EQ(log().Count(platform::LogType::Error), 3);
}

TEST_F(LevelSequenceAssetTest, ContentDataWritesTheJsonItReads) {
  auto data = std::make_shared<SceneData>();
  data->SetName("Arena");
  data->SetCustomId("arena-1");
  data->SetSceneReference(SceneReference{4, "Arena", "Scenes/Arena"});
  const auto json = data->WriteJson();
  // The kind leads the object, which also shows that the keys are not sorted: those starting with
  // an underscore would come before it.
  EXPECT_EQ(json.begin().key(), "kind");
  // The kind written above is what FromJson picks the class by; the result is a ContentData
  // pointer, hence the cast.
  auto read = AssetKinds<ContentData>::FromJson(json, "test");
  auto scene = std::dynamic_pointer_cast<SceneData>(read);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Id(), "arena-1");
  EXPECT_EQ(scene->GetSceneReference().scenePath, "Scenes/Arena");
  EXPECT_EQ(scene->GetSceneReference().ToString(), "Scenes/Arena");
}

}  // namespace
