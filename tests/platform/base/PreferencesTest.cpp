/*
 * Tests typed key-value settings that are saved to preferences.json in the data folder. The
 * fixture points DataDirectory at a temporary folder, and Preferences::Reset drops the loaded
 * values, so the next read has to come from the file. Tests use that call to tell saved values
 * from ones merely held in memory.
 */
#include "platform/base/Preferences.h"

#include "platform/base/DataDirectory.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::Reset();
    Log::SetStderrSink(false);
    // The folder is set before Preferences is reset, so what is loaded afterwards comes from the
    // temporary folder.
    DataDirectory::Set(_temp.Path());
    Preferences::Reset();
  }
  void TearDown() override {
    Preferences::Reset();
    DataDirectory::Reset();
    Log::Reset();
  }
  testing::TempDirectory _temp;
};

TEST_F(PreferencesTest, ValuesSurviveAReloadFromFile) {
  Preferences::SetInt("coins", 120);
  Preferences::SetFloat("volume", 1.0f);
  Preferences::SetFloat("speed", 0.1f);
  Preferences::SetString("name", "Ada");
  Preferences::SetInt("coins", -5);
  Preferences::SetString("gone", "x");
  Preferences::DeleteKey("gone");

  Preferences::Reset();
  EXPECT_EQ(Preferences::GetInt("coins", 0), -5);
  EXPECT_EQ(Preferences::GetFloat("volume", 0.0f), 1.0f);
  EXPECT_EQ(Preferences::GetFloat("speed", 0.0f), 0.1f);
  EXPECT_EQ(Preferences::GetString("name", ""), "Ada");
  EXPECT_FALSE(Preferences::HasKey("gone"));

  std::string text;
  ASSERT_TRUE(ReadFile(_temp.Path() / "preferences.json", text, nullptr));
  // Setting coins again changes its value but keeps its place in front.
  EXPECT_EQ(text, R"({"coins":-5,"volume":1.0,"speed":0.1,"name":"Ada"})");
}

TEST_F(PreferencesTest, MissingOrOtherKindGivesDefault) {
  Preferences::SetInt("i", 3);
  Preferences::SetFloat("f", 2.5f);
  Preferences::SetString("s", "text");
  EXPECT_EQ(Preferences::GetInt("missing", 42), 42);
  // Kinds are not converted: f holds 2.5, yet GetInt gives the default 7 and not 2.
  EXPECT_EQ(Preferences::GetInt("f", 7), 7);
  EXPECT_EQ(Preferences::GetFloat("i", 1.5f), 1.5f);
  EXPECT_EQ(Preferences::GetString("i", "d"), "d");
  EXPECT_EQ(Preferences::GetInt("s", -1), -1);
  EXPECT_TRUE(Preferences::HasKey("s"));

  Preferences::DeleteAll();
  Preferences::Reset();
  EXPECT_FALSE(Preferences::HasKey("i"));
  EXPECT_FALSE(Preferences::HasKey("s"));
}

TEST_F(PreferencesTest, CorruptFileIsLoggedAndIgnored) {
  ASSERT_TRUE(WriteFileAtomic(_temp.Path() / "preferences.json", "{\"coins\":", nullptr));
  // Loading happens on first access, so the capture has to be in place before GetInt.
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("coins", 9), 9);
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_TRUE(log.Contains("preferences.json"));
  Preferences::SetInt("coins", 1);
  Preferences::Reset();
  EXPECT_EQ(Preferences::GetInt("coins", 9), 1);
}

}  // namespace
}  // namespace platform
