/*
 * Logs a line and returns; AtCinematicEnd() later continues the chain.
 */
#include "framework/app/LevelIntroHandler.h"

#include "platform/base/Log.h"

namespace framework::app {

void LevelIntroHandler::Execute() { platform::Log::Info("Level intro"); }

}  // namespace framework::app
