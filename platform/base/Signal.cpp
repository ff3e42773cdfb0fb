/*
 * Logs one error per raise that dropped dead owners' handlers, however many there were.
 */
#include "platform/base/Signal.h"

#include "platform/base/Log.h"

namespace platform::signal_detail {

void ReportDeadOwner(std::string_view name) {
  Log::Errorf("[Events] {}: dropped handlers of a destroyed object that never unsubscribed", name);
}

}  // namespace platform::signal_detail
