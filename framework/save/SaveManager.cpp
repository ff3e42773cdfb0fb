#include "framework/save/SaveManager.h"

#include <system_error>

#include "framework/save/SaveWriter.h"
#include "platform/base/Log.h"

namespace framework::save {

void SaveManagerBase::DeleteSaveFile(const std::filesystem::path& filePath) {
  SaveWriter::Flush(filePath);  // a queued write must not bring the file back
  std::error_code ec;
  if (!std::filesystem::is_regular_file(filePath, ec)) return;
  if (!std::filesystem::remove(filePath, ec) || ec)
    platform::Log::Error("[Save] Error deleting the file at " + filePath.string());
}

}  // namespace framework::save
