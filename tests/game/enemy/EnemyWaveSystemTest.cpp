/*
 * Runs whole levels through the wave system and checks spawn times, places, kinds, kill counts,
 * the HUD and the win. A test hands over its plans and then calls Initialize, which picks a plan
 * by the saved level counter and brings the first wave 2 s later. New zombies enter the fixture's
 * lists through the add-enemy event, and KillAll works from those lists, so progress to the next
 * wave comes from real deaths. The record, the save file and the event signals are shared state
 * that the win checks depend on.
 */
#include "game/enemy/EnemyWaveSystem.h"

#include <gtest/gtest.h>

#include <fstream>

#include "EnemyFixture.h"
#include "game/core/LevelEvents.h"
#include "game/core/WaveEvents.h"
#include "platform/base/FileSystem.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

using namespace enemytest;
using core::ZOMBIE_TYPE;
using enemy::WaveConfig;
using enemy::ZombieTypesClass;

namespace {

constexpr ZOMBIE_TYPE N = ZOMBIE_TYPE::NORMAL;
constexpr ZOMBIE_TYPE S = ZOMBIE_TYPE::SPEED;
constexpr ZOMBIE_TYPE B = ZOMBIE_TYPE::BIG;

// Does no checking, so a test can build plans that contradict themselves. Each entry of `kinds` is
// one wave, a list of kinds with a list of counts: {N, B} with {2, 2} means two normal zombies,
// then two big ones.
std::shared_ptr<const WaveConfig> Plan(int waves, std::vector<int32_t> perWave, std::vector<ZombieTypesClass> kinds,
                                       float spawnEvery = 1, float pause = 3) {
  auto plan = std::make_shared<WaveConfig>();
  plan->wavesCount = waves;
  plan->enemyPerWave = std::move(perWave);
  plan->enemyTypePerWave = std::move(kinds);
  plan->timeBetweenEnemySpawn = spawnEvery;
  plan->timeBetweenWaves = pause;
  return plan;
}

struct Spawn {
  float time;
  // Starting life, used to tell the kinds apart: 2 for normal, 1.5 for speed, 8 for big.
  float life;
  platform::Vec3 position;
  platform::Vec3 forward;
};

class EnemyWaveSystemTest : public EnemyTest {
protected:
  void SetUp() override {
    EnemyTest::SetUp();
    platform::SceneObject& hud = Create("Hud");
    _waveText = &hud.CreateChild("WaveCount").AddComponent<platform::Text>();
    platform::SceneObject& bar = hud.CreateChild("Progress");
    bar.AddComponent<platform::UiRect>();
    _fill = &bar.AddComponent<platform::Image>();
    // Starts the bar at 0, so any later amount was set by the wave system.
    _fill->SetFillAmount(0);
    platform::SceneObject& holder = Create("EnemyWaveSystem");
    _waves = &holder.AddComponent<enemy::EnemyWaveSystem>();
    _waves->SetEnemyFactory(_factory);
    // The rectangle runs over x from -2 to 4 and z from 14 to 18.
    _waves->SetSpawnArea(-2, 4, 14, 18);
    _waves->SetWaveCountText(_waveText);
    _waves->SetFillImage(_fill);
    core::WaveEvents::onAddEnemy.Subscribe(this, [this](enemy::EnemyLifeSystem& e) {
      // Announced inside the factory, before it places the zombie: read the placement next frame.
      _announced.push_back(platform::Ref<enemy::EnemyLifeSystem>(&e));
      _spawns.push_back({platform::Time::time(), e.life(), {}, {}});
    });
    // The state is copied while the win is being announced. Read after the kill returned, the same
    // values would not show whether the level was raised and saved before the announcement.
    core::LevelEvents::onLevelWin.Subscribe(this, [this] {
      ++_wins;
      _levelAtWin = Record().LevelToLoad;
      _savedAtWin = SavedFile();
      _textAtWin = _waveText->GetText();
      _fillAtWin = _fill->FillAmount();
    });
    core::WaveEvents::onUpdateWave.Subscribe(this, [this] { ++_waveUpdates; });
  }
  // The handlers write into this fixture while the signals outlive it, so they have to be removed
  // before it is destroyed.
  void TearDown() override {
    core::WaveEvents::onAddEnemy.RemoveAll(this);
    core::LevelEvents::onLevelWin.RemoveAll(this);
    core::WaveEvents::onUpdateWave.RemoveAll(this);
    EnemyTest::TearDown();
  }

  std::string SavedFile() {
    std::string text;
    platform::ReadFile(dataDir() / "PlayerSave.save", text, nullptr);
    return text;
  }

  // Kills every zombie alive now.
  int KillAll() {
    int killed = 0;
    // The list keeps every zombie announced so far: an empty reference is one already destroyed,
    // and isDead skips one that is still dying, so none is counted twice. 100 damage is far above
    // the highest life, 8. No zombie may be announced during the loop, as adding to the list could
    // invalidate its iterators.
    for (auto& ref : _announced)
      if (enemy::EnemyLifeSystem* e = ref.Get(); e && !e->isDead()) {
        e->ReceiveDamage(100, e->transform().Position());
        ++killed;
      }
    return killed;
  }
  // Steps `seconds`, killing each zombie the frame after it appears.
  void PlayKilling(double seconds) {
    // Fixed once before the loop, so the last step may run past it by up to one frame.
    const double end = platform::Time::TimeAsDouble() + seconds;
    while (platform::Time::TimeAsDouble() < end) {
      Step(1);
      KillAll();
    }
  }
  size_t Spawned() const { return _spawns.size(); }

  platform::Text* _waveText = nullptr;
  platform::Image* _fill = nullptr;
  enemy::EnemyWaveSystem* _waves = nullptr;
  std::vector<platform::Ref<enemy::EnemyLifeSystem>> _announced;
  std::vector<Spawn> _spawns;
  int _wins = 0;
  int _waveUpdates = 0;
  int _levelAtWin = -1;
  std::string _savedAtWin;
  std::string _textAtWin;
  float _fillAtWin = -1;
};

}  // namespace

TEST_F(EnemyWaveSystemTest, AWaveSpawnsItsKindsInOrderOneEveryIntervalInTheSpawnRectangle) {
  _waves->SetWaveConfigs({Plan(1, {4}, {{{N, B}, {2, 2}}}, 1.5f)});
  int targetWaves = 0;
  // Subscribed before Initialize, which raises the event, and removed right after it because the
  // handler refers to a local.
  core::WaveEvents::onGetTargetWaveCount.Subscribe(this, [&](int32_t n) { targetWaves = n; });
  _waves->Initialize();
  core::WaveEvents::onGetTargetWaveCount.RemoveAll(this);
  EXPECT_EQ(targetWaves, 1);
  EXPECT_EQ(_waveText->GetText(), "Waves 1/1");
  EXPECT_FLOAT_EQ(_waves->FillImageStep(), 1);

  StepSeconds(8);
  ASSERT_EQ(Spawned(), 4u);
  const float expectedLife[] = {2, 2, 8, 8};
  const float frame = 1.0f / 60;
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The spawns are due at 2, 3.5, 5 and 6.5 s. A spawn can only fall on a frame, so the check
    // allows one and a half frames, 0.025 s.
    EXPECT_NEAR(_spawns[i].time, 2 + 1.5f * static_cast<float>(i), 1.5f * frame);
    EXPECT_FLOAT_EQ(_spawns[i].life, expectedLife[i]);
  }
  for (auto& ref : _announced) {
    enemy::EnemyLifeSystem* e = ref.Get();
    ASSERT_NE(e, nullptr);
    auto& system = *e->GetComponent<enemy::EnemySystem>();
    ASSERT_NE(system.CurrentState(), nullptr) << "the factory started its state machine";
  }
  EXPECT_EQ(_waves->EnemyCount(), 4);
}

TEST_F(EnemyWaveSystemTest, SpawnPointsAreDrawnUniformlyOverTheRectangleAndFaceMinusZ) {
  _waves->SetWaveConfigs({Plan(1, {40}, {{{S}, {40}}}, 0)});
  _waves->Initialize();
  // The 2 s lead plus five and a half frames: one spawn at the lead's end and one in each of the
  // next five frames make six. The half frame keeps the count away from a frame edge.
  StepSeconds(2 + 5.5 / 60);
  ASSERT_EQ(Spawned(), 6u) << "a zero interval still waits a frame between spawns";
  // The remaining 34 zombies need 34 frames, about 0.57 s, so one second is enough.
  StepSeconds(1);
  ASSERT_EQ(Spawned(), 40u);
  // The bounds start inverted, so the first position replaces both.
  platform::Vec3 low(100), high(-100);
  for (auto& ref : _announced) {
    platform::Transform& t = ref.Get()->transform();
    low = glm::min(low, t.Position());
    high = glm::max(high, t.Position());
    EXPECT_NEAR(glm::distance(t.Forward(), platform::Vec3(0, 0, -1)), 0, 1e-4f);
  }
  EXPECT_GE(low.x, -2);
  EXPECT_LE(high.x, 4);
  EXPECT_GT(high.x - low.x, 4) << "x spreads over the rectangle";
  // The early zombies have had time to move by now, and they face minus z, so the lower z bound
  // gets 2.2 of slack.
  EXPECT_GE(low.z, 14 - 2 * 1.1f);
  EXPECT_LE(high.z, 18);
  EXPECT_FLOAT_EQ(low.y, 0);
  EXPECT_FLOAT_EQ(high.y, 0);
}

TEST_F(EnemyWaveSystemTest, WavesFollowAfterPausesAndClearingTheLastWinsAfterSavingTheLevel) {
  _waves->SetWaveConfigs({Plan(3, {2, 1, 3}, {{{N}, {2}}, {{B}, {1}}, {{S, N}, {1, 2}}}, 1, 3)});
  _waves->Initialize();
  StepSeconds(1.9);
  EXPECT_EQ(Spawned(), 0u) << "the first wave comes 2 s after Initialize";
  // Now at 3.1 s, just past the spawns due at 2 and 3 s.
  StepSeconds(1.2);
  ASSERT_EQ(Spawned(), 2u);
  EXPECT_EQ(KillAll(), 2);
  // Counts cleared waves from zero, while the text shows the wave now due, one higher.
  EXPECT_EQ(_waves->CurrentWaveCount(), 1);
  EXPECT_EQ(_waveUpdates, 1);
  EXPECT_EQ(_waveText->GetText(), "Waves 2/3");
  EXPECT_NEAR(_fill->FillAmount(), 1.0f / 3, 1e-5f);
  EXPECT_EQ(_waves->CurrentKillsCount(), 2) << "the kill count restarts only after the pause";

  // The two steps of 2.9 and 0.2 s bracket the end of the 3 s pause.
  StepSeconds(2.9);
  EXPECT_EQ(Spawned(), 2u) << "no spawn during the pause";
  StepSeconds(0.2);
  ASSERT_EQ(Spawned(), 3u);
  EXPECT_EQ(_waves->CurrentKillsCount(), 0);
  EXPECT_FLOAT_EQ(_spawns[2].life, 8);
  KillAll();
  EXPECT_EQ(_waveText->GetText(), "Waves 3/3");
  EXPECT_NEAR(_fill->FillAmount(), 2.0f / 3, 1e-5f);

  StepSeconds(3.1);
  ASSERT_EQ(Spawned(), 4u);
  // No zombie is left alive after this, yet the wave is not cleared: kills are counted against the
  // planned 3, not against those spawned so far.
  KillAll();
  EXPECT_EQ(_wins, 0) << "one of three zombies killed";
  StepSeconds(2);
  ASSERT_EQ(Spawned(), 6u);
  const int moneyBefore = Record().Money;
  KillAll();
  EXPECT_EQ(_wins, 1);
  EXPECT_EQ(_levelAtWin, 1) << "the level counter is raised before the win is announced";
  EXPECT_NE(_savedAtWin.find("\"LevelToLoad\":1"), std::string::npos) << "and saved";
  EXPECT_EQ(_textAtWin, "Waves 3/3");
  EXPECT_FLOAT_EQ(_fillAtWin, 1);
  // Two updates for three waves, because clearing the last one announces the win instead.
  EXPECT_EQ(_waveUpdates, 2);
  // The speed zombie of this wave died earlier, so the last two are normal ones worth 10 each.
  EXPECT_EQ(Record().Money, moneyBefore + 10 + 10) << "the last prizes are still paid";

  // A zombie left over after the win (say, made by hand) cannot win the level a second time.
  platform::SceneObject* straggler = _factory->Create({0, 0, 15}, N);
  Life(straggler).ReceiveDamage(5, {});
  EXPECT_EQ(_wins, 1);
  EXPECT_EQ(Record().LevelToLoad, 1);
}

TEST_F(EnemyWaveSystemTest, ALevelLostIsNotWonByTheLastZombieKilledAfterTheDefeat) {
  _waves->SetWaveConfigs({Plan(1, {2}, {{{N}, {2}}})});
  _waves->Initialize();
  StepSeconds(5);
  ASSERT_EQ(Spawned(), 2u);
  _announced[0]->ReceiveDamage(100, {});
  // The gunner falls; the magazine in hand still fires and kills the last zombie.
  core::LevelEvents::onLevelDefeat.Raise();
  // This kill completes the planned count of 2, so only the defeat raised before it can hold the
  // win back.
  _announced[1]->ReceiveDamage(100, {});
  EXPECT_EQ(_wins, 0);
  EXPECT_EQ(Record().LevelToLoad, 0) << "the lost level is played again";
}

TEST_F(EnemyWaveSystemTest, APlanOfOneWaveWinsAtOnceWithoutAPause) {
  _waves->SetWaveConfigs({Plan(1, {1}, {{{N}, {1}}})});
  _waves->Initialize();
  StepSeconds(2.1);
  ASSERT_EQ(Spawned(), 1u);
  KillAll();
  EXPECT_EQ(_wins, 1);
  // The only wave is also the last, so clearing it goes straight to the win.
  EXPECT_EQ(_waveUpdates, 0);
  EXPECT_EQ(_textAtWin, "Waves 1/1");
}

TEST_F(EnemyWaveSystemTest, APlanBeyondItsMaximaIsRefusedForTheBuiltInPlan) {
  const auto root = dataDir() / "assets";
  std::filesystem::create_directories(root);
  platform::SettingsAssets::SetRoot(root);
  std::ofstream(root / "Huge.json") << R"({"wavesCount":1,"enemyPerWave":[20000],"timeBetweenEnemySpawn":0,)"
                                       R"("enemyTypePerWave":[{"types":[0],"countPerType":[20000]}]})";
  // JSON has no literals for NaN and Infinity, so they are written as strings.
  std::ofstream(root / "Stalled.json") << R"({"wavesCount":1,"enemyPerWave":[2],"timeBetweenEnemySpawn":"NaN",)"
                                          R"("timeBetweenWaves":"Infinity","enemyTypePerWave":[{"types":[0],"countPerType":[2]}]})";
  const auto huge = platform::SettingsAssets::Load<WaveConfig>("Huge");
  ASSERT_NE(huge, nullptr);
  EXPECT_TRUE(log().Contains("enemyPerWave[0] 20000 is out of range [0, 1000]"));
  EXPECT_TRUE(log().Contains("enemyTypePerWave[0].countPerType[0] 20000 is out of range [0, 1000]"));
  EXPECT_TRUE(log().Contains("timeBetweenEnemySpawn 0 is out of range [0.05, 3600]; using the default 2"));
  // One entry out of range costs the whole list, which falls back to the built-in counts.
  EXPECT_EQ(huge->enemyPerWave, (std::vector<int32_t>{3, 4, 6}));
  const auto stalled = platform::SettingsAssets::Load<WaveConfig>("Stalled");
  // Here only the two bad times fall back, to 2 and 3, while the valid count list is kept.
  EXPECT_EQ(stalled->timeBetweenEnemySpawn, 2);
  EXPECT_EQ(stalled->timeBetweenWaves, 3);
  EXPECT_EQ(stalled->enemyPerWave, std::vector<int32_t>{2});
  // Too many waves refuse the whole asset, unlike the faults above, which cost only the field
  // concerned.
  std::ofstream(root / "Long.json") << R"({"wavesCount":1000})";
  platform::SettingsAssets::Load<WaveConfig>("Long");
  EXPECT_TRUE(log().Contains("wavesCount 1000 is outside [0, 100]: the asset is refused"));
  log().Clear();
}

TEST_F(EnemyWaveSystemTest, WavesOfZeroZombiesCountAsCleared) {
  // A wave of zero zombies never gets a kill, so it has to count as cleared without one. The last
  // wave lists no kinds at all, which does no harm because it asks for none.
  _waves->SetWaveConfigs({Plan(3, {0, 1, 0}, {{{N}, {0}}, {{N}, {1}}, {}}, 1, 2)});
  _waves->Initialize();
  StepSeconds(4);
  EXPECT_EQ(_waveUpdates, 1) << "the empty first wave ends at once";
  // The middle zombie comes about 4 s in and dies at once; after the 2 s pause the empty last wave
  // follows, well within these 8 s.
  PlayKilling(8);
  EXPECT_EQ(Spawned(), 1u);
  EXPECT_EQ(_wins, 1) << "the empty last wave wins the level";
}

TEST_F(EnemyWaveSystemTest, AWaveClearedWhileItsRoutineWaitsLetsTheNextWaveComeAfterThePause) {
  // The spawns fall at 2 and 6 s. Killing both at 6.1 s starts a pause until about 11.1 s, while
  // the first wave's routine still wakes at 10 s.
  _waves->SetWaveConfigs({Plan(2, {2, 3}, {{{N}, {2}}, {{S}, {3}}}, 4, 5)});
  _waves->Initialize();
  StepSeconds(6.1);
  ASSERT_EQ(Spawned(), 2u);
  KillAll();  // the first wave's routine is still waiting after its last spawn
  // Ends at about 10.1 s, after the old routine has woken but before the next wave is due.
  PlayKilling(4);
  EXPECT_EQ(Spawned(), 2u) << "the old routine stops: its kinds are used up";
  EXPECT_TRUE(log().Contains("[Waves] Spawning of wave 1 ends"));
  EXPECT_EQ(log().Count(platform::LogType::Error), 0);
  // The second wave's zombies are due at about 11.1, 15.1 and 19.1 s, so all three fit before 20.1
  // s.
  PlayKilling(10);
  EXPECT_EQ(Spawned(), 5u);
  EXPECT_EQ(_wins, 1);
}

// Level counter → wave plan, with three plans.
class WavePlanCyclingTest : public EnemyWaveSystemTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(WavePlanCyclingTest, LevelsCycleThroughThePlans) {
  const auto [level, plan] = GetParam();
  // Has to be set before Initialize, which picks the plan from it.
  Record().LevelToLoad = level;
  _waves->SetWaveConfigs({Plan(3, {1, 1, 1}, {{{N}, {1}}, {{N}, {1}}, {{N}, {1}}}),
                          Plan(4, {2, 2, 2, 2}, {{{S}, {2}}, {{S}, {2}}, {{S}, {2}}, {{S}, {2}}}),
                          Plan(5, {1, 1, 1, 1, 1}, {{{B}, {1}}, {{B}, {1}}, {{B}, {1}}, {{B}, {1}}, {{B}, {1}}})});
  _waves->Initialize();
  EXPECT_EQ(_waves->CurrentWaveLevelID(), plan);
  // The plans have 3, 4 and 5 waves, so the total shown is 3 plus the plan's index.
  EXPECT_EQ(_waveText->GetText(), "Waves 1/" + std::to_string(3 + plan));
  StepSeconds(2.1);
  ASSERT_EQ(Spawned(), 1u);
  // Plan 0 spawns normal zombies, plan 1 speed and plan 2 big, in the same order as kZombies, so
  // one index serves both.
  EXPECT_FLOAT_EQ(_spawns[0].life, kZombies[plan].life);
}

// Each pair is a level and the plan it must pick, the level modulo three: 3 gives 0, 4 gives 1 and
// 7 gives 1.
INSTANTIATE_TEST_SUITE_P(Levels, WavePlanCyclingTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 0},
                                           std::pair{4, 1}, std::pair{7, 1}));

// Plans that break the limits: spawning stops where they do, with an error naming the fault.
struct BadPlan {
  // Becomes the test's name suffix through the lambda below, so it must be unique and made of
  // letters and digits.
  const char* name;
  std::vector<std::shared_ptr<const WaveConfig>> plans;
  // Zombies that still appear before the fault stops the spawning.
  size_t spawned;
  const char* message;
};

class BadWavePlanTest : public EnemyWaveSystemTest, public ::testing::WithParamInterface<BadPlan> {};

TEST_P(BadWavePlanTest, SpawningStopsWithAClearLogLine) {
  const BadPlan& bad = GetParam();
  _waves->SetWaveConfigs(bad.plans);
  _waves->Initialize();
  PlayKilling(20);
  EXPECT_EQ(Spawned(), bad.spawned);
  EXPECT_TRUE(log().Contains(bad.message)) << "log lacks: " << bad.message;
  EXPECT_GE(log().Count(platform::LogType::Error), 1);
  // Every zombie that appeared was killed, yet that must not count as a win: a broken plan leaves
  // the level unfinished.
  EXPECT_EQ(_wins, 0);
}

// The spawn counts follow from where each plan breaks. KindsCoverTooFewZombies asks for 3 zombies
// while its counts cover 1 + 1 = 2, so two appear. CountsShorterThanKinds has no count for its
// second kind, so only the first zombie appears. The two plans that fail at wave 2 still spawn the
// single zombie of wave 1.
INSTANTIATE_TEST_SUITE_P(
    Plans, BadWavePlanTest,
    ::testing::Values(
        BadPlan{"NoPlan", {}, 0, "has no wave plan"},
        BadPlan{"NullPlan", {nullptr}, 0, "Wave plan 0 is missing"},
        BadPlan{"NoWaves", {Plan(0, {1}, {{{N}, {1}}})}, 0, "has 0 waves"},
        BadPlan{"FewerCountsThanWaves", {Plan(2, {1}, {{{N}, {1}}, {{N}, {1}}})}, 1,
                "no zombie count for wave 2"},
        BadPlan{"FewerKindListsThanWaves", {Plan(2, {1, 1}, {{{N}, {1}}})}, 1, "has no kinds for wave 2"},
        BadPlan{"KindsCoverTooFewZombies", {Plan(1, {3}, {{{N, B}, {1, 1}}})}, 2, "no kind left for zombie 3"},
        BadPlan{"CountsShorterThanKinds", {Plan(1, {2}, {{{N, B}, {1}}})}, 1, "no kind left for zombie 2"}),
    [](const ::testing::TestParamInfo<BadPlan>& info) { return std::string(info.param.name); });
