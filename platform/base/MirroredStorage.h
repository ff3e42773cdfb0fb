#pragma once

// A storage whose files are kept in a fast store (`files`: a browser's in-memory file system) and
// copied to a persistent one by `commit` (the browser's IndexedDB). Every change made through it
// (a replacement, an append, a rename, a removal, a folder made) marks it changed; Commit() then
// copies, once for all the changes since the last copy (a change is marked once it is made, so a
// copy never misses one made on another thread before it). The frame loop commits at every frame's
// idle time (StorageIdle), so a save or an analytics event lasts a frame after it is written.

#include <atomic>
#include <functional>

#include "platform/base/Storage.h"

namespace platform {

class MirroredStorage final : public Storage {
public:
  MirroredStorage(Storage& files, std::function<void()> commit) : _files(files), _commit(std::move(commit)) {}

  bool Read(const std::filesystem::path& path, std::string& content, std::string* error,
            std::size_t maxBytes = kMaxReadFileBytes, ReadFailure* failure = nullptr) override {
    return _files.Read(path, content, error, maxBytes, failure);
  }
  bool WriteAtomic(const std::filesystem::path& path, std::string_view content, std::string* error) override {
    auto done = _files.WriteAtomic(path, content, error);
    _changed = true;
    return done;
  }
  void RemoveStaleTemporaries(const std::filesystem::path& path) override {
    _files.RemoveStaleTemporaries(path);
    _changed = true;
  }
  AppendResult Append(const std::filesystem::path& path, std::string_view line, std::string* error) override {
    auto done = _files.Append(path, line, error);
    _changed = true;
    return done;
  }
  bool IsFile(const std::filesystem::path& path) override { return _files.IsFile(path); }
  bool IsFolder(const std::filesystem::path& path) override { return _files.IsFolder(path); }
  bool Exists(const std::filesystem::path& path) override { return _files.Exists(path); }
  bool MakeFolders(const std::filesystem::path& folder, std::string* error) override {
    if (_files.IsFolder(folder)) return true;
    auto done = _files.MakeFolders(folder, error);
    _changed = true;
    return done;
  }
  std::vector<std::string> List(const std::filesystem::path& folder) override { return _files.List(folder); }
  bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) override {
    auto done = _files.Rename(from, to, error);
    _changed = true;
    return done;
  }
  bool Remove(const std::filesystem::path& path) override {
    auto done = _files.Remove(path);
    _changed = true;
    return done;
  }
  std::filesystem::path Resolve(const std::filesystem::path& path, std::error_code& ec) override {
    return _files.Resolve(path, ec);
  }
  std::unique_ptr<StorageLock> Lock(const std::filesystem::path& path, std::string* holder,
                                    std::string* problem) override {
    auto done = _files.Lock(path, holder, problem);
    _changed = true;  // the lock file holds this run's id
    return done;
  }

  void Commit(bool force = false) override {
    if (!_changed.exchange(false) && !force) return;
    if (_commit) _commit();
  }
  bool Changed() const { return _changed; }

private:
  Storage& _files;
  std::function<void()> _commit;
  std::atomic<bool> _changed{false};  // a writer thread may change files too
};

}  // namespace platform
