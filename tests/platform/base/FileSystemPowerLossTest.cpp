// The crash-safe writer under a power loss at every moment of a write. A model file layer keeps,
// beside what programs see, what the disk holds: file data reaches it on fsync of the file,
// names (create, rename, unlink) on fsync of their directory, and a truncation at once, as a
// journaling file system orders them. After the loss only the disk's state is left.
#include "platform/base/FileLayer.h"
#include "platform/base/FileSystem.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
namespace {

class PowerLossModel : public FileLayer {
public:
  struct Inode {
    std::string seen;     // what reads return
    std::string durable;  // what survives a power loss
  };
  using Names = std::map<std::string, std::shared_ptr<Inode>>;

  // Starts from `disk`, as after a reboot. The power goes at call number `lossAt` (0-based):
  // that call and every later one fail with EIO.
  explicit PowerLossModel(const Names& disk, int lossAt = -1) : _lossAt(lossAt) {
    for (const auto& [name, inode] : disk) {
      auto copy = std::make_shared<Inode>(Inode{inode->durable, inode->durable});
      _seen[name] = copy;
      _durable[name] = copy;
    }
  }

  // The disk after the loss: every name the directory made durable, with its durable data.
  Names Disk() const {
    Names disk;
    for (const auto& [name, inode] : _durable) disk[name] = std::make_shared<Inode>(Inode{inode->durable, inode->durable});
    return disk;
  }
  int Calls() const { return _calls; }

  int Open(const char* path, int flags, mode_t) override {
    if (Lost()) return -1;
    if (flags & O_DIRECTORY) return Descriptor({}, true);
    auto it = _seen.find(path);
    if (it != _seen.end() && (flags & O_CREAT) && (flags & O_EXCL)) return Fail(EEXIST);
    if (it == _seen.end()) {
      if (!(flags & O_CREAT)) return Fail(ENOENT);
      it = _seen.emplace(path, std::make_shared<Inode>()).first;
    } else if (flags & O_TRUNC) {
      it->second->seen.clear();
      it->second->durable.clear();
    }
    return Descriptor(it->second, false);
  }
  ssize_t Read(int fd, void* data, std::size_t size) override {
    if (Lost()) return -1;
    OpenFile& open = _open.at(fd);
    const std::size_t n = std::min(size, open.inode->seen.size() - std::min(open.inode->seen.size(), open.offset));
    std::memcpy(data, open.inode->seen.data() + open.offset, n);
    open.offset += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (Lost()) return -1;
    // A short write now and then, as the system may do.
    const std::size_t n = size > 7 ? size / 2 : size;
    _open.at(fd).inode->seen.append(static_cast<const char*>(data), n);
    return static_cast<ssize_t>(n);
  }
  int Fstat(int fd, struct stat* info) override {
    if (Lost()) return -1;
    *info = {};
    info->st_mode = _open.at(fd).directory ? S_IFDIR : S_IFREG;
    if (!_open.at(fd).directory) {
      info->st_size = static_cast<off_t>(_open.at(fd).inode->seen.size());
      info->st_ino = static_cast<ino_t>(reinterpret_cast<std::uintptr_t>(_open.at(fd).inode.get()));
    }
    return 0;
  }
  int Stat(const char* path, struct stat* info) override {
    if (Lost()) return -1;
    auto it = _seen.find(path);
    if (it == _seen.end()) return Fail(ENOENT);
    *info = {};
    info->st_mode = S_IFREG;
    info->st_size = static_cast<off_t>(it->second->seen.size());
    info->st_ino = static_cast<ino_t>(reinterpret_cast<std::uintptr_t>(it->second.get()));
    return 0;
  }
  int Flock(int, int) override { return Lost() ? -1 : 0; }
  int Fsync(int fd) override {
    if (Lost()) return -1;
    OpenFile& open = _open.at(fd);
    if (open.directory) _durable = _seen;
    else open.inode->durable = open.inode->seen;
    return 0;
  }
  int Close(int fd) override {
    if (Lost()) return -1;
    _open.erase(fd);
    return 0;
  }
  int Rename(const char* from, const char* to) override {
    if (Lost()) return -1;
    auto it = _seen.find(from);
    if (it == _seen.end()) return Fail(ENOENT);
    _seen[to] = it->second;
    _seen.erase(from);
    return 0;
  }
  int Unlink(const char* path) override {
    if (Lost()) return -1;
    return _seen.erase(path) ? 0 : Fail(ENOENT);
  }

private:
  struct OpenFile {
    std::shared_ptr<Inode> inode;
    bool directory = false;
    std::size_t offset = 0;
  };
  bool Lost() {
    if (_lossAt >= 0 && _calls >= _lossAt) {
      errno = EIO;
      return true;
    }
    ++_calls;
    return false;
  }
  static int Fail(int error) {
    errno = error;
    return -1;
  }
  int Descriptor(std::shared_ptr<Inode> inode, bool directory) {
    _open[_nextFd] = OpenFile{std::move(inode), directory, 0};
    return _nextFd++;
  }

  Names _seen, _durable;
  std::map<int, OpenFile> _open;
  int _nextFd = 100;
  int _lossAt;
  int _calls = 0;
};

class FileSystemPowerLossTest : public ::testing::Test {
protected:
  void TearDown() override { FileLayer::Install(nullptr); }

  // What the disk holds at `path` after a power loss at call `lossAt` of `write`, starting from
  // a disk with `before` (nothing for nullopt).
  template <class WriteFn>
  std::optional<std::string> AfterLossAt(int lossAt, const std::optional<std::string>& before, WriteFn write) {
    PowerLossModel::Names disk;
    if (before) disk[Path()] = std::make_shared<PowerLossModel::Inode>(PowerLossModel::Inode{*before, *before});
    PowerLossModel model(disk, lossAt);
    FileLayer::Install(&model);
    write();
    FileLayer::Install(nullptr);
    _lastCalls = model.Calls();
    // Read back through a model started from the disk alone, as the next run would.
    PowerLossModel rebooted(model.Disk());
    FileLayer::Install(&rebooted);
    std::string content;
    const bool read = ReadFile(Path(), content, nullptr);
    FileLayer::Install(nullptr);
    if (!read) return std::nullopt;
    return content;
  }
  std::string Path() const { return (_temp.Path() / "record.save").string(); }

  testing::TempDirectory _temp;
  int _lastCalls = 0;
};

TEST_F(FileSystemPowerLossTest, AtEveryMomentTheDiskHoldsTheOldOrTheNewFile) {
  const std::string before = R"({"Money":10,"SessionCount":1})";
  const std::string after = R"({"Money":25,"SessionCount":2,"LevelToLoad":3})";
  auto write = [&] { WriteFileAtomic(Path(), after, nullptr); };

  // With no loss, the count of calls a whole write makes; then a loss at each of them.
  ASSERT_EQ(AfterLossAt(-1, before, write), after);
  const int calls = _lastCalls;
  ASSERT_GT(calls, 5);
  bool sawOld = false, sawNew = false;
  for (int lossAt = 0; lossAt <= calls; ++lossAt) {
    SCOPED_TRACE(lossAt);
    const auto onDisk = AfterLossAt(lossAt, before, write);
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(*onDisk == before || *onDisk == after) << *onDisk;
    sawOld |= *onDisk == before;
    sawNew |= *onDisk == after;
  }
  EXPECT_TRUE(sawOld && sawNew);

  // A first write: nothing or the whole new file, never an empty or partial one.
  for (int lossAt = 0; lossAt <= calls; ++lossAt) {
    SCOPED_TRACE(lossAt);
    const auto onDisk = AfterLossAt(lossAt, std::nullopt, write);
    EXPECT_TRUE(!onDisk || *onDisk == after) << *onDisk;
  }
}

TEST_F(FileSystemPowerLossTest, TheModelCatchesAWriterThatSkipsTheSteps) {
  const std::string before = "old content", after = "new content";
  // Writing in place, without a temporary file or a sync: a loss leaves an empty file.
  auto inPlace = [&] {
    FileLayer& layer = FileLayer::Current();
    const int fd = layer.Open(Path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    for (std::size_t done = 0; done < after.size();) {
      const ssize_t n = layer.Write(fd, after.data() + done, after.size() - done);
      if (n < 0) return;
      done += static_cast<std::size_t>(n);
    }
    layer.Close(fd);
  };
  bool torn = false;
  for (int lossAt = 0; lossAt < 6; ++lossAt) {
    const auto onDisk = AfterLossAt(lossAt, before, inPlace);
    torn |= !onDisk || (*onDisk != before && *onDisk != after);
  }
  EXPECT_TRUE(torn);
}

}  // namespace
}  // namespace platform
