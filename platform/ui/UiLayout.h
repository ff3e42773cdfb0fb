#pragma once
// The UI as the renderer and the hit tests both see it.
//
// Build() lays out every enabled canvas of the engine (root canvas transforms, rectangles,
// layout groups) and lists its graphics in draw order, first drawn first: world canvases, then
// screen canvases; by sorting order; then by hierarchy order of the canvases; inside a canvas in
// tree order (a parent before its children, earlier siblings first). A graphic listed later is
// on top of the ones before it, and the hit test takes the last one under the point.
//
// Screen positions go through the 2D frames of UiGeometry. An element's screen rectangle is its local rectangle scaled about its origin, unrotated: the
// renderer turns it by `rotation` about `pivot`; hit tests ignore the rotation.
//
// The element list is rebuilt by every Build() and its pointers are valid until the next change
// to the scene; read it within the call that built it.

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

class Camera;
class Canvas;
class Graphic;
class SceneObject;
class SpriteMask;
class Transform;
class UiRect;
class VerticalLayoutGroup;
enum class CanvasRenderMode;

struct UiElement {
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
  Canvas* canvas = nullptr;  // the root canvas
  bool world = false;        // on a world canvas: drawn in the 3D scene through `worldCorners`
  int sortingOrder = 0;
  int drawOrder = 0;  // index in the list

  Rect screenRect;      // pixels, unrotated
  Vec2 pivot{0, 0};     // pixels: the point `rotation` turns about
  Vec2 scale{1, 1};     // pixels per unit (text sizes)
  float rotation = 0;   // degrees, counter-clockwise
  Vec3 worldCorners[4]; // bottom-left, top-left, top-right, bottom-right
  bool onScreen = true; // false for a world canvas element with no camera or behind it

  float alpha = 1;  // product of the AlphaGroups above
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;  // clipRect applies (masks above)
  Rect clipRect;
  const SpriteMask* spriteMask = nullptr;  // the innermost sprite mask above, for a shaped clip
  bool visible = true;  // false for a sprite mask's own graphic that is not shown

  bool TakesRays() const;
  bool Contains(Vec2 screen) const;

  // Internal ordering keys.
  int group = 0;
  int sequence = 0;
};

class UiLayout : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::UiLayout;
  static UiLayout& Get();

  UiLayout();
  // At the end of every frame: Arrange(), so that root canvases sit where the screen is and
  // layout groups have arranged their children even when nothing draws or hits, and so that the
  // layout is where the frame left it before anything draws: a drawn frame's Build() has nothing
  // to move. (Were it laid out first thing in the next frame, what a frame built late, a menu
  // opened in it, would be laid out by the renderer between frames in a drawn run and in the
  // next frame in a headless one, and the two would change the scene in another order.)
  void OnRender() override;
  // Before the frame's updates, Arrange() only in the first frame and when the screen's size
  // changed since the last frame ended (a window resized): else the last frame's end left it so.
  void OnPointerPhase() override;

  // Lays out every enabled canvas as Build() does (root transforms, rectangles, layout groups),
  // without listing the elements: what the scene needs each frame when nothing draws or hits.
  // The trees are walked again only when something the last walk read may have changed since:
  // the canvases, their modes and sizes; a rectangle's fields, or its object moved through the
  // transform; a layout group's settings; a nested canvas or a layout group enabled, disabled or
  // destroyed; an object of the trees (or a child of one) activated, deactivated, added,
  // removed, reordered, destroyed or given a component. Else the root transforms are placed
  // (each checks its own inputs) and the rest is left where the last walk put it; when only
  // objects of the trees moved through their transforms, those alone are walked again (with
  // their parents when those arrange them).
  // Counts tell most frames that nothing changed without looking (UiChanges, UiRect::Changes(),
  // SceneObject::WatchedChanges() and WatchedMoves()).
  void Arrange();
  // Lays out and lists the elements: the renderer and the hit tests call it when they need them.
  const std::vector<UiElement>& Build();
  const std::vector<UiElement>& Elements() const { return _elements; }
  // The last element of the last Build() that takes rays at the point, or null.
  const UiElement* HitTest(Vec2 screen) const;
  // Lays out and hit-tests now, as Build() then HitTest() would, without putting the elements
  // in draw order or working out their world corners: Elements() then holds them unsorted.
  // While nothing the last list read for its elements that take rays has changed (the
  // canvases, the screen, the settings of the UI parts as UiChanges counts them, every
  // rectangle, activation, part and hierarchy of the trees, the local position, rotation and
  // scale of every object on the way to such an element), and no element of a world canvas
  // takes rays, the elements of the last list answer instead: Elements() then holds that list,
  // where an element that takes no rays may lie where that list found it. At the point of the
  // last answer, that answer is given again.
  const UiElement* HitTestNow(Vec2 screen);

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

private:
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clipRect;
    const SpriteMask* spriteMask = nullptr;
    int group = 0;
    int sortingOrder = 0;
  };
  void CollectRoots(bool inDrawOrder);
  void List(bool forHitTest);
  static bool DrawnBefore(const UiElement& a, const UiElement& b);
  enum class Tier { ScreenRoot, WorldRoot, Child };
  // Lays out the object and those below it, adding their records; `parent` is the index of its
  // parent's record (-1 for a root).
  void ArrangeTree(SceneObject& object, Tier tier, const Rect& parentRect, int parent);
  // Places the screen roots; then whether nothing the last walk of Arrange() read has changed,
  // once the parts that moved are walked again.
  bool ArrangedStill();

  bool _arrangedAtFrameEnd = false;
  Vec2 _screenAtFrameEnd{0, 0};

  // A root as the last walk or list read it.
  struct RootRecord {
    const Canvas* canvas = nullptr;
    bool screen = false;
    Vec2 size{0, 0};  // screen roots: in canvas units
    int sortingOrder = 0;
    size_t first = 0, end = 0;  // Arrange(): its objects in the walk's records
  };
  // One root's tree walked as Arrange() walks it, its records added to the walk's.
  void WalkTree(const RootRecord& record);
  // Walks again, alone, each part of one tree that is not as its last walk left it (an object
  // moved through its transform, with its parent when that one arranges its children; a layout
  // group whose settings changed): false when a walk finds another shape.
  bool RewalkChanged(const RootRecord& record, bool settingsChanged);
  // Whether the object of a record was moved through its transform since, or its layout group's
  // settings changed (looked at only when `settingsChanged`).
  bool ArrangedChanged(size_t index, bool settingsChanged);
  // What a look at the roots found them matching a set of records under: while none of it
  // changed (the roots collected, the UI settings, the watched parts, the device, the roots'
  // transforms, the records themselves), a look finds the same and places nothing.
  struct RootsLook {
    bool valid = false;  // the records matched, and every screen root is an overlay
    uint64_t roots = 0, settings = 0, watch = 0, device = 0;
    uint64_t versions = 0;  // the sum of the roots' transform versions, each only ever grows
  };
  // Places the screen roots, as a walk or a list would, whatever the answer; then whether
  // `still` holds and the roots are those of `records`, in the same modes, sizes and orders.
  bool RootsStill(const std::vector<RootRecord>& records, bool still, RootsLook& look) const;
  uint64_t RootVersions() const;
  mutable RootsLook _arrangedLook, _listedLook;
  uint64_t _rootsCollected = 0;  // bumped whenever the roots are collected or sorted again
  // What the last walk of Arrange() read: each root, and each object it laid out.
  struct ArrangedObject {
    SceneObject* object = nullptr;
    const UiRect* rect = nullptr;
    const VerticalLayoutGroup* group = nullptr;
    const Canvas* nested = nullptr;
    bool root = false;  // a root's own position is read back when it is next read, as a walk would
    Tier tier = Tier::Child;
    Rect parentRect;  // as the walk gave it
    int parent = -1;  // the index of its parent's record
    size_t end = 0;   // the index after the records of the objects below it
    uint64_t version = 0;  // its transform's, once its position was compared or synced
  };
  // What the last List() read: its roots in order, each object it visited, and the counts.
  struct ListedObject {
    const SceneObject* object = nullptr;
    Vec3 position{0, 0, 0};  // local
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    bool rays = false;  // it or an object below it has an element that takes rays
  };
  bool ListedStill();
  std::vector<RootRecord> _listedRoots;
  std::vector<ListedObject> _listedObjects;
  std::vector<ListedObject> _rayPaths;  // those of the listed objects on the way to an element that takes rays
  Vec2 _listedScreen{0, 0};
  bool _listedValid = false;
  bool _listedWorldRays = false;  // an element of a world canvas takes rays
  uint64_t _listedWatch = 0, _listedRects = 0, _listedSettings = 0, _listedElements = 0;
  uint64_t _listedMoves = 0;  // SceneObject::WatchedMoves() when the objects were last compared
  // The last answer of HitTestNow() and its point, while the list it came from holds.
  bool _hitValid = false;
  Vec2 _hitPoint{0, 0};
  const UiElement* _hit = nullptr;

  std::vector<RootRecord> _arrangedRoots;
  std::vector<ArrangedObject> _arranged;
  bool _arrangedValid = false;
  uint64_t _arrangedWatch = 0;  // SceneObject::WatchedChanges() after the walk
  uint64_t _arrangedRects = 0;  // UiRect's change count after the walk
  uint64_t _arrangedMoves = 0;     // SceneObject::WatchedMoves() after the walk
  uint64_t _arrangedSettings = 0;  // UiChanges::Count() after the walk
  // Lists the object's element and those below it; whether one of them takes rays.
  bool Visit(SceneObject& object, bool isRoot, const UiScreenFrame& frame, const Rect& rect, State state);

  std::vector<Canvas*> _canvases;
  uint64_t _registrations = 0;  // bumped by every Register and Unregister
  const std::vector<Canvas*>* _roots = &_collected;  // the last collected, or sorted
  // The roots as last collected (before any sort), and what they were collected under.
  std::vector<Canvas*> _collected;
  bool _collectedValid = false;
  uint64_t _collectedShape = 0, _collectedDestroys = 0, _collectedRegistrations = 0;
  // The roots as collected and as sorted by the last sort into draw order, and the shape count then.
  std::vector<Canvas*> _sortedFrom, _sortedRoots;
  // Where an object lies in the hierarchy order: its scene's rank, then the sibling indices from
  // its scene's root down (a parent before its children, earlier siblings first).
  static constexpr int kMaxDepth = 64;
  struct HierarchyPlace {
    int rank = 0;
    int depth = 0;
    int path[kMaxDepth];
  };
  static void PlaceOf(const SceneObject& object, HierarchyPlace& place);
  static bool HierarchyBefore(const HierarchyPlace& a, const HierarchyPlace& b);
  std::vector<HierarchyPlace> _places;  // the sorted roots', while sorting
  uint64_t _sortedShape = 0;
  bool _sortedValid = false;
  std::vector<UiElement> _elements;
  const Canvas* _root = nullptr;  // the root being visited
  bool _rootWorld = false;
  const Camera* _rootCamera = nullptr;
  int _groups = 0;
  bool _forHitTest = false;   // the list being made is for a hit test only
  bool _inDrawOrder = true;   // the list is sorted (and has its world corners)
};

}  // namespace platform
