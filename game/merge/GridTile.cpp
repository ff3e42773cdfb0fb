/*
 * Holds a tile's item reference and empty flag, which IsEmpty() reads together: a reset clears
 * both, and placing an item takes SetItemViewModel and SetIsEmpty(false).
 */
#include "game/merge/GridTile.h"

#include "game/merge/ItemViewModel.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleEffect.h"

namespace game::merge {

void GridTile::SetTileParticles(platform::ParticleEffect* particles) { _tileParticles.Reset(particles); }

void GridTile::SetItemViewModel(ItemViewModel* item) { _itemViewModel.Reset(item); }

platform::Vec3 GridTile::GetPosition() const { return transform().Position(); }

void GridTile::Initialize() { ResetTile(); }

void GridTile::ResetTile() {
  // Only the reference is dropped; the item's object is left alone.
  _itemViewModel.Reset();
  _isEmpty = true;
}

void GridTile::VisualFeedback() {
  if (platform::ParticleEffect* particles = _tileParticles.Get()) particles->Play();
}

}  // namespace game::merge
