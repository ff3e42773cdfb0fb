/*
 * Shows a merge item's level through a label and one active model, and plays the effects around
 * it. Initialize sets up level 1; after a merge, UpdateVisual changes label and model, raises the
 * merge effect event and starts the hop. Text, effect and models are optional: an empty ref skips
 * its step.
 */
#include "game/merge/ItemView.h"

#include "game/core/FXEvents.h"
#include "platform/base/Format.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/tween/Tweens.h"

namespace game::merge {

namespace {

constexpr float kSpinDuration = 0.35f;
constexpr float kJumpHeight = 4;
constexpr float kFallDuration = 0.2f;
// Above the labels of the items lying on the board (order 0).
constexpr int kHeldLabelOrder = 10;

}  // namespace

void ItemView::AddSkinModel(platform::SceneObject& model) { _skinModels.emplace_back(&model); }

void ItemView::SetLevelText(platform::WorldText* text) { _levelTxt.Reset(text); }

void ItemView::SetLabelOnTop(bool onTop) {
  if (platform::WorldText* text = _levelTxt.Get()) text->sortingOrder = onTop ? kHeldLabelOrder : 0;
}

void ItemView::SetAppearanceFX(platform::ParticleEffect* effect) { _appearanceFX.Reset(effect); }

platform::SceneObject* ItemView::ActiveSkin() const {
  for (const auto& skin : _skinModels)
    if (skin && skin->ActiveSelf()) return skin.Get();
  return nullptr;
}

void ItemView::Initialize() {
  SetLevelLabel(1);
  SetNewSkin(1);
  if (platform::ParticleEffect* effect = _appearanceFX.Get()) effect->Play();
}

void ItemView::SetLevelLabel(int32_t level) {
  if (platform::WorldText* text = _levelTxt.Get()) text->SetText(platform::Format::Composite("{0}", level));
}

void ItemView::SetNewSkin(int32_t level) {
  // Widened to 64 bits so that subtracting one cannot overflow for the lowest level value.
  const int64_t index = static_cast<int64_t>(level) - 1;
  // Returns before hiding anything: with three models, level 4 gives index 3 and the level 3 model
  // stays visible, while the label still shows 4.
  if (_skinModels.empty() || index < 0 || index >= static_cast<int64_t>(_skinModels.size())) return;
  for (const auto& skin : _skinModels)
    if (skin) skin->SetActive(false);
  if (platform::SceneObject* shown = _skinModels[static_cast<size_t>(index)].Get()) shown->SetActive(true);
}

void ItemView::UpdateVisual(int32_t newLevel) {
  SetLevelLabel(newLevel);
  SetNewSkin(newLevel);
  // Raised before the hop starts, so the effect appears at the resting position.
  core::FXEvents::onMergeFX.Raise(transform().Position());
  JumpAnimation();
}

void ItemView::JumpAnimation() {
  platform::Transform& t = transform();
  // Kept by value for the fall, because by then the transform is at the top of the hop. From
  // height 0 the item rises to 4 and returns to 0.
  const float startHeight = t.Position().y;
  platform::tween::LocalRotate(t, {0, 0, 360}, kSpinDuration, platform::RotateMode::FastBeyond360)
      .SetEase(platform::Ease::OutSine);
  platform::tween::MoveY(t, startHeight + kJumpHeight, kSpinDuration).OnComplete([&t, startHeight] {
    platform::tween::MoveY(t, startHeight, kFallDuration).SetEase(platform::Ease::OutBack);
  });
}

void ItemView::SetPosition(const platform::Vec3& position) { transform().SetPosition(position); }

void ItemView::SetParent(platform::Transform* parent) { transform().SetParent(parent); }

}  // namespace game::merge
