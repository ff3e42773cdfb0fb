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
  static bool IsAlive(ObjectId id) { return Resolve(id) != nullptr; }
  // Inline: every Ref reads through it, many times per object per frame.
  static Object* Resolve(ObjectId id) {
    if (id.index >= s_slotCount) return nullptr;
    const Slot& slot = s_slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  // How many objects have died so far: while it stays, every object that was alive still is,
  // so a holder may keep what its Refs gave and read them again only when it moves.
  static uint64_t Deaths() { return s_deaths; }

private:
  friend struct ObjectTable;
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // The handle table's slots as they are now (Object.cpp owns the table and keeps these).
  // Slot 0 is never used: a default ObjectId is empty.
  static inline const Slot* s_slots = nullptr;
  static inline uint32_t s_slotCount = 0;
  static inline uint64_t s_deaths = 0;

  ObjectId _id;
};

}  // namespace platform
