/*
 * Serves files under the root from in-memory maps and hands reads of other paths to the disk,
 * while writes outside the root are refused. Paths become normalized string keys, shared by the
 * tables of files, folders, failures, locks and write counts, and one mutex guards those tables. A
 * test installs the storage for a scope, lets the code under test run, then looks at texts and
 * write counts through the test-side methods. The storage must outlive both that scope and the
 * locks it has handed out.
 */
#pragma once
// A storage that keeps the files under one folder (`root`) in memory, as a browser keeps them in
// its own storage, and reads every other path (the designer data) from the disk without writing
// there. Whatever reaches the disk under `root` went past the storage. A path can be made to
// fail its writes (a store that refuses a replacement). Safe to use from the save writer's thread.

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/base/PosixStorage.h"

namespace testkit {

class MemoryStorage : public platform::Storage {
public:
  explicit MemoryStorage(std::filesystem::path root) : _root(root.lexically_normal()) { _folders.insert(Key(_root)); }

  bool Read(const std::filesystem::path& path, std::string& content, std::string* error, std::size_t maxBytes,
            platform::ReadFailure* failure) override {
    if (!Inside(path)) return _disk.Read(path, content, error, maxBytes, failure);
    std::lock_guard lock(_mutex);
    auto set = [&](platform::ReadFailure kind, const char* why) {
      if (failure) *failure = kind;
      if (error && kind != platform::ReadFailure::kNone) *error = "'" + path.string() + "' " + why;
      return kind == platform::ReadFailure::kNone;
    };
    const auto it = _files.find(Key(path));
    // A known folder is reported as not regular and an unknown path as missing, so callers can
    // tell the two apart.
    if (it == _files.end()) return set(_folders.count(Key(path)) ? platform::ReadFailure::kNotRegular : platform::ReadFailure::kMissing, "cannot be read");
    if (it->second.size() > maxBytes) return set(platform::ReadFailure::kTooLarge, "is too large");
    content = it->second;
    return set(platform::ReadFailure::kNone, "");
  }

  bool WriteAtomic(const std::filesystem::path& path, std::string_view content, std::string* error) override {
    if (!Inside(path)) return Refuse(path, error);
    std::lock_guard lock(_mutex);
    // Counted before the checks below, so WritesOf includes attempts that are refused. Append,
    // Rename, Put and Lock do not count.
    ++_writes[Key(path)];
    if (_failing.count(Key(path)) || _folders.count(Key(path))) {
      if (error) *error = "cannot replace '" + path.string() + "'";
      return false;
    }
    AddFolders(path.parent_path());
    _files[Key(path)] = std::string(content);
    return true;
  }

  // Nothing to clean up: WriteAtomic replaces the map entry under the mutex and leaves no
  // temporary file behind.
  void RemoveStaleTemporaries(const std::filesystem::path&) override {}

  platform::AppendResult Append(const std::filesystem::path& path, std::string_view line, std::string* error) override {
    if (!Inside(path)) {
      Refuse(path, error);
      return platform::AppendResult::kFailed;
    }
    std::lock_guard lock(_mutex);
    std::string& text = _files[Key(path)];
    // Closes an unfinished last line, so appending "b" to "a" gives "a\nb". The new line is stored
    // as given, and a missing newline at its end is added by the next append.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += line;
    return platform::AppendResult::kAppended;
  }

  bool IsFile(const std::filesystem::path& path) override {
    if (!Inside(path)) return _disk.IsFile(path);
    std::lock_guard lock(_mutex);
    return _files.count(Key(path)) > 0;
  }
  bool IsFolder(const std::filesystem::path& path) override {
    if (!Inside(path)) return _disk.IsFolder(path);
    std::lock_guard lock(_mutex);
    return _folders.count(Key(path)) > 0;
  }
  bool Exists(const std::filesystem::path& path) override {
    if (!Inside(path)) return _disk.Exists(path);
    std::lock_guard lock(_mutex);
    return _files.count(Key(path)) > 0 || _folders.count(Key(path)) > 0;
  }
  bool MakeFolders(const std::filesystem::path& folder, std::string* error) override {
    // Outside the root a folder that is already on the disk counts as success, and one that is not
    // is refused rather than created.
    if (!Inside(folder)) return _disk.IsFolder(folder) || Refuse(folder, error);
    std::lock_guard lock(_mutex);
    if (_files.count(Key(folder))) {
      if (error) *error = "cannot create directory '" + folder.string() + "'";
      return false;
    }
    AddFolders(folder);
    return true;
  }
  std::vector<std::string> List(const std::filesystem::path& folder) override {
    if (!Inside(folder)) return _disk.List(folder);
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    // The slash keeps siblings apart: for "/r/a" the key "/r/a/x" is listed as "x", while "/r/ab"
    // does not match and "/r/a/b/x" is skipped for its further slash. Subfolders are not listed,
    // since the loop reads only files.
    const std::string prefix = Key(folder) + "/";
    for (const auto& [key, text] : _files)
      if (key.compare(0, prefix.size(), prefix) == 0 && key.find('/', prefix.size()) == std::string::npos)
        names.push_back(key.substr(prefix.size()));
    return names;
  }
  bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) override {
    if (!Inside(from) || !Inside(to)) return Refuse(to, error);
    std::lock_guard lock(_mutex);
    const auto it = _files.find(Key(from));
    if (it == _files.end()) return Refuse(from, error);
    // The text is taken out and the old entry erased before the new one is written, so renaming a
    // file to itself keeps it. An existing target is replaced.
    std::string text = std::move(it->second);
    _files.erase(it);
    _files[Key(to)] = std::move(text);
    return true;
  }
  bool Remove(const std::filesystem::path& path) override {
    if (!Inside(path)) return false;
    std::lock_guard lock(_mutex);
    return _files.erase(Key(path)) > 0;
  }
  std::filesystem::path Resolve(const std::filesystem::path& path, std::error_code& ec) override {
    ec.clear();
    if (!Inside(path)) return _disk.Resolve(path, ec);
    return std::filesystem::absolute(path, ec).lexically_normal();
  }
  std::unique_ptr<platform::StorageLock> Lock(const std::filesystem::path& path, std::string* holder,
                                              std::string*) override {
    std::lock_guard lock(_mutex);
    if (_locked.count(Key(path))) {
      if (holder) *holder = "another run";
      return nullptr;
    }
    _locked.insert(Key(path));
    // The lock also shows up as a file. Held removes only the key from the locked set, so this
    // file stays after the release and does not block the next lock.
    _files[Key(path)] = "1\n";
    return std::make_unique<Held>(*this, Key(path));
  }

  // Test side.
  void FailWritesOf(const std::filesystem::path& path) {
    std::lock_guard lock(_mutex);
    // Only WriteAtomic consults this set. A failed write leaves the earlier text in place, and
    // there is no call to lift the failure.
    _failing.insert(Key(path));
  }
  void Put(const std::filesystem::path& path, std::string text) {
    std::lock_guard lock(_mutex);
    AddFolders(path.parent_path());
    _files[Key(path)] = std::move(text);
  }
  // The file's text, or empty when there is none.
  std::string Text(const std::filesystem::path& path) const {
    std::lock_guard lock(_mutex);
    const auto it = _files.find(Key(path));
    return it == _files.end() ? std::string() : it->second;
  }
  int WritesOf(const std::filesystem::path& path) const {
    std::lock_guard lock(_mutex);
    const auto it = _writes.find(Key(path));
    return it == _writes.end() ? 0 : it->second;
  }
  // The names of the files directly in `folder`, sorted.
  std::vector<std::string> Names(const std::filesystem::path& folder) {
    // List takes the mutex itself, and the mutex is not recursive, so locking here as well would
    // deadlock.
    std::vector<std::string> names = List(folder);
    std::sort(names.begin(), names.end());
    return names;
  }

private:
  class Held final : public platform::StorageLock {
  public:
    Held(MemoryStorage& storage, std::string key) : _storage(storage), _key(std::move(key)) {}
    ~Held() override {
      std::lock_guard lock(_storage._mutex);
      _storage._locked.erase(_key);
    }

  private:
    MemoryStorage& _storage;
    std::string _key;
  };

  static std::string Key(const std::filesystem::path& path) {
    // Gives one spelling per path: "/r/a/../b/" becomes "/r/b". The lone "/" is kept, and relative
    // paths are not made absolute.
    std::string key = path.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
  }
  bool Inside(const std::filesystem::path& path) const {
    const std::string key = Key(path), root = Key(_root);
    // Comparing the prefix alone would let "/rx" pass for the root "/r", so the character after
    // the prefix must be a slash.
    return key == root || (key.size() > root.size() && key.compare(0, root.size(), root) == 0 && key[root.size()] == '/');
  }
  bool Refuse(const std::filesystem::path& path, std::string* error) {
    if (error) *error = "'" + path.string() + "' lies outside the memory storage";
    return false;
  }
  // Call with the mutex held.
  void AddFolders(std::filesystem::path folder) {
    // Climbs from the folder to the root: with root "/r", "/r/a/b" adds "/r/a/b", "/r/a" and "/r",
    // then stops at "/", which is outside. The relative-path check ends the climb when the root is
    // "/" itself, whose parent is again "/".
    for (; Inside(folder) && folder.has_relative_path(); folder = folder.parent_path()) _folders.insert(Key(folder));
  }

  std::filesystem::path _root;
  platform::PosixStorage _disk;
  mutable std::mutex _mutex;
  std::map<std::string, std::string> _files;
  std::set<std::string> _folders;
  std::set<std::string> _failing;
  std::set<std::string> _locked;
  std::map<std::string, int> _writes;
};

}  // namespace testkit

namespace testkit {

// Installs a storage for a scope; the device's disk comes back at its end.
class InstalledStorage {
public:
  explicit InstalledStorage(platform::Storage& storage) { platform::Storage::Install(&storage); }
  // Scopes do not stack: the end of an inner one installs null, not the storage of the outer one.
  ~InstalledStorage() { platform::Storage::Install(nullptr); }
  InstalledStorage(const InstalledStorage&) = delete;
  InstalledStorage& operator=(const InstalledStorage&) = delete;
};

}  // namespace testkit
