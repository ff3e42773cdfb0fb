#pragma once
// Every engine object (scene objects, components, scenes) owns a slot in one handle table.
// A slot's generation changes when its object dies, so a Ref taken earlier reads as empty
// afterwards instead of dangling.

#include <cstdint>
#include <vector>

namespace platform {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return _id; }
  // Live until the end of the frame in which it was destroyed.
  static bool IsAlive(ObjectId id);
  static Object* Resolve(ObjectId id);

private:
  ObjectId _id;
};

}  // namespace platform
