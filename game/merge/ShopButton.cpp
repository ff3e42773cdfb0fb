/*
 * Turns a tap into a purchase and keeps the button's tint in step with the money.
 * CheckPossibilityToBuy takes the money, raises the price and then announces the item. That event
 * comes back to CheckNoMoneyForBuying, which can only grey the button, while
 * UpdateButtonEnoughMoney can only restore its colour. Both compare the player record with
 * _currentPrice through CanAfford. Initialize has to run first, because it makes the subscriptions
 * and saves the active colour.
 */
#include "game/merge/ShopButton.h"

#include "game/core/GridEvents.h"
#include "game/core/ISoundService.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveMaster.h"
#include "game/merge/GridSystem.h"
#include "platform/base/Format.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"

namespace game::merge {

void ShopButton::SetPriceText(platform::WorldText* text) { _priceText.Reset(text); }

void ShopButton::SetButtonMesh(platform::MeshRenderer* mesh) { _buttonMesh.Reset(mesh); }

void ShopButton::SetShopParticles(platform::ParticleEffect* particles) { _shopParticles.Reset(particles); }

void ShopButton::Initialize() {
  // A second run would subscribe both handlers twice and could save the grey tint as the active
  // colour.
  if (_initialized) return;
  _initialized = true;
  _connections.emplace_back(core::GridEvents::onCreateNewItem.Subscribe(this, &ShopButton::CheckNoMoneyForBuying));
  _connections.emplace_back(core::LevelEvents::onUpdateMoney.Subscribe(this, &ShopButton::UpdateButtonEnoughMoney));
  SetPrice(kStartPrice);
  // Read before the money check below, which may already grey the material.
  if (platform::MeshRenderer* mesh = _buttonMesh.Get()) _initColor = mesh->GetMaterial().GetColor(BaseColor);
  else platform::Assert::Fail("[Shop] The button \"" + sceneObject().Name() + "\" has no mesh to tint");
  CheckNoMoneyForBuying(_itemType);
}

void ShopButton::OnDestroy() {
  _connections.clear();
}

void ShopButton::OnPointerDown(const platform::PointerEvent&) { CheckPossibilityToBuy(); }

void ShopButton::SetPrice(int32_t value) {
  _currentPrice = value;
  if (platform::WorldText* text = _priceText.Get()) text->SetText(platform::Format::Composite("${0}", value));
}

// Money equal to the price is enough, and a missing record counts as too poor.
bool ShopButton::CanAfford() const {
  const core::PlayerSave* save = core::SaveMaster::PlayerSave();
  return save && save->Money >= _currentPrice;
}

void ShopButton::CheckPossibilityToBuy() {
  core::PlayerSave* save = core::SaveMaster::PlayerSave();
  if (!save) {
    platform::Log::Error("[Shop] SaveMaster is missing; nothing can be bought");
    return;
  }
  const GridSystem* grid = GridSystem::Instance();
  if (save->Money < _currentPrice || !grid || !grid->IsAnyEmptyTile()) {
    core::PlaySound("refused");
    return;
  }
  // A refusal here is silent and costs nothing, because no money has been taken yet.
  if (!grid->CanCreateItem(_itemType)) return;
  // The old price is paid before it rises: at 10, the player pays 10 and the label then shows 15.
  save->SpendMoney(_currentPrice);
  core::PlaySound("purchase");
  SetPrice(_currentPrice + kPriceStep);
  if (platform::ParticleEffect* particles = _shopParticles.Get()) particles->Play();
  // Raised last, so listeners judge the money left against the new price: 22 at price 10 leaves
  // 12, below 15, and this button greys.
  core::GridEvents::onCreateNewItem.Raise(_itemType);
}

void ShopButton::CheckNoMoneyForBuying(core::ITEM_TYPE) {
  if (!CanAfford()) SetButtonColor(false);
}

// The event's amount is ignored; the balance is read from the player record.
void ShopButton::UpdateButtonEnoughMoney(int32_t) {
  if (!CanAfford()) return;
  SetPrice(_currentPrice);
  SetButtonColor(true);
}

void ShopButton::SetButtonColor(bool isActive) {
  if (platform::MeshRenderer* mesh = _buttonMesh.Get())
    mesh->GetMaterial().SetColor(BaseColor, isActive ? _initColor : _deactivatedColor);
}

platform::Color ShopButton::CurrentColor() const {
  const platform::MeshRenderer* mesh = _buttonMesh.Get();
  const platform::Material* material = mesh ? mesh->RenderMaterial() : nullptr;
  return material && material->HasColor(BaseColor) ? material->GetColor(BaseColor) : _initColor;
}

}  // namespace game::merge
