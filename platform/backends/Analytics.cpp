/*
 * Maps a progression status to its lowercase word; a value outside the enum falls through to
 * "unknown".
 */
#include "platform/backends/Analytics.h"

namespace platform {

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "unknown";
}

}  // namespace platform
