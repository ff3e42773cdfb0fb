/*
 * Checks how settings assets are judged after they parse. The sample types bind JSON names to
 * members in VisitFields and state the limits in CheckFields; the tests write JSON to a temporary
 * folder, load it through SettingsAssets, and read the asset and the log. There are two outcomes:
 * a bad value falls back to its own default with a warning, while a bad count or an unmet
 * requirement refuses the whole asset with an error. SettingsAssets keeps shared state, so it is
 * reset before each new text is loaded.
 */
#include "platform/base/FieldChecks.h"

#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

// Its limits are applied through the owner's Record and Records calls, which put the path in front
// of the name: "part.speed" or "parts[1].speed".
struct Part {
  float speed = 2;
  template <class V>
  void VisitFields(V& v) {
    v("speed", speed);
  }
  template <class C>
  void CheckFields(C& c) {
    c("speed", speed, 0.1f, 10.f);
  }
};

// The initial values are the defaults that the checks fall back on, so the tests expect these same
// numbers, such as "using the default 5" for life.
struct Checked {
  float life = 5;
  int32_t prize = 10;
  int32_t pool = 20;
  std::vector<float> levels{1, 2, 3};
  std::vector<int32_t> names;
  Part part;
  std::vector<Part> parts;
  template <class V>
  void VisitFields(V& v) {
    v("life", life);
    v("prize", prize);
    v("pool", pool);
    v("levels", levels);
    v("names", names);
    v("part", part);
    v("parts", parts);
  }
  template <class C>
  void CheckFields(C& c) {
    c("life", life, 0.01f, 100.f);
    c("prize", prize, 0, 1000);
    // Unlike the plain range check on prize, a Count outside its limits refuses the asset and does
    // not take the default 20.
    c.Count("pool", pool, 1, 1000);
    // One bad entry replaces the whole list by its default, not just that entry.
    c.Each("levels", levels, 0.5f, 10.f);
    // Limits the number of entries and says nothing about their values.
    c.Size("names", names, 0, 4);
    c.Record("part", part);
    c.Records("parts", parts, 0, 3);
  }
};

// The checks for data that parses well but would quietly change the game.
struct Plan {
  std::string fileName = "Record";
  std::vector<float> table{1, 2};
  std::vector<int32_t> counts{1};
  template <class V>
  void VisitFields(V& v) {
    v("fileName", fileName);
    v("table", table);
    v("counts", counts);
  }
  template <class C>
  void CheckFields(C& c) {
    // Turns away an empty name, ".." and a path such as "../elsewhere", putting the default in
    // their place.
    c.FileName("fileName", fileName);
    c.NotEmpty("table", table);
    bool any = false;
    // One positive entry is enough: {0, 2} passes, while {0, 0} and an empty list leave any false.
    for (int32_t n : counts) any = any || n > 0;
    c.Require("counts", any, "has nothing to count");
  }
};

class FieldChecksTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::Reset();
    Log::SetStderrSink(false);
    // The root is shared by the whole process, so TearDown puts the default back before the folder
    // goes.
    SettingsAssets::SetRoot(_temp.Path());
  }
  void TearDown() override {
    SettingsAssets::SetRoot(SettingsAssets::DefaultRoot());
    Log::Reset();
  }
  // Each call uses the same asset name, so what was loaded before is dropped first. The file is
  // the name plus ".json".
  std::shared_ptr<Checked> Load(const std::string& text) {
    SettingsAssets::Reset();
    WriteFileAtomic(_temp.Path() / "checked.json", text, nullptr);
    return SettingsAssets::Load<Checked>("checked");
  }
  // As a member it is made before SetUp and destroyed after TearDown, so the folder exists for as
  // long as the root points to it.
  testing::TempDirectory _temp;
};

TEST_F(FieldChecksTest, ValuesOutOfRangeTakeTheirDefaultWithOneWarningEach) {
  struct Case {
    const char* json;
    const char* named;
  };
  // JSON has no number for NaN or infinity, so they are written as strings, which load into the
  // float and are then caught by the range check.
  const Case cases[] = {
      {R"({"life":0})", "life 0 is out of range [0.01, 100]; using the default 5"},
      {R"({"life":"NaN"})", "life NaN is out of range"},
      {R"({"life":"Infinity"})", "life Infinity is out of range"},
      {R"({"life":-3})", "life -3 is out of range"},
      {R"({"prize":-1})", "prize -1 is out of range [0, 1000]; using the default 10"},
      {R"({"levels":[1,"NaN",2]})", "levels[1] NaN is out of range [0.5, 10]; using the default list"},
      {R"({"part":{"speed":0}})", "part.speed 0 is out of range [0.1, 10]; using the default 2"},
      {R"({"parts":[{"speed":1},{"speed":"-Infinity"}]})", "parts[1].speed -Infinity is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    auto asset = Load(c.json);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(log.Contains(c.named)) << (log.Messages().empty() ? "" : log.Messages()[0].second);
    EXPECT_TRUE(log.Contains("checked.json"));
    // The same checks serve each case: the bad field has gone back to its default and the fields
    // left out never moved from theirs.
    EXPECT_EQ(asset->life, 5);
    EXPECT_EQ(asset->prize, 10);
    EXPECT_EQ(asset->levels, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(asset->part.speed, 2);
    // Only the last case fills parts. Its second entry was the bad one, so back() must hold the
    // default speed of 2.
    if (!asset->parts.empty()) {
      EXPECT_EQ(asset->parts.back().speed, 2);
    }
  }
  LogCapture log;
  // Each value sits on one of its limits, so silence here shows that the ranges include both ends.
  auto fine = Load(R"({"life":100,"prize":0,"levels":[0.5],"parts":[{"speed":10}]})");
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_EQ(fine->life, 100);
  EXPECT_EQ(fine->levels, std::vector<float>{0.5f});
}

TEST_F(FieldChecksTest, ACountBeyondItsMaximumRefusesTheAssetForTheBuiltInDefaults) {
  struct Case {
    const char* json;
    const char* named;
  };
  // life 50 is valid and differs from the default, so finding 5 afterwards proves that the whole
  // asset was refused and not just the bad field.
  const Case cases[] = {
      {R"({"life":50,"pool":1000000})", "pool 1000000 is outside [1, 1000]"},
      {R"({"life":50,"pool":0})", "pool 0 is outside [1, 1000]"},
      {R"({"life":50,"names":[1,2,3,4,5]})", "names has 5 entries, outside [0, 4]"},
      {R"({"life":50,"parts":[{},{},{},{}]})", "parts has 4 entries, outside [0, 3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    auto asset = Load(c.json);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(std::string(c.named) + ": the asset is refused and the built-in defaults are used"));
    EXPECT_EQ(asset->life, 5);
    EXPECT_EQ(asset->pool, 20);
    EXPECT_TRUE(asset->parts.empty());
  }
}

TEST_F(FieldChecksTest, NamesTablesAndRequirementsThatWouldChangeTheGameAreNamedAndCounted) {
  struct Case {
    const char* json;
    const char* named;
    LogType type;
  };
  // The level tells the two outcomes apart: a warning for a replaced value, an error for a refused
  // asset.
  const Case cases[] = {
      {R"({"fileName":""})", "fileName is empty; using the default \"Record\"", LogType::Warning},
      {R"({"fileName":"../elsewhere"})", "fileName \"../elsewhere\" is not a file name; using the default \"Record\"",
       LogType::Warning},
      {R"({"fileName":".."})", "fileName \"..\" is not a file name", LogType::Warning},
      {R"({"table":[]})", "table is empty; using the default list of 2 entries", LogType::Warning},
      {R"({"counts":[0,0]})", "counts has nothing to count: the asset is refused and the built-in defaults are used",
       LogType::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    // Also sets the problem count back to zero, which is why each case can expect exactly 1.
    SettingsAssets::Reset();
    WriteFileAtomic(_temp.Path() / "plan.json", c.json, nullptr);
    auto plan = SettingsAssets::Load<Plan>("plan");
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Count(c.type), 1);
    EXPECT_TRUE(log.Contains(c.named)) << (log.Messages().empty() ? "" : log.Messages()[0].second);
    EXPECT_EQ(SettingsAssets::ProblemCount(), 1);
    EXPECT_EQ(plan->fileName, "Record");
    EXPECT_EQ(plan->table, (std::vector<float>{1, 2}));
  }
  SettingsAssets::Reset();
  LogCapture log;
  // A count of 0 is accepted because the 2 beside it meets the requirement.
  WriteFileAtomic(_temp.Path() / "plan.json", R"({"fileName":"Mine","table":[3],"counts":[0,2]})", nullptr);
  auto fine = SettingsAssets::Load<Plan>("plan");
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_EQ(SettingsAssets::ProblemCount(), 0);
  EXPECT_EQ(fine->fileName, "Mine");
  // A problem found later, outside the field checks, is logged under the asset's name and raises
  // the same count, here from 0 to 1.
  SettingsAssets::ReportProblem("plan", "a table too short for the level played");
  EXPECT_TRUE(log.Contains("Settings asset plan: a table too short for the level played"));
  EXPECT_EQ(SettingsAssets::ProblemCount(), 1);
}

}  // namespace
}  // namespace platform
