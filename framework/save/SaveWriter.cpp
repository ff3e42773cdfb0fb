#include "framework/save/SaveWriter.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/base/DeferredWrites.h"
#include "platform/base/Log.h"
#include "platform/base/Storage.h"

namespace framework::save {
namespace {

// Never destroyed: the background is turned off before the process ends.
std::unique_ptr<platform::DeferredWrites>& Deferred() {
  static auto* writes = new std::unique_ptr<platform::DeferredWrites>;
  return *writes;
}

void LogFailure(const std::string& path, const std::string& reason) {
  platform::Log::Error("[Save] Error, fail to save file at " + path + ": " + reason);
}

// Logs the failures of the background writes seen so far.
void LogFailures() {
  if (!Deferred()) return;
  for (const platform::WriteFailure& f : Deferred()->TakeFailures()) LogFailure(f.path, f.reason);
}

}  // namespace

bool SaveWriter::Write(const std::filesystem::path& filePath, std::string text) {
  const std::string path = filePath.string();
  if (!Deferred()) {
    std::string reason;
    if (platform::WriteReplacing(path, text, &reason)) return true;
    LogFailure(path, reason);
    return false;
  }
  // What can fail at once is told at once: a folder that cannot be made.
  const std::filesystem::path folder = filePath.has_parent_path() ? filePath.parent_path() : ".";
  if (!platform::Storage::Current().MakeFolders(folder, nullptr)) {
    LogFailure(path, "cannot create directory '" + folder.string() + "'");
    return false;
  }
  LogFailures();
  return Deferred()->Queue(path, std::move(text));
}

void SaveWriter::Flush(const std::filesystem::path& filePath) {
  if (!Deferred()) return;
  Deferred()->Flush(filePath.string());
  LogFailures();
}

void SaveWriter::FlushAll() {
  if (!Deferred()) return;
  Deferred()->FlushAll();
  LogFailures();
}

void SaveWriter::SetBackground(bool on) {
  if (on == Background()) return;
  if (on) return SetBackground(platform::DeferredWrites::Make());
  SetBackground(nullptr);
}

void SaveWriter::SetBackground(std::unique_ptr<platform::DeferredWrites> writes) {
  if (Deferred()) {
    Deferred()->FlushAll();
    LogFailures();  // a failure not told to a save yet is logged; the foreground tells its own
    Deferred().reset();
  }
  Deferred() = std::move(writes);
}

bool SaveWriter::Background() { return Deferred() != nullptr; }

}  // namespace framework::save
