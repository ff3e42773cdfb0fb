#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class SceneObjectTest : public testkit::EngineTest {};

struct Marker : Component {};

// Notes, as it dies, its name and what its object still holds.
struct DeathNote : Component {
  std::vector<std::string>* deaths = nullptr;
  std::string name;
  ~DeathNote() override {
    if (deaths)
      deaths->push_back(name + "/" + std::to_string(sceneObject().ComponentCount()) + "/" +
                        std::to_string(sceneObject().ChildCount()));
  }
};

// The order in which a tree dies is part of a run (the state hash folds each object destroyed;
// components' destructors release what they own): first to last, whatever the standard
// library's vector does, and what dies never sees a neighbour that is half gone.
TEST_F(SceneObjectTest, ATreeDiesChildrenFirstToLastThenItsComponentsFirstToLast) {
  std::vector<std::string> deaths;
  SceneObject& root = Create("Root");
  for (const char* name : {"A", "B", "C"}) {
    SceneObject& child = root.CreateChild(name);
    for (int i = 0; i < 2; ++i) {
      auto& note = child.AddComponent<DeathNote>();
      note.deaths = &deaths;
      note.name = std::string(name) + std::to_string(i);
    }
  }
  for (int i = 0; i < 2; ++i) {
    auto& note = root.AddComponent<DeathNote>();
    note.deaths = &deaths;
    note.name = "Root" + std::to_string(i);
  }
  Destroy(&root);
  Step();
  const std::vector<std::string> expected = {"A0/0/0", "A1/0/0", "B0/0/0", "B1/0/0", "C0/0/0", "C1/0/0",
                                             "Root0/0/0", "Root1/0/0"};
  EXPECT_EQ(deaths, expected);
}

TEST_F(SceneObjectTest, ShapeChangesAreCountedAndWatchedOnesToo) {
  // A watched panel with a child and a grandchild, and an unwatched tree beside it. Each change
  // must bump the shape count; the watched count moves for a watched object or a child of one.
  struct Tree {
    SceneObject* panel;  // watched
    SceneObject* row;    // its child
    SceneObject* deep;   // the row's child
    SceneObject* other;  // unwatched, with a child
  };
  struct Case {
    const char* change;
    void (*apply)(Tree&);
    bool watched;
  };
  const Case cases[] = {
      {"a watched object hidden", [](Tree& t) { t.panel->SetActive(false); }, true},
      {"its child hidden", [](Tree& t) { t.row->SetActive(false); }, true},
      {"its child given a child", [](Tree& t) { t.panel->CreateChild("New"); }, true},
      {"its child given a component", [](Tree& t) { t.row->AddComponent<Marker>(); }, true},
      {"its child's component disabled", [](Tree& t) { t.row->GetComponent<Marker>()->SetEnabled(false); }, true},
      {"its child's component destroyed", [](Tree& t) { Destroy(t.row->GetComponent<Marker>()); }, true},
      {"its child moved among its siblings", [](Tree& t) { t.row->SetSiblingIndex(1); }, true},
      {"its child moved elsewhere", [](Tree& t) { t.row->SetParent(t.other); }, true},
      {"an object moved under it", [](Tree& t) { t.other->GetChild(0)->SetParent(t.panel); }, true},
      {"its child destroyed", [](Tree& t) { Destroy(t.row); }, true},
      {"a grandchild hidden", [](Tree& t) { t.deep->SetActive(false); }, false},
      {"an unwatched object hidden", [](Tree& t) { t.other->SetActive(false); }, false},
      {"an unwatched object given a child", [](Tree& t) { t.other->CreateChild("New"); }, false},
  };
  for (const Case& c : cases) {
    Tree t{};
    t.panel = &Create("Panel");
    t.row = &t.panel->CreateChild("Row");
    t.row->AddComponent<Marker>();
    t.panel->CreateChild("Second");
    t.deep = &t.row->CreateChild("Deep");
    t.other = &Create("Other");
    t.other->CreateChild("OtherChild");
    t.panel->Watch();
    Step();
    const uint64_t shape = SceneObject::ShapeChanges(), watched = SceneObject::WatchedChanges();
    c.apply(t);
    Step();  // destruction happens at the end of the frame
    EXPECT_NE(SceneObject::ShapeChanges(), shape) << c.change;
    EXPECT_EQ(SceneObject::WatchedChanges() != watched, c.watched) << c.change;
    Destroy(t.panel);
    Destroy(t.other);
    Step();
  }
}

}  // namespace
