/*
 * Registers the symbol list during static initialisation so that the bootstrap can load its asset,
 * and answers exact, case-sensitive lookups by a linear search.
 */
#include "framework/app/ScriptingSymbolManaged.h"

#include <algorithm>

#include "framework/app/SingletonBootstrap.h"

namespace framework::app {

namespace {
const bool s_registered = SingletonBootstrap::RegisterSettingsAsset<ScriptingSymbolManaged>();
}  // namespace

bool ScriptingSymbolManaged::Registered() { return s_registered; }

bool ScriptingSymbolManaged::IsDefined(const std::string& symbol) const {
  return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

}  // namespace framework::app
