#include "framework/save/SaveManager.h"

#include "framework/save/SaveWriter.h"
#include "platform/base/Log.h"
#include "platform/base/Storage.h"

namespace framework::save {

void SaveManagerBase::DeleteSaveFile(const std::filesystem::path& filePath) {
  SaveWriter::Flush(filePath);  // a queued write must not bring the file back
  platform::Storage& storage = platform::Storage::Current();
  if (!storage.IsFile(filePath)) return;
  if (!storage.Remove(filePath))
    platform::Log::Error("[Save] Error deleting the file at " + filePath.string());
}

}  // namespace framework::save
