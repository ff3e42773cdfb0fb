#include "platform/base/DataDirectory.h"
#include "platform/base/FileSystem.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> FileNames(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileSystemTest, AtomicWriteReplacesContentAndLeavesNoTempFiles) {
  testing::TempDirectory temp;
  const auto path = temp.Path() / "a" / "b" / "save.json";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(path, "first", &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(path, "second, longer", &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(path, "", &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(path, "x", &error)) << error;

  std::string content;
  ASSERT_TRUE(ReadFile(path, content, &error)) << error;
  EXPECT_EQ(content, "x");
  EXPECT_EQ(FileNames(path.parent_path()), std::vector<std::string>{"save.json"});
}

TEST(FileSystemTest, FailuresAreReportedNotThrown) {
  testing::TempDirectory temp;
  std::string error;
  std::filesystem::create_directories(temp.Path() / "occupied");
  EXPECT_FALSE(WriteFileAtomic(temp.Path() / "occupied", "data", &error));
  EXPECT_NE(error.find("occupied"), std::string::npos) << error;
  EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"occupied"});

  std::string content = "unchanged";
  EXPECT_FALSE(ReadFile(temp.Path() / "missing.txt", content, &error));
  EXPECT_EQ(content, "unchanged");
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (_old) {
      ::setenv(_name, _old->c_str(), 1);
    } else {
      ::unsetenv(_name);
    }
  }

private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(DataDirectoryTest, DefaultFollowsXdgThenHomeAndOverrideWins) {
  testing::TempDirectory temp;
  DataDirectory::Reset();
  {
    ScopedEnv xdg("XDG_DATA_HOME", (temp.Path() / "xdg").c_str());
    ScopedEnv home("HOME", (temp.Path() / "home").c_str());
    EXPECT_EQ(DataDirectory::Get(), temp.Path() / "xdg" / "gunner");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "xdg" / "gunner"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", (temp.Path() / "home").c_str());
    EXPECT_EQ(DataDirectory::Get(), temp.Path() / "home" / ".local" / "share" / "gunner");
  }
  DataDirectory::Set(temp.Path() / "override");
  EXPECT_EQ(DataDirectory::Get(), temp.Path() / "override");
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "override"));
  DataDirectory::Reset();
  EXPECT_NE(DataDirectory::Get(), temp.Path() / "override");
}

}  // namespace
}  // namespace platform
