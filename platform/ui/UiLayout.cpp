#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SpriteMask.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {
namespace {


// What a component is to the layout: the first of these kinds it is an instance of (a UiRect is
// none of the others).
enum class Role : uint8_t { None, AlphaGroup, Graphic, Canvas, SpriteMask, RectMask, LayoutGroup, Rect };

Role RoleOf(Component* c) {
  // A type local to this function keeps this TypeMemo instantiation apart from other callers that
  // also return a Role.
  struct Tag {};
  return TypeMemo<Tag, Role>(c, [](Component* o) {
    if (dynamic_cast<AlphaGroup*>(o)) return Role::AlphaGroup;
    if (dynamic_cast<Graphic*>(o)) return Role::Graphic;
    if (dynamic_cast<Canvas*>(o)) return Role::Canvas;
    if (dynamic_cast<SpriteMask*>(o)) return Role::SpriteMask;
    if (dynamic_cast<RectMask*>(o)) return Role::RectMask;
    if (dynamic_cast<VerticalLayoutGroup*>(o)) return Role::LayoutGroup;
    if (dynamic_cast<UiRect*>(o)) return Role::Rect;
    return Role::None;
  });
}

// Rectangles that do not meet give a zero size, not a negative one: x 0 to 10 with x 20 to 30
// gives x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
  const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Order of scenes: loaded scenes in load order, the persistent scene last.
int SceneRank(const Scene* scene) {
  Engine* engine = Engine::Current();
  if (!engine || !scene) return 0;
  SceneManager& scenes = engine->scenes();
  for (int i = 0; i < scenes.SceneCount(); ++i)
    if (scenes.GetSceneAt(i) == scene) return i;
  return scenes.SceneCount();
}

}  // namespace

void UiLayout::PlaceOf(const SceneObject& object, HierarchyPlace& place) {
  place.rank = SceneRank(object.GetScene());
  int reversed[kMaxDepth];
  int depth = 0;
  for (const SceneObject* o = &object; o && depth < kMaxDepth; o = o->Parent()) reversed[depth++] = o->GetSiblingIndex();
  for (int i = 0; i < depth; ++i) place.path[i] = reversed[depth - 1 - i];
  place.depth = depth;
}

bool UiLayout::HierarchyBefore(const HierarchyPlace& a, const HierarchyPlace& b) {
  if (a.rank != b.rank) return a.rank < b.rank;
  for (int i = 0; i < std::min(a.depth, b.depth); ++i)
    if (a.path[i] != b.path[i]) return a.path[i] < b.path[i];
  return a.depth < b.depth;
}

bool UiElement::TakesRays() const { return graphic && graphic->RaycastTarget() && blocksRaycasts && onScreen; }

bool UiElement::Contains(Vec2 screen) const {
  return onScreen && screenRect.Contains(screen) && (!clipped || clipRect.Contains(screen));
}

UiLayout& UiLayout::Get() { return Engine::CurrentModule<UiLayout>(); }

UiLayout::UiLayout() {
  _canvases.reserve(32);
  _elements.reserve(256);
  _arrangedRoots.reserve(32);
  _arranged.reserve(256);
  _listedRoots.reserve(32);
  _listedObjects.reserve(256);
  _rayPaths.reserve(256);
  _sortedFrom.reserve(32);
  _collected.reserve(32);
  _sortedRoots.reserve(32);
  _places.reserve(32);
}

void UiLayout::OnPointerPhase() {
  if (!_arrangedAtFrameEnd || _screenAtFrameEnd != Input::ScreenSize()) Arrange();
}

void UiLayout::OnRender() {
  Arrange();
  _arrangedAtFrameEnd = true;
  _screenAtFrameEnd = Input::ScreenSize();
}

void UiLayout::Register(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
  ++_registrations;
}

void UiLayout::Unregister(Canvas& canvas) {
  std::erase(_canvases, &canvas);
  ++_registrations;
}

void UiLayout::CollectRoots(bool inDrawOrder) {
  // Which registered canvases are active roots not being destroyed follows the scenes' shape
  // (activation, enabling, parents), the destructions asked for and the registrations only: while
  // none of them changed, the roots are those collected last, in the same order.
  if (_collectedValid && _collectedShape == SceneObject::ShapeChanges() &&
      _collectedDestroys == SceneObject::DestroyRequests() && _collectedRegistrations == _registrations) {
    _roots = &_collected;
  } else {
    _collected.clear();
    for (Canvas* c : _canvases)
      if (c->IsActiveAndEnabled() && !c->IsDestroyPending() && c->IsRootCanvas()) _collected.push_back(c);
    _roots = &_collected;
    ++_rootsCollected;
    _collectedValid = true;
    _collectedShape = SceneObject::ShapeChanges();
    _collectedDestroys = SceneObject::DestroyRequests();
    _collectedRegistrations = _registrations;
  }
  if (!inDrawOrder) return;
  // The order depends on the scenes' shape only (which scene, sibling places up the trees): the
  // same roots collected in the same order with no shape change since sort as they did.
  _roots = &_sortedRoots;
  if (_sortedValid && _sortedShape == SceneObject::ShapeChanges() && _collected == _sortedFrom) return;
  _sortedFrom = _collected;
  _sortedRoots = _collected;
  ++_rootsCollected;
  // Insertion sort of the roots with their places, each worked out once: few canvases, no
  // allocation once as many were sorted.
  std::vector<Canvas*>& roots = _sortedRoots;
  std::vector<HierarchyPlace>& places = _places;
  places.resize(roots.size());
  for (size_t i = 0; i < roots.size(); ++i) PlaceOf(roots[i]->sceneObject(), places[i]);
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && HierarchyBefore(places[j], places[j - 1]); --j) {
      std::swap(roots[j], roots[j - 1]);
      std::swap(places[j], places[j - 1]);
    }
  _sortedShape = SceneObject::ShapeChanges();
  _sortedValid = true;
}

void UiLayout::Arrange() {
  CollectRoots(false);  // each tree is laid out on its own: the order does not matter
  if (ArrangedStill()) {  // it placed the screen roots, and walked again the parts that moved
    // Still as checked now: the next frame compares with what holds now.
    _arrangedWatch = SceneObject::WatchedChanges();
    _arrangedRects = UiRect::_changes;
    _arrangedMoves = SceneObject::WatchedMoves();
    _arrangedSettings = UiChanges::Count();
    return;
  }
  _arrangedRoots.clear();
  _arrangedLook.valid = false;
  _arranged.clear();
  for (Canvas* root : *_roots) {
    RootRecord& record = _arrangedRoots.emplace_back();
    record.canvas = root;
    record.screen = root->RenderMode() != CanvasRenderMode::World;  // a root's own mode
    record.sortingOrder = root->SortingOrder();
    if (record.screen) record.size = root->PlaceRoot();
    record.first = _arranged.size();
    WalkTree(record);
    record.end = _arranged.size();
  }
  _arrangedValid = true;
  _arrangedWatch = SceneObject::WatchedChanges();
  _arrangedRects = UiRect::_changes;
  _arrangedMoves = SceneObject::WatchedMoves();
  _arrangedSettings = UiChanges::Count();
}

uint64_t UiLayout::RootVersions() const {
  uint64_t versions = 0;
  for (const Canvas* root : *_roots) versions += root->transform().Version();
  return versions;
}

bool UiLayout::RootsStill(const std::vector<RootRecord>& records, bool still, RootsLook& look) const {
  if (look.valid && look.roots == _rootsCollected && look.settings == UiChanges::Count() &&
      look.watch == SceneObject::WatchedChanges() && look.device == Input::DeviceChanges() &&
      look.versions == RootVersions())
    return still;
  const std::vector<Canvas*>& roots = *_roots;
  bool matched = records.size() == roots.size();
  bool overlays = true;
  for (size_t i = 0; i < roots.size(); ++i) {
    const Canvas* root = roots[i];
    const bool screen = root->RenderMode() != CanvasRenderMode::World;  // a root's own mode
    const Vec2 size = !screen ? Vec2(0) : root->PlacedStill() ? root->_placed.size : root->PlaceRoot();
    overlays = overlays && (!screen || root->RenderMode() == CanvasRenderMode::Overlay);
    if (!matched) continue;
    const RootRecord& record = records[i];
    if (record.canvas != root || record.screen != screen || record.size != size ||
        record.sortingOrder != root->SortingOrder())
      matched = false;
  }
  look = {matched && overlays, _rootsCollected, UiChanges::Count(), SceneObject::WatchedChanges(),
          Input::DeviceChanges(), RootVersions()};
  return still && matched;
}

void UiLayout::WalkTree(const RootRecord& record) {
  SceneObject& root = record.canvas->sceneObject();
  if (record.screen)
    ArrangeTree(root, Tier::ScreenRoot,
                {-record.size.x * 0.5f, -record.size.y * 0.5f, record.size.x, record.size.y}, -1);  // CanvasRect
  else
    ArrangeTree(root, Tier::WorldRoot, {}, -1);
}

bool UiLayout::ArrangedStill() {
  if (!RootsStill(_arrangedRoots,
                  _arrangedValid && _arrangedWatch == SceneObject::WatchedChanges() && _arrangedRects == UiRect::_changes,
                  _arrangedLook))
    return false;
  // No transform of the trees written and no setting of their parts changed (a destruction asked
  // for, a part enabled or disabled, would have been counted with the shape): every object below
  // is as the walk left it.
  if (_arrangedMoves == SceneObject::WatchedMoves() && _arrangedSettings == UiChanges::Count()) return true;
  const bool settingsChanged = _arrangedSettings != UiChanges::Count();
  for (const RootRecord& record : _arrangedRoots)
    if (!RewalkChanged(record, settingsChanged)) return false;  // not the same shape after all: a full walk
  return true;
}

inline bool UiLayout::ArrangedChanged(size_t index, bool settingsChanged) {
  ArrangedObject& a = _arranged[index];
  if (settingsChanged && a.group && !(a.group->_arranged == a.group->Current())) return true;
  // Every write of a local value bumps the version: an unchanged one tells that nothing moved it.
  const Transform& t = a.object->transform();
  if (t.Version() == a.version) return false;
  if (const UiRect* r = a.rect; r && !a.root && r->_synced) {
    const Vec3 lp = t.LocalPosition();
    if (lp.x != r->_appliedLocal.x || lp.y != r->_appliedLocal.y) return true;
  }
  a.version = t.Version();  // moved with a parent, or back where it was
  return false;
}

bool UiLayout::RewalkChanged(const RootRecord& record, bool settingsChanged) {
  // The shape of every tree is as the last walk left it (else a count would have moved), so a
  // walk of a part visits the same objects in the same order and its records take the place of
  // its old ones. A walk of the unchanged parts would change nothing: a rectangle in place is
  // left there, a layout group with the same settings and children arranges them as they are.
  for (size_t i = record.first; i < record.end;) {
    if (!ArrangedChanged(i, settingsChanged)) {
      ++i;
      continue;
    }
    // A moved object among the children a layout group arranges is arranged again by it.
    size_t from = i;
    if (const int parent = _arranged[i].parent; parent >= 0 && _arranged[static_cast<size_t>(parent)].group)
      from = static_cast<size_t>(parent);
    const ArrangedObject start = _arranged[from];
    const size_t count = start.end - from;
    const size_t at = _arranged.size();
    ArrangeTree(*start.object, start.tier, start.parentRect, start.parent);
    if (_arranged.size() - at != count) return false;
    // The walk's records, moved into place: their indices as the old ones had them.
    const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(from) - static_cast<std::ptrdiff_t>(at);
    for (size_t k = at; k < _arranged.size(); ++k) {
      ArrangedObject& moved = _arranged[k];
      if (k != at) moved.parent = static_cast<int>(moved.parent + shift);
      moved.end = static_cast<size_t>(static_cast<std::ptrdiff_t>(moved.end) + shift);
    }
    std::copy(_arranged.begin() + static_cast<std::ptrdiff_t>(at), _arranged.end(),
              _arranged.begin() + static_cast<std::ptrdiff_t>(from));
    _arranged.resize(at);
    i = start.end;
  }
  return true;
}

void UiLayout::ArrangeTree(SceneObject& object, Tier tier, const Rect& parentRect, int parent) {
  // What Build does to the scene, in the same order, without listing elements: the object's
  // rectangle follows its parent's (a screen-space root's is the screen, given as the parent's),
  // its layout group arranges its children, then each active child in order.
  const Canvas* nested = nullptr;
  VerticalLayoutGroup* layoutGroup = nullptr;
  const UiRect* rect = nullptr;
  for (int i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.GetComponentAt(i);
    if (c->IsDestroyPending()) continue;
    switch (RoleOf(c)) {
      case Role::Canvas:
        if (!nested) nested = ComponentCast<Canvas>(c);
        break;
      case Role::LayoutGroup:
        if (auto* vl = ComponentCast<VerticalLayoutGroup>(c); vl->Enabled()) layoutGroup = vl;
        break;
      case Role::Rect:
        if (!rect) rect = ComponentCast<UiRect>(c);
        break;
      default: break;
    }
  }
  object.Watch();
  const size_t index = _arranged.size();
  _arranged.push_back({&object, rect, layoutGroup, nested, tier != Tier::Child, tier, parentRect, parent, 0});
  Rect own;
  if (tier == Tier::ScreenRoot) {
    if (rect) rect->MirrorSize({parentRect.width, parentRect.height});
    own = parentRect;
  } else if (rect) {
    rect->SyncIn(parentRect);
    own = rect->RectIn(parentRect);
  }
  _arranged[index].version = object.transform().Version();
  if (!(tier == Tier::Child && nested && !nested->Enabled())) {
    if (layoutGroup) layoutGroup->ArrangeIn(own);
    for (int i = 0; i < object.ChildCount(); ++i) {
      SceneObject* child = object.GetChild(i);
      if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
      ArrangeTree(*child, Tier::Child, own, static_cast<int>(index));
    }
  }
  _arranged[index].end = _arranged.size();
}

// Makes a new list on every call; only HitTestNow reuses an old one.
const std::vector<UiElement>& UiLayout::Build() {
  List(false);
  return _elements;
}

void UiLayout::List(bool forHitTest) {
  _forHitTest = forHitTest;
  _elements.clear();
  _groups = 0;
  CollectRoots(true);
  _listedValid = false;
  _hitValid = false;
  _listedWorldRays = false;
  _listedRoots.clear();
  _listedLook.valid = false;
  _listedObjects.clear();
  _listedScreen = Input::ScreenSize();

  for (Canvas* root : *_roots) {
    RootRecord& record = _listedRoots.emplace_back();
    record.canvas = root;
    record.screen = root->IsScreenSpace();
    record.sortingOrder = root->SortingOrder();
    _root = root;
    _rootWorld = !root->IsScreenSpace();
    _rootCamera = _rootWorld ? root->ViewCamera() : nullptr;
    State state;
    state.group = _groups++;
    state.sortingOrder = root->SortingOrder();
    SceneObject& object = root->sceneObject();
    const UiRect* rect = object.GetComponent<UiRect>();
    if (_rootWorld) {
      Rect local = rect ? (rect->SyncIn({}), rect->RectIn({})) : Rect{};
      Visit(object, true, {}, local, state);
    } else {
      root->SyncRootTransform();
      if (rect) rect->MirrorCanvas(*root);
      record.size = root->SizeInUnits();
      Visit(object, true, UiGeometry::RootFrame(*root), UiGeometry::CanvasRect(*root), state);
    }
  }
  _root = nullptr;
  _rootCamera = nullptr;
  _rayPaths.clear();
  for (const ListedObject& o : _listedObjects)
    if (o.rays) _rayPaths.push_back(o);
  _listedValid = true;
  _listedWatch = SceneObject::WatchedChanges();
  _listedRects = UiRect::_changes;
  _listedSettings = UiChanges::Count();
  _listedElements = UiChanges::ElementCount();
  _listedMoves = SceneObject::WatchedMoves();

  for (size_t i = 0; i < _elements.size(); ++i) _elements[i].sequence = static_cast<int>(i);
  _inDrawOrder = !forHitTest;
  if (forHitTest) return;  // HitTest finds the top-most element without the sort
  std::sort(_elements.begin(), _elements.end(), DrawnBefore);
  for (size_t i = 0; i < _elements.size(); ++i) _elements[i].drawOrder = static_cast<int>(i);
}

bool UiLayout::DrawnBefore(const UiElement& a, const UiElement& b) {
  // When just one of the two is on a world canvas, that one is drawn first whatever the sorting
  // orders: world order 5 still lies under screen order -1.
  if (a.world != b.world) return a.world;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (a.group != b.group) return a.group < b.group;
  return a.sequence < b.sequence;
}

const UiElement* UiLayout::HitTestNow(Vec2 screen) {
  if (!ListedStill()) List(true);
  else if (_hitValid && _hitPoint == screen) return _hit;
  _hit = HitTest(screen);
  _hitPoint = screen;
  _hitValid = true;
  return _hit;
}

bool UiLayout::ListedStill() {
  CollectRoots(true);
  // Every setting, rectangle, activation, part and hierarchy the list read is counted (a
  // destruction asked for among the trees too): while none of the counts moved, only the
  // transforms may differ.
  if (!RootsStill(_listedRoots, _listedValid && _listedWatch == SceneObject::WatchedChanges() &&
                                    _listedRects == UiRect::_changes && _listedSettings == UiChanges::Count() &&
                                    _listedElements == UiChanges::ElementCount() &&
                                    _listedScreen == Input::ScreenSize(),
                  _listedLook))
    return false;
  if (_listedWorldRays) return false;  // projected through a camera that may have moved
  if (_listedMoves == SceneObject::WatchedMoves()) return true;
  // Something of the trees was moved: the elements that take rays lie where they were listed
  // while every object on the way to one is where the list found it.
  for (const ListedObject& o : _rayPaths) {
    const Transform& t = o.object->transform();
    if (t.LocalPosition() != o.position || t.LocalRotation() != o.rotation || t.LocalScale() != o.scale) return false;
  }
  _listedMoves = SceneObject::WatchedMoves();
  return true;
}

bool UiLayout::Visit(SceneObject& object, bool isRoot, const UiScreenFrame& frame, const Rect& rect, State state) {
  const AlphaGroup* alphaGroup = nullptr;
  Graphic* graphic = nullptr;
  const Canvas* nested = nullptr;
  const SpriteMask* spriteMask = nullptr;
  bool rectMask = false;
  VerticalLayoutGroup* layoutGroup = nullptr;
  object.Watch();
  const Transform& t = object.transform();
  const size_t listedAt = _listedObjects.size();
  _listedObjects.push_back({&object, t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
  for (int i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.GetComponentAt(i);
    if (c->IsDestroyPending()) continue;
    const Role role = RoleOf(c);
    switch (role) {
      case Role::None:
      case Role::Rect: break;
      case Role::AlphaGroup: if (!alphaGroup) alphaGroup = ComponentCast<AlphaGroup>(c); break;
      case Role::Graphic: if (!graphic) graphic = ComponentCast<Graphic>(c); break;
      case Role::Canvas: if (!nested) nested = ComponentCast<Canvas>(c); break;
      case Role::SpriteMask:
        if (auto* sm = ComponentCast<SpriteMask>(c); sm->Enabled()) spriteMask = sm;
        break;
      case Role::RectMask: rectMask = rectMask || ComponentCast<RectMask>(c)->Enabled(); break;
      case Role::LayoutGroup:
        if (auto* vl = ComponentCast<VerticalLayoutGroup>(c); vl->Enabled()) layoutGroup = vl;
        break;
    }
  }

  if (!isRoot && nested) {
    if (!nested->Enabled()) return false;
    if (nested->OverrideSorting()) {
      state.group = _groups++;
      state.sortingOrder = nested->SortingOrder();
    }
  }
  if (alphaGroup && alphaGroup->Enabled()) {
    if (alphaGroup->IgnoreParentGroups()) {
      state.alpha = alphaGroup->ClampedAlpha();
      state.interactable = alphaGroup->Interactable();
      state.blocksRaycasts = alphaGroup->BlocksRaycasts();
    } else {
      state.alpha *= alphaGroup->ClampedAlpha();
      state.interactable = state.interactable && alphaGroup->Interactable();
      state.blocksRaycasts = state.blocksRaycasts && alphaGroup->BlocksRaycasts();
    }
  }

  // Corners and the screen rectangle are worked out only for what uses them: an element or a mask.
  const bool listed = graphic && graphic->Enabled();
  Vec3 corners[4];
  Rect screen;
  bool onScreen = true;
  if (listed || spriteMask || rectMask) {
    if (_rootWorld) onScreen = UiGeometry::Project(object.transform(), rect, _rootCamera, corners, screen);
    else screen = UiGeometry::ToScreen(frame, rect);
  }
  if (listed && !_rootWorld && !_forHitTest) {  // the corners are for drawing
    const Mat4& m = object.transform().LocalToWorld();
    corners[0] = Vec3(m * Vec4(rect.XMin(), rect.YMin(), 0, 1));
    corners[1] = Vec3(m * Vec4(rect.XMin(), rect.YMax(), 0, 1));
    corners[2] = Vec3(m * Vec4(rect.XMax(), rect.YMax(), 0, 1));
    corners[3] = Vec3(m * Vec4(rect.XMax(), rect.YMin(), 0, 1));
  }

  if (listed) {
    UiElement& e = _elements.emplace_back();
    e.graphic = graphic;
    e.object = &object;
    e.canvas = const_cast<Canvas*>(_root);
    e.world = _rootWorld;
    e.sortingOrder = state.sortingOrder;
    e.group = state.group;
    e.screenRect = screen;
    e.pivot = _rootWorld ? screen.Center() : frame.origin;
    e.scale = _rootWorld ? Vec2(1) : frame.scale;
    e.rotation = _rootWorld ? 0 : frame.rotation;
    for (int i = 0; i < 4; ++i) e.worldCorners[i] = corners[i];
    e.onScreen = onScreen;
    e.alpha = state.alpha;
    e.interactable = state.interactable;
    e.blocksRaycasts = state.blocksRaycasts;
    e.clipped = state.clipped;
    e.clipRect = state.clipRect;
    e.spriteMask = state.spriteMask;
    e.visible = !(spriteMask && !spriteMask->ShowMaskGraphic());
    if (_rootWorld && graphic->RaycastTarget()) _listedWorldRays = true;
  }
  bool rays = listed && _elements.back().TakesRays();

  if (spriteMask || rectMask) {
    state.clipRect = state.clipped ? Intersect(state.clipRect, screen) : screen;
    state.clipped = true;
    if (spriteMask) state.spriteMask = spriteMask;
  }
  if (layoutGroup) layoutGroup->ArrangeIn(rect);

  for (int i = 0; i < object.ChildCount(); ++i) {
    SceneObject* child = object.GetChild(i);
    if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
    Rect childRect;
    if (const UiRect* r = child->GetComponent<UiRect>()) {
      r->SyncIn(rect);
      childRect = r->RectIn(rect);
    }
    if (Visit(*child, false, _rootWorld ? UiScreenFrame{} : UiGeometry::Compose(frame, child->transform()), childRect,
              state))
      rays = true;
  }
  _listedObjects[listedAt].rays = rays;
  return rays;
}

const UiElement* UiLayout::HitTest(Vec2 screen) const {
  if (!_inDrawOrder) {
    // Listed for a hit test only: the element drawn last of those under the point.
    const UiElement* top = nullptr;
    // One pass keeps the element drawn latest so far, which gives the answer a sorted list would
    // without paying for the sort.
    for (const UiElement& e : _elements)
      if (e.TakesRays() && e.Contains(screen) && (!top || DrawnBefore(*top, e))) top = &e;
    return top;
  }
  // Goes from the last drawn element down, so the first match is the top-most. The index is tested
  // before it is decremented, so an empty list ends at once and the unsigned index never wraps
  // inside the loop.
  for (size_t i = _elements.size(); i-- > 0;) {
    const UiElement& e = _elements[i];
    if (e.TakesRays() && e.Contains(screen)) return &e;
  }
  return nullptr;
}

}  // namespace platform
