/*
 * Turns a press, drag and release into a move, a merge or a return of the item. A press records
 * depth and grab offset, drags use both to place the item, and a delayed release picks the nearest
 * tile and resolves the outcome. The tile's item and the item's previousTile refer to each other
 * and have to change together. The pointer handlers and the delayed release all test _canInteract,
 * so clearing it also cancels a release that is still pending.
 */
#include "game/merge/ItemViewModel.h"

#include <algorithm>

#include "framework/camera/CameraManager.h"
#include "game/core/ISoundService.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/ServiceDI.h"
#include "game/merge/GridSystem.h"
#include "game/merge/GridTile.h"
#include "game/merge/ItemView.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Invoke.h"
#include "platform/tween/Tweens.h"

namespace game::merge {

namespace {

constexpr float kPulseScale = 1.25f;
constexpr float kPulseDuration = 0.4f;
constexpr float kHeldHeight = 0.4f;
constexpr float kReleaseDelay = 0.05f;
constexpr float kSettleDuration = 0.2f;
constexpr float kShrinkDuration = 0.15f;

// Never undefined for an inverted designer box: the minimum wins.
float Confine(float value, float min, float max) { return std::max(min, std::min(value, max)); }

// One shared constant instance, since the caller keeps a reference to it.
const ItemInputConfig& DefaultInput() {
  static const ItemInputConfig defaults;
  return defaults;
}

}  // namespace

void ItemViewModel::Initialize() {
  // A second run would subscribe again and put the item back to level 1.
  if (_initialized) return;
  _initialized = true;
  _camera.Reset(GameCamera());
  _itemView.Reset(GetComponent<ItemView>());
  if (ItemView* view = _itemView.Get()) view->Initialize();
  else platform::Assert::Fail("[Merge] The item \"" + sceneObject().Name() + "\" has no ItemView");
  _itemModel = ItemModel{};
  _gridSystem.Reset(GridSystem::Instance());
  // The resting scale is recorded before any pulse, so that the end of a hold can restore it.
  _startScale = transform().LocalScale();
  _hapticService = core::ServiceDI::get().GetSingle<core::IHapticService>();
  _connections.emplace_back(core::LevelEvents::onLevelWin.Subscribe(this, &ItemViewModel::OnLevelWin));
  _connections.emplace_back(core::LevelEvents::onLevelDefeat.Subscribe(this, &ItemViewModel::OnLevelDefeat));
}

void ItemViewModel::OnDestroy() {
  _connections.clear();
}

core::ITEM_TYPE ItemViewModel::EquipmentType() const {
  const ItemView* view = _itemView.Get();
  return view ? view->itemType() : core::ITEM_TYPE::WEAPON;
}

// Tries the cached camera, then the camera manager's, then the main camera. The search is repeated
// while the cache is empty, and the result may still be null.
platform::Camera* ItemViewModel::GameCamera() {
  if (platform::Camera* camera = _camera.Get()) return camera;
  platform::Camera* camera = nullptr;
  if (auto* manager = framework::camera::CameraManager::Instance()) camera = manager->Camera();
  if (!camera) camera = platform::Camera::Main();
  _camera.Reset(camera);
  return camera;
}

// Uses the cached camera and the depth from the press, so OnPointerDown has to fill both first.
// Without a camera the item's own position is returned, which keeps a drag from throwing it
// elsewhere.
platform::Vec3 ItemViewModel::FingerWorldPosition(const platform::Vec2& screen) const {
  const platform::Camera* camera = _camera.Get();
  return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, _zCoord}) : transform().Position();
}

void ItemViewModel::Vibrate(core::HapticPreset preset) const {
  if (_hapticService) _hapticService->Vibrate(preset);
}

void ItemViewModel::KillPulse() { _scaleShakingSequence.Kill(); }

void ItemViewModel::OnPointerDown(const platform::PointerEvent& e) {
  if (!_canInteract) return;
  platform::Camera* camera = GameCamera();
  if (!camera) {
    platform::Log::Error("[Merge] There is no game camera; the item cannot be dragged");
    return;
  }
  // The depth must be set before the next line, which already converts the finger position with
  // it.
  _zCoord = camera->WorldToScreenPoint(transform().Position()).z;
  // Keeps the grabbed point under the finger. An item at x 1.0 pressed at 1.2 gets offset -0.2, so
  // a finger at 2.0 puts it at 1.8 instead of snapping its centre to the finger.
  _offset = transform().LocalPosition() - FingerWorldPosition(e.position);
  Vibrate(core::HapticPreset::LightImpact);
  if (ItemView* view = _itemView.Get()) view->SetLabelOnTop(true);
  // A press during the settle tween takes the item from it.
  _settleTween.Kill();
  // The handle is about to be overwritten; a pulse still running would otherwise loop on with
  // nothing left to stop it.
  KillPulse();
  // Endless yoyo loops swing between the current scale and 1.25 times it, 0.8 s for a full swing,
  // until KillPulse.
  _scaleShakingSequence = platform::tween::NewSequence()
                              .Append(platform::tween::Scale(transform(), transform().LocalScale() * kPulseScale,
                                                             kPulseDuration))
                              .SetLoops(-1, platform::LoopType::Yoyo)
                              .SetTarget(&sceneObject());
}

void ItemViewModel::OnPointerDrag(const platform::PointerEvent& e) {
  if (!_canInteract) return;
  const ItemInputConfig& box = _input ? *_input : DefaultInput();
  const platform::Vec3 finger = FingerWorldPosition(e.position);
  // With the default box a target of 2.9 is held at 2.25, which still rounds to tile 2.
  const float x = Confine(finger.x + _offset.x, box.xBoundsMin(), box.xBoundsMax());
  const float z = Confine(finger.z + _offset.z, box.zBoundsMin(), box.zBoundsMax());
  transform().SetPosition({x, kHeldHeight, z});
}

void ItemViewModel::OnPointerUp(const platform::PointerEvent&) {
  if (!_canInteract) return;
  platform::Invoke(*this, kReleaseDelay, [this] { ResolveRelease(); });
}

void ItemViewModel::ResetAfterHold() {
  Vibrate(core::HapticPreset::LightImpact);
  if (ItemView* view = _itemView.Get()) view->SetLabelOnTop(false);
  // The pulse can stop at any point of its swing, so the scale is set from the stored value.
  transform().SetLocalScale(_startScale);
  KillPulse();
}

void ItemViewModel::ResolveRelease() {
  // Tested again because the item may have been taken, or the level ended, during the delay.
  if (!_canInteract) return;
  ResetAfterHold();
  GridSystem* grid = _gridSystem.Get();
  const platform::Vec3 position = transform().Position();
  // The tile is chosen by the item's confined position, not by the finger, which may be far
  // outside the board.
  GridTile* tile = grid ? grid->GetTile(position.x, position.z) : nullptr;
  if (!tile) {
    platform::Log::Error("[Merge] There is no board tile to release the item on");
    if (GridTile* own = _itemModel.previousTile.Get()) transform().SetPosition(own->GetPosition());
    return;
  }
  if (tile->IsEmpty()) {
    SettleOn(*tile);
    return;
  }
  // The item's own tile is not empty while it is held, so a drop at home arrives here with `other`
  // being this item.
  const ItemViewModel* other = tile->itemViewModel();
  ResolveMerge(*tile, other && CheckMergePotential(*this, *other));
}

bool ItemViewModel::CheckMergePotential(const ItemViewModel& a, const ItemViewModel& b) {
  if (a.EquipmentType() != b.EquipmentType()) return false;
  if (a._itemModel.currentLevel != b._itemModel.currentLevel) return false;
  // Keeps an item from merging with itself: dropped on its own tile, kind and level match
  // trivially and this test alone fails.
  return a._itemModel.previousTile.Get() != b._itemModel.previousTile.Get();
}

void ItemViewModel::SettleOn(GridTile& tile) {
  tile.SetItemViewModel(this);
  tile.SetIsEmpty(false);
  // Freeing the old tile is skipped when it is the same one, as that would erase the occupancy
  // just written.
  if (GridTile* old = _itemModel.previousTile.Get(); old && old != &tile) old->ResetTile();
  _itemModel.previousTile.Reset(&tile);
  tile.VisualFeedback();
  // The tile data is already final here and the tween just moves the item, so a purchase during
  // these 0.2 s sees the tile as taken.
  _settleTween = platform::tween::Move(transform(), tile.GetPosition(), kSettleDuration)
      .SetEase(platform::Ease::OutBack)
      .OnComplete([this] { KillPulse(); });
}

void ItemViewModel::ResolveMerge(GridTile& tile, bool potential) {
  if (!potential) {
    // No tile changed hands, so moving the item back is enough.
    if (GridTile* own = _itemModel.previousTile.Get()) transform().SetPosition(own->GetPosition());
    return;
  }
  // Has to precede SetItemViewModel(this); afterwards the tile would return this item and it would
  // hide itself.
  if (ItemViewModel* other = tile.itemViewModel()) other->sceneObject().SetActive(false);
  if (GridTile* old = _itemModel.previousTile.Get()) old->ResetTile();
  tile.SetItemViewModel(this);
  tile.SetIsEmpty(false);
  _itemModel.previousTile.Reset(&tile);
  // Placed before UpdateVisual, which takes the effect position and the hop's base height from the
  // transform; otherwise both would start from the held height of 0.4.
  transform().SetPosition(tile.GetPosition());
  // The model still holds the old level here, so two items of level 2 show 3, and the next line
  // makes the model agree.
  if (ItemView* view = _itemView.Get()) view->UpdateVisual(_itemModel.currentLevel + 1);
  _itemModel.currentLevel += 1;
  core::PlaySound("merge");
  Vibrate(core::HapticPreset::MediumImpact);
}

void ItemViewModel::InteractWithPlayer() {
  // Frees the tile at once, so a new item can land there while this one is still shrinking.
  if (GridTile* tile = _itemModel.previousTile.Get()) tile->ResetTile();
  // The pulse of the hold would fight the shrink.
  KillPulse();
  platform::SceneObject* self = &sceneObject();
  platform::tween::Scale(transform(), platform::Vec3{0, 0, 0}, kShrinkDuration)
      .SetEase(platform::Ease::InBack)
      .OnComplete([self] { self->SetActive(false); });
  Vibrate(core::HapticPreset::LightImpact);
  const int32_t level = _itemModel.currentLevel;
  switch (EquipmentType()) {
    case core::ITEM_TYPE::WEAPON: core::PlayerEvents::onNewGunSkin.Raise(level); break;
    case core::ITEM_TYPE::AMMO: core::PlayerEvents::onNewBulletSkin.Raise(level); break;
    // A magazine is announced without its level, unlike the other two kinds.
    case core::ITEM_TYPE::MAGAZINE: core::PlayerEvents::onNewMagazine.Raise(); break;
  }
  // Makes the pending ResolveRelease return early; otherwise it would put the shrinking item back
  // on a tile.
  _canInteract = false;
}

// Nothing in this class sets the flag back to true, so the freeze lasts for the item's lifetime.
void ItemViewModel::OnLevelWin() { _canInteract = false; }

void ItemViewModel::OnLevelDefeat() { _canInteract = false; }

}  // namespace game::merge
