/*
 * Checks that settings structs are loaded from JSON files below a root folder, shared between
 * callers, and refused with the right log entry when something is wrong. Each test writes files
 * into a fresh temporary folder, loads them by name without the ".json" ending, and looks at the
 * returned pointer and the captured log. The root and the log are static state, so the fixture
 * sets them before each test and puts them back afterwards.
 */
#include "platform/base/SettingsAssets.h"

#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The defaults matter: a load leaves them in place for a key that the file lacks or gives with the
// wrong type.
struct WaveSettings {
  int count = 3;
  float delay = 0.5f;
  std::string name = "default";
  template <class V>
  void VisitFields(V& v) {
    v("count", count);
    v("delay", delay);
    v("name", name);
  }
};

struct OtherSettings {
  bool flag = false;
  template <class V>
  void VisitFields(V& v) {
    v("flag", flag);
  }
};

class SettingsAssetsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::Reset();
    Log::SetStderrSink(false);
    SettingsAssets::SetRoot(_temp.Path());
  }
  void TearDown() override {
    SettingsAssets::SetRoot(SettingsAssets::DefaultRoot());
    Log::Reset();
  }
  // A failed ASSERT_TRUE leaves only this helper. The test is marked as failed, but its body goes
  // on.
  void WriteAsset(const std::string& name, const std::string& text) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(_temp.Path() / (name + ".json"), text, &error)) << error;
  }

  testing::TempDirectory _temp;
};

TEST_F(SettingsAssetsTest, LoadsOnceAndSharesTheInstance) {
  WriteAsset("waves/first", R"({"count":7,"unknown":1})");
  LogCapture log;
  auto a = SettingsAssets::Load<WaveSettings>("waves/first");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->count, 7);
  EXPECT_EQ(a->delay, 0.5f);
  EXPECT_EQ(a->name, "default");
  // Memory and file now differ, so the second load shows its source: 8 means the shared instance,
  // 100 would mean the file was read again.
  a->count = 8;

  WriteAsset("waves/first", R"({"count":100})");
  auto b = SettingsAssets::Load<WaveSettings>("waves/first");
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->count, 8);
  EXPECT_TRUE(log.Messages().empty());

  // The variable a still holds the old instance, so the new one cannot land on the same address
  // and the inequality below is meaningful.
  SettingsAssets::Reset();
  auto c = SettingsAssets::Load<WaveSettings>("waves/first");
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, a);
  EXPECT_EQ(c->count, 100);
}

TEST_F(SettingsAssetsTest, SameNameAsAnotherTypeIsAnError) {
  WriteAsset("shared", R"({"flag":true})");
  ASSERT_NE(SettingsAssets::Load<OtherSettings>("shared"), nullptr);
  // Captured only after the first load, so the one error counted is that of the second type asking
  // for a name already taken.
  LogCapture log;
  EXPECT_EQ(SettingsAssets::Load<WaveSettings>("shared"), nullptr);
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_TRUE(log.Contains("shared"));
}

TEST_F(SettingsAssetsTest, FailuresReturnNullWithTheRightLog) {
  WriteAsset("broken", R"({"count":)");
  WriteAsset("array", "[1,2]");
  // Valid JSON above the size limit: refused before parsing.
  WriteAsset("huge", R"({"count":1,"name":")" + std::string(kMaxReadFileBytes, 'x') + R"("})");
  struct Case {
    const char* name;
    int errors;
    const char* mentions;
  };
  // A missing file is no error and logs nothing. "waves/../../outside" goes down one folder and up
  // two, so it ends above the root. The "huge" text spells out kMaxReadFileBytes and must change
  // with it.
  const Case cases[] = {
      {"missing", 0, ""},
      {"broken", 1, "broken.json"},
      {"array", 1, "array.json"},
      {"huge", 1, "larger than the limit of 16777216 bytes"},
      {"../outside", 1, "../outside"},
      {"waves/../../outside", 1, "outside"},
      {"/etc/passwd", 1, "/etc/passwd"},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(SettingsAssets::Load<WaveSettings>(c.name), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), c.errors);
    // The total equals the error count, so a stray warning fails the case too.
    EXPECT_EQ(static_cast<int>(log.Messages().size()), c.errors);
    if (c.errors > 0) {
      EXPECT_TRUE(log.Contains(c.mentions));
    }
  }
}

TEST_F(SettingsAssetsTest, WrongTypedFieldsKeepDefaultsWithWarning) {
  // A string cannot fill the int, so count stays 3 with a warning; the whole number 2 does fit the
  // float, which keeps the warnings at one.
  WriteAsset("typed", R"({"count":"many","delay":2})");
  LogCapture log;
  auto asset = SettingsAssets::Load<WaveSettings>("typed");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->count, 3);
  EXPECT_EQ(asset->delay, 2.0f);
  EXPECT_EQ(log.Count(LogType::Warning), 1);
  EXPECT_TRUE(log.Contains("typed.json"));
  EXPECT_TRUE(log.Contains("count"));
}

TEST_F(SettingsAssetsTest, RegisterAndExists) {
  EXPECT_FALSE(SettingsAssets::Exists("memory"));
  auto registered = std::make_shared<WaveSettings>();
  registered->name = "in memory";
  SettingsAssets::Register<WaveSettings>("memory", registered);
  EXPECT_TRUE(SettingsAssets::Exists("memory"));
  EXPECT_EQ(SettingsAssets::Load<WaveSettings>("memory"), registered);

  WriteAsset("sub/file", "{}");
  EXPECT_TRUE(SettingsAssets::Exists("sub/file"));
  EXPECT_FALSE(SettingsAssets::Exists("sub/other"));
  EXPECT_FALSE(SettingsAssets::Exists("../sub/file"));
  // No file backs "memory", so once the registration is dropped nothing is left to find.
  SettingsAssets::Reset();
  EXPECT_FALSE(SettingsAssets::Exists("memory"));
}

}  // namespace
}  // namespace platform
