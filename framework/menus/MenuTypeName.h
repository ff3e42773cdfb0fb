#pragma once
// The simple name of a C++ class: the demangled full name split at every "::" (and ".") with the
// last piece taken, template arguments dropped. `game::presentation::Menus::MenuStart` is
// "MenuStart". It is a menu's ID and the key of its template.

#include <string>
#include <typeinfo>

namespace framework::menus {

std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string SimpleTypeName() {
  return SimpleTypeName(typeid(T));
}

}  // namespace framework::menus
