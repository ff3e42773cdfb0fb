/*
 * Tests the singleton base class under different rule sets: whether a lookup may create the
 * instance, whether it survives scene loads, which of two instances wins, and whether the loser
 * gives up its component or its whole object. The choice between two instances is made as soon as
 * the component is added, but destruction waits for the next engine step. Tests therefore read
 * Instance before a Step and check survival after it. The hooks write to a shared trace that shows
 * which ran and in what order.
 */
#include "framework/app/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "testkit/EngineTest.h"

using namespace framework::app;
using platform::Ref;
using platform::SceneObject;

namespace singletontest {

// Holds hook calls from every test type in the order they ran; SetUp empties it before each test.
std::vector<std::string> g_events;

// Passes the concrete type on to Singleton, so each derived test class has its own current
// instance and its own rules. Members of the base are reached through this-> because the base
// depends on T.
template <class T>
class Recorded : public Singleton<T> {
public:
  int updates = 0;

private:
  void OnSingletonCreate() override { g_events.push_back("create " + this->sceneObject().Name()); }
  void OnSingletonDestroy() override {
    // Asks during destruction whether this object is still the current instance. The suffix shows
    // that the pointer is cleared after the hook, and it is absent for an instance that was
    // already replaced.
    g_events.push_back(std::string("destroy ") + this->sceneObject().Name() +
                       (Singleton<T>::Instance() == this ? " (still current)" : ""));
  }
  void OnUninstantiate() override { g_events.push_back("uninstantiate " + this->sceneObject().Name()); }
  void OnUpdate() override { ++updates; }
};

// One type per row of the rule table.
class MenuLike : public Recorded<MenuLike> {
public:
  static constexpr SingletonAttribute Attribute{KeepAcrossScenesMode::Enable, MultipleInstanceMode::Replace,
                                                AutoCreateMode::Disable, DestroyMode::SceneObject};
};
class LoaderLike : public Recorded<LoaderLike> {
public:
  static constexpr SingletonAttribute Attribute{KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore,
                                                AutoCreateMode::Disable, DestroyMode::SceneObject};
};
class RoutineServiceLike : public Recorded<RoutineServiceLike> {
public:
  static constexpr SingletonAttribute Attribute{KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore,
                                                AutoCreateMode::Enable, DestroyMode::SceneObject};
};
class GridLike : public Recorded<GridLike> {};  // no attribute: the default rules
// The one type here that stays in its scene, and the one that pairs Replace with component-wise
// removal: the older instance loses its component while its object remains.
class LevelOnly : public Recorded<LevelOnly> {
public:
  static constexpr SingletonAttribute Attribute{KeepAcrossScenesMode::Disable, MultipleInstanceMode::Replace,
                                                AutoCreateMode::Enable, DestroyMode::Component};
};

// Gives the test objects a component besides the singleton, so that removing the singleton
// component does not leave them without one.
class Marker : public platform::Component {};

}  // namespace singletontest

using namespace singletontest;

namespace {

class SingletonTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_events.clear();
  }
  // Being kept across scenes shows as membership in the persistent scene, so comparing scene
  // addresses is enough.
  bool IsPersistent(const SceneObject& object) { return object.GetScene() == &engine().scenes().PersistentScene(); }
  // Counts the roots of both scenes, because a created singleton may be moved to the persistent
  // one and would be missed in the active scene alone.
  int ObjectCount() { return scene().RootCount() + engine().scenes().PersistentScene().RootCount(); }
};

// The outcome of one run of Observe. The table fills it by position, so the order of the fields
// has to match the rows.
struct Observed {
  bool lookupCreates;
  std::string createdName;
  bool placedBecomesCurrent;
  bool placedKeptAcrossScenes;
  bool secondBecomesCurrent;
  bool firstComponentSurvives;
  bool firstObjectSurvives;
  bool secondComponentSurvives;
  bool secondObjectSurvives;
  bool operator==(const Observed&) const = default;
};

// Lets GoogleTest print a readable mismatch when a row fails.
std::ostream& operator<<(std::ostream& out, const Observed& o) {
  return out << "{creates " << o.lookupCreates << " '" << o.createdName << "', placed current "
             << o.placedBecomesCurrent << " kept " << o.placedKeptAcrossScenes << ", second current "
             << o.secondBecomesCurrent << ", first comp/object " << o.firstComponentSurvives << o.firstObjectSurvives
             << ", second comp/object " << o.secondComponentSurvives << o.secondObjectSurvives << "}";
}

// Takes one type through three stages: a lookup with no instance present, a first instance placed
// by hand, and a second one placed beside it. The results are returned as plain values, so that
// types with different rules fit into one table.
template <class T>
Observed Observe(SingletonTest& test, platform::Engine& engine, platform::Scene& scene) {
  Observed o{};
  T* created = T::Instance();
  o.lookupCreates = created != nullptr;
  if (created) {
    o.createdName = created->sceneObject().Name();
    Ref<T> createdRef(created);
    // The instance made by the lookup has to be gone before the next stage; otherwise the object
    // called first would itself be the newcomer. The Step carries out the deferred destruction,
    // and the Ref confirms it.
    platform::Destroy(&created->sceneObject());
    engine.Step();
    EXPECT_FALSE(createdRef);
  }

  SceneObject& firstObject = scene.CreateObject("first");
  firstObject.AddComponent<Marker>();
  T& first = firstObject.AddComponent<T>();
  o.placedBecomesCurrent = T::Instance() == &first;
  // The object was created in the active scene, so finding it in the persistent one means that
  // adding the component moved it.
  o.placedKeptAcrossScenes = firstObject.GetScene() == &engine.scenes().PersistentScene();

  SceneObject& secondObject = scene.CreateObject("second");
  secondObject.AddComponent<Marker>();
  T& second = secondObject.AddComponent<T>();
  // These references turn false once their target is destroyed. The plain C++ references must not
  // be used after the Step, since some of the targets are gone by then.
  Ref<T> firstRef(&first), secondRef(&second);
  Ref<SceneObject> firstObjectRef(&firstObject), secondObjectRef(&secondObject);
  // Read before the Step on purpose: the winner is settled when the component is added, while the
  // loser still exists until the frame ends.
  o.secondBecomesCurrent = T::Instance() == &second;
  engine.Step();
  o.firstComponentSurvives = bool(firstRef);
  o.firstObjectSurvives = bool(firstObjectRef);
  o.secondComponentSurvives = bool(secondRef);
  o.secondObjectSurvives = bool(secondObjectRef);
  (void)test;
  return o;
}

}  // namespace

TEST_F(SingletonTest, EachRuleSetDecidesCreationPersistenceAndDuplicates) {
  struct Row {
    const char* type;
    // A pointer to the matching instantiation of Observe lets one loop run types that have no
    // common base.
    Observed (*observe)(SingletonTest&, platform::Engine&, platform::Scene&);
    Observed expected;
  };
  // After the name, the flags read: first is current, first is kept, second is current, then
  // component and object survival for first and for second. In the GridLike row the last two are
  // false and true: the newcomer loses its component but keeps its object.
  const Row rows[] = {
      // MenuManager: a newcomer replaces the current one and takes its whole object.
      {"MenuLike", &Observe<MenuLike>, {false, "", true, true, true, false, false, true, true}},
      // LoaderManager, SplashScreen, SceneLoadingScreen, UserTracker: a newcomer's whole object goes.
      {"LoaderLike", &Observe<LoaderLike>, {false, "", true, true, false, true, true, false, false}},
      // TimedRoutineService: created on demand; a newcomer's whole object goes.
      {"RoutineServiceLike", &Observe<RoutineServiceLike>,
       {true, "singletontest::RoutineServiceLike", true, true, false, true, true, false, false}},
      // Every other singleton: created on demand; a newcomer loses its component only.
      {"GridLike", &Observe<GridLike>, {true, "singletontest::GridLike", true, true, false, true, true, false, true}},
      {"LevelOnly", &Observe<LevelOnly>, {true, "singletontest::LevelOnly", true, false, true, false, true, true, true}},
  };
  for (const Row& row : rows) {
    // Adds the type name to a failure message, since the loop gives the rows one shared line.
    SCOPED_TRACE(row.type);
    EXPECT_EQ(row.observe(*this, engine(), scene()), row.expected);
  }
  // Two instances of one type are an expected situation, handled without an error in the log.
  EXPECT_EQ(log().Count(platform::LogType::Error), 0);
}

TEST_F(SingletonTest, RuleSetsComeFromTheTypeOrTheDefault) {
  // GridLike declares no attribute, so this pins the default: kept across scenes, newcomer
  // ignored, created on demand, component-only removal.
  EXPECT_EQ(GridLike::Rules(), SingletonAttribute(KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore,
                                                  AutoCreateMode::Enable, DestroyMode::Component));
  EXPECT_EQ(MenuLike::Rules().MultipleInstance(), MultipleInstanceMode::Replace);
  EXPECT_EQ(MenuLike::Rules().Destroy(), DestroyMode::SceneObject);
  // Pins the numbers behind the names: Enable is 0 for keeping across scenes, and Disable is 1 for
  // automatic creation.
  EXPECT_EQ(static_cast<int>(MenuLike::Rules().KeepAcrossScenes()), 0);
  EXPECT_EQ(static_cast<int>(LoaderLike::Rules().AutoCreate()), 1);
  EXPECT_EQ(GridLike::CreationPriority, -1000);
}

TEST_F(SingletonTest, LookupWithoutAutoCreateFindsNothingAndCreatesNothing) {
  const int before = ObjectCount();
  EXPECT_EQ(LoaderLike::Instance(), nullptr);
  EXPECT_EQ(MenuLike::Instance(), nullptr);
  EXPECT_EQ(ObjectCount(), before);
  SceneObject& placed = Create("loader");
  // Deactivated before the component is added, so the component cannot make itself current. The
  // lookup must then come back empty until the object is activated.
  placed.SetActive(false);
  placed.AddComponent<LoaderLike>();
  EXPECT_EQ(LoaderLike::Instance(), nullptr) << "inactive objects are not searched";
  placed.SetActive(true);
  EXPECT_EQ(LoaderLike::Instance(), placed.GetComponent<LoaderLike>());
}

TEST_F(SingletonTest, InstantiateForcesCreationOnTheGivenObject) {
  SceneObject& holder = Create("holder");
  // LoaderLike forbids creation by lookup, but Instantiate creates it all the same. It uses the
  // given object, which then moves to the persistent scene.
  LoaderLike::Instantiate(nullptr, &holder);
  ASSERT_NE(LoaderLike::Instance(), nullptr);
  EXPECT_EQ(&LoaderLike::Instance()->sceneObject(), &holder);
  EXPECT_TRUE(IsPersistent(holder));

  MenuLike::Instantiate(nullptr, nullptr);
  ASSERT_NE(MenuLike::Instance(), nullptr);
  // With no object given, a new one is created and named after the qualified type.
  EXPECT_EQ(MenuLike::Instance()->sceneObject().Name(), "singletontest::MenuLike");
}

TEST_F(SingletonTest, ADuplicateIsDisabledAndNeverInitialises) {
  Create("first").AddComponent<GridLike>();
  GridLike& duplicate = Create("dup").AddComponent<GridLike>();
  Step(3);
  // The duplicate left no create entry, so its hook did not run even though the component was
  // added to an active object.
  EXPECT_EQ(g_events, (std::vector<std::string>{"create first"}));
  // Three steps give three updates, which shows that the first instance goes on running
  // undisturbed.
  EXPECT_EQ(GridLike::Instance()->updates, 3);
  (void)duplicate;  // destroyed at the end of the first frame, before any update
}

TEST_F(SingletonTest, DestroyingTheCurrentInstanceClearsItAfterItsOwnHook) {
  GridLike& grid = Create("grid").AddComponent<GridLike>();
  // The id is kept for comparison because a new object might be given the same memory address as
  // the old one.
  const platform::ObjectId gridId = grid.Id();
  GridLike::Uninstantiate(false);
  EXPECT_EQ(GridLike::Instance(), &grid) << "destruction is deferred";
  Step();
  // The destroy hook still sees itself as current, and the uninstantiate hook follows it. Code in
  // the first hook can therefore still reach the instance through the lookup.
  EXPECT_EQ(g_events, (std::vector<std::string>{"create grid", "destroy grid (still current)", "uninstantiate grid"}));
  g_events.clear();
  // With no current instance left, the lookup creates a new one, which accounts for the single
  // entry checked below.
  GridLike* recreated = GridLike::Instance();
  ASSERT_NE(recreated, nullptr);
  EXPECT_NE(recreated->Id(), gridId);
  EXPECT_EQ(recreated->sceneObject().Name(), "singletontest::GridLike");
  ASSERT_EQ(g_events.size(), 1u);
}

TEST_F(SingletonTest, AReplacedInstanceIsNotCurrentWhenItGoes) {
  MenuLike& first = Create("first").AddComponent<MenuLike>();
  Ref<MenuLike> firstRef(&first);
  MenuLike& second = Create("second").AddComponent<MenuLike>();
  EXPECT_EQ(MenuLike::Instance(), &second);
  Step();
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(MenuLike::Instance(), &second);
  // The first instance lost its place when the second was added, so its destroy entry has no
  // suffix. No uninstantiate entry appears, because the type still has a current instance.
  EXPECT_EQ(g_events, (std::vector<std::string>{"create first", "create second", "destroy first"}));
}

TEST_F(SingletonTest, KeptInstancesSurviveASceneLoadAndALevelCopyDestroysItself) {
  // The builder runs on each load of the level, so every load brings another LoaderLike and
  // another LevelOnly.
  platform::SceneRegistry::Register(0, "level", [](platform::Scene& level) {
    level.CreateObject("level loader").AddComponent<LoaderLike>();
    level.CreateObject("level only").AddComponent<LevelOnly>();
  });
  // Placed before the level loads, so it is already persistent and current. The level's copy is
  // then the newcomer and goes together with its whole object, which is why "level loader" cannot
  // be found afterwards.
  LoaderLike& persistent = Create("start loader").AddComponent<LoaderLike>();
  engine().scenes().LoadScene("level");
  Step();
  EXPECT_EQ(LoaderLike::Instance(), &persistent);
  EXPECT_EQ(engine().scenes().GetActiveScene()->Find("level loader"), nullptr);
  LevelOnly* levelOnly = LevelOnly::Instance();
  ASSERT_NE(levelOnly, nullptr);
  EXPECT_EQ(levelOnly->sceneObject().Name(), "level only");
  EXPECT_FALSE(IsPersistent(levelOnly->sceneObject()));

  // Both loads give the object the same name, so a reference to the old instance is needed to
  // prove that the second load brought a new one.
  Ref<LevelOnly> before(levelOnly);
  engine().scenes().LoadScene("level");
  Step();
  EXPECT_FALSE(before);
  ASSERT_NE(LevelOnly::Instance(), nullptr);
  EXPECT_EQ(LevelOnly::Instance()->sceneObject().Name(), "level only");
  EXPECT_EQ(LoaderLike::Instance(), &persistent);
}

TEST_F(SingletonTest, AfterApplicationQuitNothingIsFoundOrCreated) {
  GridLike& grid = Create("grid").AddComponent<GridLike>();
  engine().NotifyApplicationQuit();
  EXPECT_TRUE(GridLike::IsApplicationQuitting());
  EXPECT_EQ(GridLike::Instance(), &grid) << "what is current stays current";
  // Removes the current instance, so that the next lookup would have to create one, which quitting
  // forbids.
  platform::Destroy(&grid.sceneObject());
  Step();
  const int before = ObjectCount();
  EXPECT_EQ(GridLike::Instance(), nullptr);
  Create("late").AddComponent<GridLike>();
  EXPECT_EQ(GridLike::Instance(), nullptr);
  // The one additional root is the object named "late" itself. Its component did not become
  // current, and the lookups added nothing.
  EXPECT_EQ(ObjectCount(), before + 1);
}

TEST_F(SingletonTest, StaticResetForgetsTheInstanceAndTheQuitFlag) {
  engine().NotifyApplicationQuit();
  // Without this reset the quit flag set above would still be up, and the instance placed next
  // would not become current.
  platform::StaticResets::RunAll();
  EXPECT_FALSE(GridLike::IsApplicationQuitting());
  Create("grid").AddComponent<GridLike>();
  RestartEngine();
  // The name is that of an automatically created object and not "grid", so the lookup found no
  // trace of the instance from before the restart.
  EXPECT_EQ(GridLike::Instance()->sceneObject().Name(), "singletontest::GridLike");
}
