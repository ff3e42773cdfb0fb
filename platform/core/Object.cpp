#include "platform/core/Object.h"

namespace platform {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used: a default ObjectId is empty
  std::vector<uint32_t> freeSlots;
};

// Never destroyed: objects held by other statics (template prototypes) are destroyed at exit,
// in an order the handle table cannot be sure to outlive.
HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

}  // namespace

Object::Object() {
  HandleTable& t = Table();
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  _id = ObjectId{index, t.slots[index].generation};
}

Object::~Object() {
  HandleTable& t = Table();
  Slot& slot = t.slots[_id.index];
  slot.object = nullptr;
  ++slot.generation;
  t.freeSlots.push_back(_id.index);
}

bool Object::IsAlive(ObjectId id) { return Resolve(id) != nullptr; }

Object* Object::Resolve(ObjectId id) {
  HandleTable& t = Table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace platform
