#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/base/Log.h"
#include "platform/base/MirroredStorage.h"
#include "platform/base/PosixStorage.h"

namespace platform {
namespace {

std::function<void(const std::string&)>& ReadyCallback() {
  static std::function<void(const std::string&)> callback;
  return callback;
}

int& Commits() {
  static int commits = 0;
  return commits;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void gunner_storage_loaded(const char* error) {
  auto callback = std::move(ReadyCallback());
  ReadyCallback() = nullptr;
  if (error && *error) Log::Error(std::string("Storage: the stored data folder cannot be loaded (") + error + ")");
  if (callback) callback(error ? error : "");
}

EMSCRIPTEN_KEEPALIVE void gunner_storage_committed(const char* error) {
  ++Commits();
  if (error && *error) Log::Error(std::string("Storage: the data folder cannot be stored (") + error + ")");
}

}  // extern "C"

EM_JS(void, gunner_storage_mount, (const char* folder), {
  const path = UTF8ToString(folder);
  try { FS.mkdirTree(path); } catch (e) {}
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(err) {
    const text = err ? String(err) : "";
    const size = lengthBytesUTF8(text) + 1, buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    _gunner_storage_loaded(buffer);
    _free(buffer);
  });
});

// One copy at a time; a request during a copy starts another once it is done.
EM_JS(void, gunner_storage_sync, (), {
  const state = Module.gunnerStorage || (Module.gunnerStorage = {busy: false, again: false});
  if (state.busy) { state.again = true; return; }
  state.busy = true;
  const run = function() {
    FS.syncfs(false, function(err) {
      const text = err ? String(err) : "";
      const size = lengthBytesUTF8(text) + 1, buffer = _malloc(size);
      stringToUTF8(text, buffer, size);
      _gunner_storage_committed(buffer);
      _free(buffer);
      if (state.again) { state.again = false; run(); } else { state.busy = false; }
    });
  };
  run();
});

void WebStorage::Mount(const std::string& folder, std::function<void(const std::string&)> ready) {
  static PosixStorage files;  // Emscripten's file system takes the POSIX calls
  static MirroredStorage storage(files, [] { gunner_storage_sync(); });
  Storage::Install(&storage);
  ReadyCallback() = std::move(ready);
  gunner_storage_mount(folder.c_str());
}

int WebStorage::CommitCount() { return Commits(); }

}  // namespace platform
