/*
 * Reduces a type's runtime name to its bare class name by demangling it and cutting both ends.
 */
#include "framework/menus/MenuTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace framework::menus {

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, hence the free deleter; if it fails, the raw type name is
  // used below.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
  // Template arguments go first, so a "::" inside them is never the last one: `a::Box<b::C>`
  // becomes `a::Box`, then `Box`.
  if (const size_t angle = name.find('<'); angle != std::string::npos) name.resize(angle);
  const size_t colon = name.rfind("::");
  if (colon != std::string::npos) name.erase(0, colon + 2);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(0, dot + 1);
  return name;
}

}  // namespace framework::menus
