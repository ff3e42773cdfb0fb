/*
 * Exercises file writing, reading and clean-up, and the choice and locking of the data folder,
 * against real directories, locks and child processes. The file tests compare the sorted listing
 * from FileNames with the exact names that should remain, so a leftover temporary fails them.
 * Where a second process is needed the test forks one, which reports through its exit status, and
 * the parent reaps it before judging. DataDirectory holds process-wide state, so its tests call
 * Reset to drop the override they set.
 */
#include "platform/base/DataDirectory.h"
#include "platform/base/FileSystem.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Sorting is needed because directory_iterator gives entries in no specified order, and the tests
// compare whole lists.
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

TEST(FileSystemTest, TheCleanUpRemovesOnlyTemporariesNoLiveWriterHolds) {
  testing::TempDirectory temp;
  const auto path = temp.Path() / "PlayerSave.save";
  // other.tmp-1-0 has the same suffix but belongs to another target, so it must survive both
  // clean-ups of PlayerSave.save.
  for (const char* name : {"PlayerSave.save.tmp-1-0", "PlayerSave.save.tmp-2-5", "PlayerSave.save.tmp-9-1", "other.tmp-1-0"})
    std::ofstream(temp.Path() / name) << "partial";
  // Another run is writing this one: it holds the lock (a separate open file, as another process).
  const int held = ::open((temp.Path() / "PlayerSave.save.tmp-2-5").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // An flock lock belongs to the open file description, not to the process, so it also conflicts
  // with an attempt made through another open in this same process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  RemoveStaleTemporaries(path);
  EXPECT_EQ(FileNames(temp.Path()), (std::vector<std::string>{"PlayerSave.save.tmp-2-5", "other.tmp-1-0"}));
  ::close(held);
  // Closing the only descriptor dropped the lock, so the same file now counts as stale.
  RemoveStaleTemporaries(path);
  EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"other.tmp-1-0"});
}

TEST(FileSystemTest, ConcurrentWritersOfOneFileNeverLoseTheirTemporaries) {
  testing::TempDirectory temp;
  const auto path = temp.Path() / "PlayerSave.save";
  int failures = 0;
  std::vector<pid_t> children;
  for (int child = 0; child < 4; ++child) {
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      int failed = 0;
      for (int i = 0; i < 300; ++i) {
        // Each child cleans up while its siblings write, so a live temporary taken for a stale one
        // would make a sibling's write fail and be counted.
        RemoveStaleTemporaries(path);
        failed += !WriteFileAtomic(path, "{\"writer\":" + std::to_string(child) + "}", nullptr);
      }
      // _exit skips destructors and exit handlers, so the child neither destroys its copy of temp
      // nor runs on as a second test runner.
      _exit(failed == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"PlayerSave.save"});
}

TEST(DataDirectoryTest, OneRunHoldsTheFolderAndASecondIsToldWho) {
  testing::TempDirectory temp;
  DataDirectory::Set(temp.Path());
  ASSERT_TRUE(DataDirectory::TryLock());
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // A separate process: the folder is held by the parent.
    DataDirectory::Unlock();  // the inherited descriptor, not the parent's lock: flock is shared
    std::string holder;
    const bool locked = DataDirectory::TryLock(&holder);
    // The parent is blocked in waitpid, so getppid still gives the holder's id; for parent 4321
    // the text must be "process 4321".
    _exit(!locked && holder == "process " + std::to_string(getppid()) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  DataDirectory::Unlock();
  DataDirectory::Reset();
}

TEST(FileSystemTest, FailuresAreReportedNotThrown) {
  testing::TempDirectory temp;
  std::string error;
  std::filesystem::create_directories(temp.Path() / "occupied");
  // A file cannot replace an existing directory; the listing below shows that the failed write
  // left no temporary behind.
  EXPECT_FALSE(WriteFileAtomic(temp.Path() / "occupied", "data", &error));
  EXPECT_NE(error.find("occupied"), std::string::npos) << error;
  EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"occupied"});

  std::string content = "unchanged";
  EXPECT_FALSE(ReadFile(temp.Path() / "missing.txt", content, &error));
  EXPECT_EQ(content, "unchanged");
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

// Sets an environment variable for one scope, or removes it when value is null, and puts the
// earlier state back on destruction.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // The old value is copied before setenv or unsetenv runs, since either may invalidate the
    // pointer from getenv.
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
  // An empty optional means the variable was not set, which differs from being set to an empty
  // string.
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
    // A relative XDG_DATA_HOME is skipped in favour of HOME. No Reset comes between the two
    // blocks, so Get must look at the environment again.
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
