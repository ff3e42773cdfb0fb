// Components found through their enabled set come out in the order a depth-first walk of the
// scenes lists them: an object's own in the order they were added, before its children's; the
// persistent scene last; and the order follows objects moved among their siblings or to
// another parent. A component given for destruction is left out.
#include "app/TreeOrder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/EnabledSet.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

struct Plain : Component {};

struct Probe : Component {
  void OnEnable() override { EnabledSet<Probe>::Add(*this); }
  void OnDisable() override { EnabledSet<Probe>::Remove(*this); }
};

class TreeOrderTest : public testkit::EngineTest {
protected:
  // The walk the sets stand in for.
  static void Walk(const SceneObject& o, std::vector<Probe*>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (int i = 0; i < o.ComponentCount(); ++i)
      if (auto* p = dynamic_cast<Probe*>(o.GetComponentAt(i)); p && !p->IsDestroyPending()) out.push_back(p);
    for (int i = 0; i < o.ChildCount(); ++i) Walk(*o.GetChild(i), out);
  }
  std::vector<Probe*> Walked() {
    std::vector<Probe*> out;
    SceneManager& scenes = engine().scenes();
    for (int s = 0; s < scenes.SceneCount(); ++s)
      for (int r = 0; r < scenes.GetSceneAt(s)->RootCount(); ++r) Walk(*scenes.GetSceneAt(s)->GetRoot(r), out);
    for (int r = 0; r < scenes.PersistentScene().RootCount(); ++r) Walk(*scenes.PersistentScene().GetRoot(r), out);
    return out;
  }
  std::vector<Probe*> Collected() {
    std::vector<Probe*> out;
    std::vector<app::Keyed<Probe>> scratch;
    app::CollectInTreeOrder(out, scratch, engine().scenes());
    return out;
  }
};

TEST_F(TreeOrderTest, MatchesAWalkOfTheScenesThroughMovesAndDestruction) {
  // Made in an order unlike the tree's, so the set's own order differs from it.
  SceneObject& b = Create("B");
  SceneObject& a = Create("A");
  SceneObject& a2 = a.CreateChild("A2");
  SceneObject& a1 = a.CreateChild("A1");
  a1.AddComponent<Probe>();
  b.AddComponent<Probe>();
  a2.AddComponent<Probe>();
  a.AddComponent<Probe>();
  a.AddComponent<Probe>();  // two on one object: in the order added
  SceneObject& kept = Create("Kept");
  kept.AddComponent<Probe>();
  DontDestroyOnLoad(kept);  // the persistent scene comes last
  SceneObject& deep = a1.CreateChild("D0");
  SceneObject* tip = &deep;
  for (int i = 1; i < 20; ++i) tip = &tip->CreateChild("D");  // deeper than a key's path holds
  tip->AddComponent<Probe>();
  tip->Parent()->AddComponent<Probe>();
  a1.CreateChild("After").AddComponent<Probe>();
  EXPECT_EQ(Collected(), Walked());
  EXPECT_EQ(Collected().size(), 9u);

  a1.SetSiblingIndex(0);
  EXPECT_EQ(Collected(), Walked());
  b.SetParent(&a2);
  EXPECT_EQ(Collected(), Walked());
  kept.transform().SetAsFirstSibling();
  EXPECT_EQ(Collected(), Walked());

  // A component given for destruction is left out at once; one on an object given for
  // destruction stays until the frame ends, as the walk finds it.
  Destroy(tip->GetComponent<Probe>());
  EXPECT_EQ(Collected(), Walked());
  EXPECT_EQ(Collected().size(), 8u);
  Destroy(&a2);
  EXPECT_EQ(Collected(), Walked());
  Step();
  EXPECT_EQ(Collected(), Walked());
  EXPECT_EQ(Collected().size(), 6u);
  a.SetActive(false);
  EXPECT_EQ(Collected(), Walked());
  EXPECT_EQ(Collected().size(), 1u);
}

TEST_F(TreeOrderTest, TreeBeforeOrdersTwoComponentsAsTheWalkDoes) {
  SceneObject& root = Create("Root");
  Probe& own = root.AddComponent<Probe>();
  Probe& second = root.AddComponent<Probe>();
  Probe& child = root.CreateChild("Child").AddComponent<Probe>();
  Probe& later = Create("Later").AddComponent<Probe>();
  const std::vector<Probe*> walked = Walked();
  ASSERT_EQ(walked, (std::vector<Probe*>{&own, &second, &child, &later}));
  for (size_t i = 0; i < walked.size(); ++i)
    for (size_t j = 0; j < walked.size(); ++j)
      EXPECT_EQ(app::TreeBefore(*walked[i], *walked[j], engine().scenes()), i < j) << i << " " << j;
}

// A collection's keys tell whether its order still holds: not after a move of one of its objects
// or of an ancestor, nor after a sibling before one of them left; still after changes elsewhere.
TEST_F(TreeOrderTest, KeysHoldUntilOneOfTheirObjectsOrAnAncestorMoves) {
  SceneObject& first = Create("First");
  SceneObject& holder = Create("Holder");
  SceneObject& other = Create("Other");
  holder.CreateChild("Before");
  holder.CreateChild("Item").AddComponent<Probe>();
  other.AddComponent<Probe>();
  std::vector<Probe*> out;
  std::vector<app::Keyed<Probe>> keyed;
  const auto collect = [&] { app::CollectInTreeOrder(out, keyed, engine().scenes()); };
  const auto holds = [&] { return app::StillInPlace(keyed, engine().scenes()); };

  // Pointers: the first root is destroyed on the way (and not touched after).
  using Change = void (*)(SceneObject* first, SceneObject* holder, SceneObject* other);
  struct Case {
    const char* what;
    Change change;
    bool holds;
  };
  const Case cases[] = {
      {"an object elsewhere made and switched off",
       [](SceneObject*, SceneObject* h, SceneObject*) { h->CreateChild("After").SetActive(false); }, true},
      {"a component added elsewhere", [](SceneObject* f, SceneObject*, SceneObject*) { f->AddComponent<Plain>(); },
       true},
      {"a sibling before the item moved behind it",
       [](SceneObject*, SceneObject* h, SceneObject*) { h->GetChild(0)->SetSiblingIndex(5); }, false},
      {"a root before them destroyed", [](SceneObject* f, SceneObject*, SceneObject*) { Destroy(f); }, false},
      {"the item's parent moved among the roots",
       [](SceneObject*, SceneObject* h, SceneObject*) { h->transform().SetAsLastSibling(); }, false},
      {"the other kept across scene loads", [](SceneObject*, SceneObject*, SceneObject* o) { DontDestroyOnLoad(*o); },
       false},
  };
  for (const Case& c : cases) {
    collect();
    ASSERT_TRUE(holds()) << c.what;
    c.change(&first, &holder, &other);
    Step();  // destructions happen
    EXPECT_EQ(holds(), c.holds) << c.what;
    collect();
    EXPECT_EQ(out, Walked()) << c.what;
  }
}

}  // namespace
