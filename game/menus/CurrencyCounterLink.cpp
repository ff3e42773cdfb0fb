/*
 * Turns game events into calls on the MenuCurrencyInfo of the same object. A kill only leaves a
 * world point in _pendingKill; the next money change uses that point as the coin's start and then
 * clears it. The amount shown is read from the player record, not from an event's argument, so the
 * record must be updated before the event is raised.
 */
#include "game/menus/CurrencyCounterLink.h"

#include "game/core/GridEvents.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveMaster.h"
#include "game/core/WaveEvents.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "game/menus/MenuCurrencyInfo.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace game::presentation::Menus {

namespace {
float Money() {
  const core::PlayerSave* save = core::SaveMaster::PlayerSave();
  return save ? static_cast<float>(save->Money) : 0.0f;
}
}  // namespace

void CurrencyCounterLink::OnCreate() {
  _connections.emplace_back(core::WaveEvents::onKillEnemy.Subscribe(this, [this](enemy::EnemyLifeSystem& e) { OnKill(e); }));
  _connections.emplace_back(core::LevelEvents::onUpdateMoney.Subscribe(this, &CurrencyCounterLink::OnMoneyChanged));
  _connections.emplace_back(core::GridEvents::onCreateNewItem.Subscribe(this, &CurrencyCounterLink::OnItemBought));
}

void CurrencyCounterLink::OnDestroy() {
  _connections.clear();
}

void CurrencyCounterLink::OnEnable() {
  // A kill remembered from before the counter was shown must not launch a coin at the next money
  // change.
  _pendingKill.reset();
  if (auto* counter = GetComponent<MenuCurrencyInfo>()) counter->SetInstantly(Money());
}

// The kill is announced before its prize is paid: the coin leaves when the money changes.
void CurrencyCounterLink::OnKill(enemy::EnemyLifeSystem& enemy) {
  // The point is copied, so the enemy need not outlive the kill event. Two kills before one money
  // change leave only the later point, and one coin flies.
  _pendingKill = enemy.transform().Position() + platform::Vec3(0, kCoinHeight, 0);
}

void CurrencyCounterLink::OnMoneyChanged(int32_t) {
  auto* counter = GetComponent<MenuCurrencyInfo>();
  if (!counter) return;
  if (_pendingKill) counter->Refresh(Money(), *_pendingKill);
  else counter->Refresh(Money());
  _pendingKill.reset();
}

void CurrencyCounterLink::OnItemBought(core::ITEM_TYPE) {
  if (auto* counter = GetComponent<MenuCurrencyInfo>()) counter->Refresh(Money());
}

}  // namespace game::presentation::Menus
