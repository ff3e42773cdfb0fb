#pragma once
// dynamic_cast<T*> for the component lookups that run every frame (GetComponent, layout walks),
// with its answer remembered per dynamic type. Most lookups ask objects that hold no T, and a
// failing dynamic_cast walks the class hierarchy comparing type names; the answer, and where the
// T sits inside the object, depend on the dynamic type only, so a small per-thread cache keyed by
// the type's identity gives the same result without the walk.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform {

// A value that depends only on an object's dynamic type, computed by `compute(object)` the first
// time a type is seen and remembered per thread, one memo per `Tag`. Open addressing with linear
// probing: every dynamic type keeps its own slot (a program has a few hundred component types at
// most), so no two types evict each other; when every slot is taken the value is computed anew.
template <class Tag, class Value, class C, class Compute>
Value TypeMemo(C* object, Compute&& compute) {
  struct Slot {
    const std::type_info* type = nullptr;
    Value value{};
  };
  static constexpr size_t kSlots = 512;
  static thread_local std::array<Slot, kSlots> cache{};
  const std::type_info* type = &typeid(*object);
  const auto key = reinterpret_cast<std::uintptr_t>(type);
  size_t index = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 55);  // the top 9 bits
  for (size_t probe = 0; probe < kSlots; ++probe, index = (index + 1) & (kSlots - 1)) {
    Slot& slot = cache[index];
    if (slot.type == type) return slot.value;
    if (slot.type) continue;
    slot.value = compute(object);
    slot.type = type;
    return slot.value;
  }
  return compute(object);
}

template <class T, class C>
T* ComponentCast(C* object) {
  static_assert(std::is_polymorphic_v<C>);
  if constexpr (std::is_base_of_v<T, C>) {
    return object;
  } else {
    if (!object) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
    static constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
    struct Tag {};
    // From the object to its T; kNotT when there is none.
    const std::ptrdiff_t offset = TypeMemo<Tag, std::ptrdiff_t>(object, [](C* o) {
      T* cast = dynamic_cast<T*>(o);
      return cast ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(o) : kNotT;
    });
    return offset == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<Byte*>(object) + offset);
  }
}

}  // namespace platform
