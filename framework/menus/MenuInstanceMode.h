#pragma once
// A menu's lifetime rule (reached as MenuManager::EMenuInstanceMode).

#include <cstdint>

namespace framework::menus {

enum class EMenuInstanceMode : int32_t {
  // A child of the manager in the scene from the start; registered at start; never destroyed by the manager.
  Persistent = 0,
  // Created from its template on demand; destroyed as soon as it has finished hiding.
  Transient = 1,
  // Created from its template on demand; destroyed by HideThenUnload<T>() or UnloadAllManagedMenus().
  Managed = 2,
};

}  // namespace framework::menus
