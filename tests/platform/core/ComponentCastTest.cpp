// The cached component cast gives what dynamic_cast gives, for every dynamic type asked twice
// or more: derived types, unrelated types, interfaces mixed in at an offset, const objects.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/ComponentCast.h"
#include "platform/core/Component.h"

using namespace platform;

namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};
struct IPadding {
  virtual ~IPadding() = default;
  double pad[3] = {};
};
struct IDamageable {
  virtual ~IDamageable() = default;
  virtual int Life() const = 0;
};
// The interfaces sit after the component part: casting to them moves the pointer.
class Zombie : public Component, public IPadding, public IDamageable {
public:
  int Life() const override { return 3; }
};
class Boss final : public Zombie {};

template <class T>
void ExpectSameAsDynamicCast(const std::vector<Component*>& objects) {
  for (int round = 0; round < 3; ++round)  // the first round fills the cache, the others read it
    for (Component* c : objects) {
      EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name() << " as " << typeid(T).name();
      const Component* constant = c;
      EXPECT_EQ(ComponentCast<const T>(constant), dynamic_cast<const T*>(constant));
    }
}

}  // namespace

TEST(ComponentCastTest, EveryAnswerMatchesDynamicCast) {
  Base base;
  Derived derived;
  Other other;
  Zombie zombie;
  Boss boss;
  Zombie secondZombie;
  const std::vector<Component*> objects{&base, &derived, &other, &zombie, &boss, &secondZombie, &derived};
  ExpectSameAsDynamicCast<Base>(objects);
  ExpectSameAsDynamicCast<Derived>(objects);
  ExpectSameAsDynamicCast<Other>(objects);
  ExpectSameAsDynamicCast<Zombie>(objects);
  ExpectSameAsDynamicCast<Boss>(objects);
  ExpectSameAsDynamicCast<IDamageable>(objects);
  ExpectSameAsDynamicCast<Component>(objects);

  // Moved to the interface part of each object, not of the first one cached.
  ASSERT_NE(ComponentCast<IDamageable>(&secondZombie), nullptr);
  EXPECT_EQ(ComponentCast<IDamageable>(&secondZombie)->Life(), 3);
  EXPECT_NE(static_cast<void*>(ComponentCast<IDamageable>(&boss)), static_cast<void*>(&boss));
  EXPECT_EQ(ComponentCast<Derived>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCastTest, TypesAskedInAnyOrderStayRight) {
  // Several dynamic types interleaved, each remembered next to the others.
  std::vector<std::unique_ptr<Component>> owned;
  owned.push_back(std::make_unique<Base>());
  owned.push_back(std::make_unique<Derived>());
  owned.push_back(std::make_unique<Other>());
  owned.push_back(std::make_unique<Zombie>());
  owned.push_back(std::make_unique<Boss>());
  std::vector<Component*> objects;
  for (int i = 0; i < 200; ++i) objects.push_back(owned[static_cast<size_t>(i * 7) % owned.size()].get());
  ExpectSameAsDynamicCast<Zombie>(objects);
  ExpectSameAsDynamicCast<IDamageable>(objects);
}
