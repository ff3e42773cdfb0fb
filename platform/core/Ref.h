#pragma once
// Ref<T>: a weak handle to an engine object that the holder does not own. It reads as empty
// once the target is destroyed. T may be an interface implemented by a component.

#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }

  void Reset(T* target = nullptr) {
    _target = target;
    _id = {};
    if (!target) return;
    if constexpr (std::is_base_of_v<Object, T>) {
      _id = static_cast<const Object*>(target)->Id();
    } else {
      const Object* object = dynamic_cast<const Object*>(target);
      if (object) _id = object->Id();
      else _target = nullptr;
    }
  }

  T* Get() const { return (_target && Object::IsAlive(_id)) ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  ObjectId Id() const { return _id; }

private:
  T* _target = nullptr;
  ObjectId _id;
};

}  // namespace platform
