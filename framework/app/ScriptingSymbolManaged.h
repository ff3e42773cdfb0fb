#pragma once
// The build's compile-time symbols as the build pipeline manages them (settings-asset singleton
// "ScriptingSymbolManaged"): the names defined for every build. The running game reads none.

#include <string>
#include <vector>

#include "framework/app/SingletonSettingsAsset.h"

namespace framework::app {

class ScriptingSymbolManaged : public SingletonSettingsAsset<ScriptingSymbolManaged> {
public:
  static constexpr SingletonSettingsAssetAttribute AssetAttribute{"ScriptingSymbolManaged"};

  std::vector<std::string> symbols;

  bool IsDefined(const std::string& symbol) const;

  template <class V>
  void VisitFields(V& v) {
    v("symbols", symbols);
  }

  // Makes sure the type's registration is linked in.
  static bool Registered();
};

}  // namespace framework::app
