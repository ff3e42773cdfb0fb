/*
 * Plays an account's gains as bursts of pooled icons. Link subscribes to the account's Changed
 * signal, whose handler turns the amount into an icon count and the world position into a screen
 * point, then launches the icons one by one. FreeImage picks an inactive image for each;
 * activating it marks it busy until its last move completes and deactivates it.
 */
#include "framework/vault/VaultCanvas.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "framework/vault/Account.h"
#include "framework/vault/Currency.h"
#include "framework/vault/Vault.h"
#include "platform/base/Random.h"
#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace framework::vault {

Account* VaultCanvas::LinkedAccount() const { return account.lock().get(); }

void VaultCanvas::Link(Account* linked, platform::UiRect* target) {
  std::shared_ptr<Account> shared = Vault::ShareAccount(linked);
  if (!shared) return;
  // Reached only for an open account, so a failed Link keeps the previous one.
  Unlink();
  root.Reset(target);
  account = shared;
  platform::Ref<VaultCanvas> me(this);
  _subscription = shared->Changed.Subscribe(
      [me](const std::shared_ptr<Currency>& currency, float amount, platform::Vec3 position) {
        if (VaultCanvas* canvas = me.Get()) canvas->GainAnimation(currency, amount, position);
      });
}

// Stops new bursts only; icons already in flight finish.
void VaultCanvas::Unlink() {
  _subscription.Reset();
  account.reset();
}

void VaultCanvas::OnDestroy() { Unlink(); }

void VaultCanvas::GainAnimation(const std::shared_ptr<Currency>& currency, float amount, platform::Vec3 worldPosition) {
  if (!currency || !std::isfinite(amount)) return;
  // Capped before the cast, so 1e12 becomes 100 with the default max instead of overflowing int.
  // 2.3 gives 3 icons; -5 gives no burst.
  const int count = static_cast<int>(std::ceil(std::min(static_cast<float>(max), amount)));
  if (count <= 0) return;
  platform::Vec2 screen{0, 0};
  if (platform::Camera* camera = cam.Get()) {
    const platform::Vec3 p = camera->WorldToScreenPoint(worldPosition);
    screen = {p.x, p.y};
  }
  for (int i = 0; i < count; ++i) GainAnimation(currency, screen);
}

// The caller must activate the image before asking again, or the same inactive one is returned.
platform::Image* VaultCanvas::FreeImage() {
  for (const platform::Ref<platform::Image>& item : items)
    if (platform::Image* image = item.Get(); image && !image->sceneObject().ActiveSelf()) return image;
  platform::SceneObject& object = sceneObject().CreateChild(fmt::format("{}", items.size()));
  object.AddComponent<platform::UiRect>();
  platform::Image& image = object.AddComponent<platform::Image>();
  image.SetRaycastTarget(false);
  items.emplace_back(&image);
  return &image;
}

int VaultCanvas::BusyCount() const {
  int busy = 0;
  for (const platform::Ref<platform::Image>& item : items)
    if (const platform::Image* image = item.Get(); image && image->sceneObject().ActiveSelf()) ++busy;
  return busy;
}

void VaultCanvas::GainAnimation(const std::shared_ptr<Currency>& currency, platform::Vec2 screenPosition) {
  if (!currency) return;
  platform::Image* image = FreeImage();
  platform::SceneObject& object = image->sceneObject();
  object.SetActive(true);
  image->SetSpriteName(currency->icon);
  platform::Transform& t = object.transform();
  platform::tween::KillTweensOf(t);  // a reused icon's last shrink may still run
  t.SetPosition({screenPosition.x, screenPosition.y, 0});
  t.SetLocalScale({0, 0, 0});

  rand = {platform::Random::Range(-1.0f, 1.0f), platform::Random::Range(-1.0f, 1.0f)};
  // Only vectors longer than 1 are shortened, (1, 1) to about (0.71, 0.71), so icons scatter over
  // a disc, not just its rim.
  if (const float length = std::sqrt(rand.x * rand.x + rand.y * rand.y); length > 1) rand /= length;
  pos = screenPosition + rand * platform::Random::Range(distanceRange.x, distanceRange.y);
  dur = platform::Random::Range(durationRange.x, durationRange.y);

  // A copy, because the next icon of the burst overwrites dur before these callbacks run.
  const float flight = dur;
  platform::Ref<platform::SceneObject> icon(&object);
  platform::Ref<platform::UiRect> target = root;
  platform::tween::Rotate(t, {0, 0, 0}, flight + 0.1f);
  platform::tween::Scale(t, 1.0f, flight);
  platform::tween::Move(t, {pos.x, pos.y, 0}, flight).OnComplete([icon, target, flight] {
    platform::SceneObject* o = icon.Get();
    if (!o) return;
    platform::Transform& ot = o->transform();
    // Read when the second leg starts, so a target that has moved is still met; without a target
    // the icon goes to the origin.
    const platform::Vec3 end = target ? target->transform().Position() : platform::Vec3{0, 0, 0};
    platform::tween::Rotate(ot, {0, 0, 0}, flight);
    platform::tween::Scale(ot, 0.0f, flight);
    // Half the shrink's time: with a flight of 0.4 the icon is deactivated after 0.2 s, part-way
    // through shrinking.
    platform::tween::Move(ot, end, flight * 0.5f).OnComplete([icon] {
      if (platform::SceneObject* done = icon.Get()) done->SetActive(false);
    });
  });
}

}  // namespace framework::vault
