#include "platform/core/Object.h"

namespace platform {

// The handle table. Never destroyed: objects held by other statics (template prototypes) are
// destroyed at exit, in an order the handle table cannot be sure to outlive.
struct ObjectTable {
  std::vector<Object::Slot> slots{Object::Slot{}};  // slot 0 is never used: a default ObjectId is empty
  std::vector<uint32_t> freeSlots;

  static ObjectTable& Get() {
    static ObjectTable* table = new ObjectTable;
    return *table;
  }
  // Lets the inline lookups see the slots where they are now.
  void Publish() const {
    Object::s_slots = slots.data();
    Object::s_slotCount = static_cast<uint32_t>(slots.size());
  }
};

Object::Object() {
  ObjectTable& t = ObjectTable::Get();
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    t.Publish();
  }
  t.slots[index].object = this;
  _id = ObjectId{index, t.slots[index].generation};
}

Object::~Object() {
  ObjectTable& t = ObjectTable::Get();
  Slot& slot = t.slots[_id.index];
  slot.object = nullptr;
  ++slot.generation;
  ++s_deaths;
  t.freeSlots.push_back(_id.index);
}

}  // namespace platform
