/*
 * Drives UiPool with real scene objects and checks the names, parents, active state and queue
 * sizes it leaves behind. Waiting instances sit in a queue that Create takes from and Remove
 * fills, so each expectation depends on the calls before it. Without a template argument, Remove
 * finds the pool from the instance's own name.
 */
#include "framework/menus/UiPool.h"

#include <gtest/gtest.h>

#include "MenusTestSupport.h"

using framework::menus::UiPool;
using platform::ObjectTemplate;
using platform::SceneObject;

namespace {

class UiPoolTest : public menustest::MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    // The second name contains the bar that also separates template name and index in instance
    // names; the refusal test relies on it.
    for (const char* name : {"Coin", "Gem|Red"})
      platform::ObjectTemplates::Register(name, [](SceneObject& root) { root.AddComponent<platform::UiRect>(); });
    pool = &canvas->CreateChild("Pools").AddComponent<UiPool>();
  }
  UiPool* pool = nullptr;
  const ObjectTemplate coin{"Coin"};
};

TEST_F(UiPoolTest, PrewarmedInstancesAreNamedInOrderAndReusedOldestFirst) {
  pool->PrewarmPool(coin, 5);
  const UiPool::PoolData* data = pool->Pool(coin);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Parent->Name(), "Pool Coin");
  EXPECT_EQ(data->Parent->Parent(), &pool->sceneObject());
  ASSERT_EQ(data->Destroyed.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const SceneObject* queued = data->Destroyed[static_cast<size_t>(i)].Get();
    EXPECT_EQ(queued->Name(), "Coin |" + std::to_string(i));
    EXPECT_FALSE(queued->ActiveSelf());
  }
  // Asking for five again adds nothing, because the pool already holds five; the next index stays
  // at 5.
  pool->PrewarmPool(coin, 5);
  EXPECT_EQ(data->NextIndex(), 5);

  SceneObject* first = pool->Create(coin);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Coin |0");
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(data->Alive.size(), 1u);
  EXPECT_EQ(data->Destroyed.size(), 4u);
}

TEST_F(UiPoolTest, NewInstancesCountEverythingThePoolOwnsAndComeBackByName) {
  SceneObject* a = pool->Create(coin);
  SceneObject* b = pool->Create(coin);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Name(), "Coin |0");
  EXPECT_EQ(b->Name(), "Coin |1");
  EXPECT_EQ(a->Parent()->Name(), "Pool Coin");

  EXPECT_TRUE(pool->Remove(a));
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(pool->Remove(a));  // already back: never queued twice
  // Only a is waiting, so it comes back. The queue is then empty, and d gets index 2 because the
  // pool already owns a and b.
  SceneObject* c = pool->Create(coin);
  EXPECT_EQ(c, a);
  SceneObject* d = pool->Create(coin);
  EXPECT_EQ(d->Name(), "Coin |2");

  // Under a given parent: a reused instance moves there.
  SceneObject& holder = canvas->CreateChild("Row");
  pool->Remove(b);
  EXPECT_EQ(pool->Create(coin, &holder), b);
  EXPECT_EQ(b->Parent(), &holder);
  EXPECT_EQ(pool->Create(coin, &holder)->Parent(), &holder);

  // The delay is 0.5 s: still active after 0.4 s, gone after 0.6 s.
  pool->RemoveIn(d, 0.5f);
  StepSeconds(0.4);
  EXPECT_TRUE(d->ActiveSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(d->ActiveSelf());
}

TEST_F(UiPoolTest, NamesThatNoLongerMatchAreRefused) {
  const ObjectTemplate gem{"Gem|Red"};
  SceneObject* g = pool->Create(gem);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Name(), "Gem Red |0");
  EXPECT_EQ(pool->Pool(gem)->Parent->Name(), "Pool Gem Red");
  // The instance is called "Gem Red |0", which no longer spells the template "Gem|Red", so lookup
  // by name fails. Passing the template skips that lookup.
  EXPECT_FALSE(pool->Remove(g));
  EXPECT_TRUE(g->ActiveSelf());
  EXPECT_TRUE(pool->Remove(g, gem));

  SceneObject* c = pool->Create(coin);
  c->SetName("Renamed");
  EXPECT_FALSE(pool->Remove(c));
  // The name fits the pattern, but the pool did not make this object.
  SceneObject& stranger = canvas->CreateChild("Coin |7");
  EXPECT_FALSE(pool->Remove(&stranger));
  EXPECT_FALSE(pool->Remove(c, ObjectTemplate{"NoPool"}));
  EXPECT_TRUE(c->ActiveSelf());
  ExpectOnlyInfoLogs();

  EXPECT_EQ(pool->Create(ObjectTemplate{"Missing"}), nullptr);
  EXPECT_FALSE(pool->PoolExists(ObjectTemplate{"Missing"}));
  EXPECT_EQ(log().Count(platform::LogType::Error), 1);
}

}  // namespace
