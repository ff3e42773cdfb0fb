#include "app/GameBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/camera/CameraManager.h"
#include "game/core/PlayerSave.h"
#include "game/core/PlayerStats.h"
#include "game/core/SaveMaster.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "game/merge/GridSystem.h"
#include "game/merge/GridTile.h"
#include "game/merge/ItemViewModel.h"
#include "game/merge/ShopButton.h"
#include "game/player/PlayerFactory.h"
#include "game/player/PlayerIKResolver.h"
#include "game/player/PlayerRotationUIHandler.h"
#include "platform/camera/Camera.h"
#include "platform/core/EnabledSet.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace app {

using platform::Vec2;
using platform::Vec3;

namespace {

// Frames between the end of one gesture and the next decision: long enough for a release to be
// resolved (items settle 0.05 s after they are let go) and for the next frame to show its result.
constexpr int kSettleFrames = 6;
// Frames after which a screen's button still shown is pressed again.
constexpr uint64_t kRepressFrames = 120;
// Frames without a gesture before the bot taps the aiming surface.
constexpr int kIdleTapFrames = 90;
// Frames from a decision that found nothing to do to the next one: a tenth of a second at 60
// frames per second, about as fast as a person reacts.
constexpr int kIdleDecisionFrames = 6;
// The aiming surface's band of the screen height, with a margin inside it.
constexpr float kAimBandLow = 0.40f, kAimBandHigh = 0.80f;
// The aim target's depth and the gunner's (the aim target slides along x at this depth).
constexpr float kAimTargetZ = 12;
// Pixels of aiming drag that are not worth a gesture.
constexpr float kAimDeadZonePx = 6;
// Where a held item is let go to be equipped: just in front of the gunner, over his feet.
const Vec3 kEquipOffset{0, 0, -0.35f};

platform::Camera* GameCamera() {
  if (auto* manager = framework::camera::CameraManager::CurrentInstance())
    if (platform::Camera* camera = manager->Camera()) return camera;
  return platform::Camera::Main();
}

bool OnScreen(const platform::Camera& camera, const Vec3& world, Vec2& screen) {
  const Vec3 p = camera.WorldToScreenPoint(world);
  if (!(p.z > 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  const Vec2 size = platform::Input::ScreenSize();
  if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) return false;
  screen = {p.x, p.y};
  return true;
}

int32_t EquippedLevel(const game::core::PlayerStats& stats, game::core::ITEM_TYPE type) {
  switch (type) {
    case game::core::ITEM_TYPE::WEAPON: return stats.weaponCurrentLevel();
    case game::core::ITEM_TYPE::AMMO: return stats.ammoCurrentLevel();
    case game::core::ITEM_TYPE::MAGAZINE: return stats.magazineCurrentLevel();
  }
  return 0;
}

Vec3 ItemGrabPoint(const game::merge::ItemViewModel& item) {
  return item.transform().Position() + Vec3{0, 0.15f, 0};
}

}  // namespace

GameBot::GameBot(ButtonFinder buttons, BotSkill skill, uint32_t seed)
    : _buttons(std::move(buttons)), _skill(std::move(skill)), _random(BotRandom::For(seed, _skill.name)) {
  _items.reserve(16);
  _collectedItems.reserve(16);
  _shop.reserve(8);
  _enemies.reserve(64);
  _screenButtons.reserve(8);
}

GameBot& GameBot::Start(ButtonFinder buttons, BotSkill skill, uint32_t seed) {
  auto bot = std::make_unique<GameBot>(std::move(buttons), std::move(skill), seed);
  GameBot& ref = *bot;
  platform::Input::Get().SetFeeder(std::move(bot));
  return ref;
}

void GameBot::Feed(double) {
  if (_nextStep < _stepCount) {
    const Step& step = _steps[_nextStep++];
    switch (step.kind) {
      case StepKind::Down: platform::Input::InjectDown(0, step.position); break;
      case StepKind::Move: platform::Input::InjectMove(0, step.position); break;
      case StepKind::Up: platform::Input::InjectUp(0); break;
      case StepKind::Wait: break;
    }
    return;
  }
  _stepCount = _nextStep = 0;
  if (_waitFrames > 0) {
    --_waitFrames;
    return;
  }
  Decide();
}

void GameBot::Push(StepKind kind, Vec2 at) {
  if (_stepCount < kMaxSteps) _steps[_stepCount++] = Step{kind, at};
}

void GameBot::PushTap(Vec2 at) {
  Push(StepKind::Down, at);
  Push(StepKind::Up, at);
  for (int i = 0; i < kSettleFrames; ++i) Push(StepKind::Wait);
}

void GameBot::PushDrag(Vec2 from, Vec2 to, int moves) {
  Push(StepKind::Down, from);
  Push(StepKind::Wait);
  for (int i = 1; i <= moves; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    Push(StepKind::Move, from + (to - from) * t);
  }
  Push(StepKind::Wait);
  Push(StepKind::Up, to);
  for (int i = 0; i < kSettleFrames; ++i) Push(StepKind::Wait);
}

void GameBot::Decide() {
  platform::Camera* camera = GameCamera();
  bool acted = PressScreenButton();
  if (!acted && camera) {
    // Nothing changes while the bot decides: one walk collects what every choice reads.
    Collect();
    FilterItems();
    acted = Aim(*camera) || Equip(*camera) || Merge(*camera) || Buy(*camera);
  }
  if (acted) {
    _idleFrames = 0;
    _waitFrames = _skill.reactionFrames;
    return;
  }
  _idleFrames += kIdleDecisionFrames;
  if (_idleFrames < kIdleTapFrames) {
    _waitFrames = kIdleDecisionFrames - 1 + _skill.reactionFrames;
    return;
  }
  _idleFrames = 0;
  const Vec2 size = platform::Input::ScreenSize();
  PushTap({size.x * 0.5f, size.y * (kAimBandLow + kAimBandHigh) * 0.5f});
  ++_counts.taps;
}

void GameBot::Collect() {
  // The lists depend on which components are enabled (the sets' change counts), on the tree
  // order of their objects (moves bump the shape count, but most shape changes move none of
  // them: each is then found where it stood, one lookup per level) and on pending destructions.
  const auto pending = [](const auto& list) {
    return std::any_of(list.begin(), list.end(), [](const platform::Component* c) { return c->IsDestroyPending(); });
  };
  platform::Engine* engine = platform::Engine::Current();
  const std::array<uint64_t, 5> version{
      platform::SceneObject::ShapeChanges(), platform::EnabledSet<game::merge::ItemViewModel>::Changes(),
      platform::EnabledSet<game::player::PlayerRotationUIHandler>::Changes(),
      platform::EnabledSet<game::enemy::EnemyLifeSystem>::Changes(), platform::EnabledSet<game::merge::ShopButton>::Changes()};
  if (!engine) {
    _collectedItems.clear();
    _aimHandlers.clear();
    _enemies.clear();
    _shop.clear();
    _collected = false;
  } else if (!_collected || _collectedEngine != engine ||
             // A component destroyed since was disabled first: the sets' counts come before
             // anything that reads the lists.
             !std::equal(version.begin() + 1, version.end(), _collectedVersion.begin() + 1) ||
             pending(_collectedItems) || pending(_aimHandlers) || pending(_enemies) || pending(_shop) ||
             (version[0] != _collectedVersion[0] && !(StillInPlace(_keyedItems, engine->scenes()) &&
                                                      StillInPlace(_keyedShop, engine->scenes()) &&
                                                      StillInPlace(_keyedHandlers, engine->scenes())))) {
    platform::SceneManager& scenes = engine->scenes();
    CollectInTreeOrder(_collectedItems, _keyedItems, scenes);
    CollectInTreeOrder(_aimHandlers, _keyedHandlers, scenes);
    CollectInTreeOrder(_shop, _keyedShop, scenes);
    // Only the nearest zombie is read, ties going to the first in tree order: no sorting.
    _enemies.clear();
    TreeKey key;
    for (game::enemy::EnemyLifeSystem* enemy : platform::EnabledSet<game::enemy::EnemyLifeSystem>::Items())
      if (!enemy->IsDestroyPending() && key.Of(enemy->sceneObject(), scenes)) _enemies.push_back(enemy);
    _collected = true;
    _collectedEngine = engine;
  }
  // Either collected again or found to stand where it stood.
  if (engine) _collectedVersion = version;
  _items = _collectedItems;
}

bool GameBot::PressScreenButton() {
  if (!_buttons) return false;
  _screenButtons.clear();
  _buttons(_screenButtons);
  // A button pressed once is not pressed again while its screen stays up, unless the screen is
  // still up a while later: then the press did not land (another screen's transition held the
  // touches back) and a person would press again.
  platform::Button* pressed = _pressedButton.Get();
  if (pressed && std::find(_screenButtons.begin(), _screenButtons.end(), pressed) == _screenButtons.end())
    _pressedButton.Reset();
  const uint64_t frame = platform::Time::FrameCount();
  if (_pressedButton.Get() && frame >= _pressedAtFrame + kRepressFrames) _pressedButton.Reset();
  for (platform::Button* button : _screenButtons) {
    if (!button || !button->IsInteractable() || button == _pressedButton.Get()) continue;
    auto* rect = button->sceneObject().GetComponent<platform::UiRect>();
    if (!rect) continue;
    const platform::Rect r = rect->ScreenRect();
    if (r.width <= 0 || r.height <= 0) continue;
    PushTap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    _pressedButton.Reset(button);
    _pressedAtFrame = frame;
    ++_counts.buttons;
    return true;
  }
  return false;
}

void GameBot::FilterItems() {
  std::erase_if(_items, [](const game::merge::ItemViewModel* item) {
    return !item->CanInteract() || !item->itemModel().previousTile.Get();
  });
}

bool GameBot::FingerForItemAt(const platform::Camera& camera, const Vec3& grabbed, const Vec3& target,
                              Vec2& finger) {
  // A held item follows the finger's point at the depth it was grabbed at (confined to the drag
  // box, at its held height): find the point of that depth plane over the target's x and z.
  const float depth = camera.WorldToScreenPoint(grabbed).z;
  const platform::Transform& t = camera.transform();
  const Vec3 centre = t.Position() + t.Forward() * depth;
  const Vec3 r = t.Right(), u = t.Up();
  const float dx = target.x - centre.x, dz = target.z - centre.z;
  const float det = r.x * u.z - r.z * u.x;
  if (std::abs(det) < 1e-6f) return false;
  const float a = (dx * u.z - dz * u.x) / det;
  const float b = (r.x * dz - r.z * dx) / det;
  return OnScreen(camera, centre + r * a + u * b, finger);
}

Vec2 GameBot::DropPoint(Vec2 from, Vec2 to) {
  if (_skill.missChance <= 0 || !_random.Chance(_skill.missChance)) return to;
  ++_counts.missedDrops;
  return from + (to - from) * 0.5f;
}

bool GameBot::Equip(platform::Camera& camera) {
  const game::core::PlayerStats* stats = game::core::PlayerStats::Instance();
  auto* factory = game::player::PlayerFactory::CurrentInstance();
  platform::SceneObject* gunner = factory ? factory->objReference.Get() : nullptr;
  if (!stats || !gunner) return false;
  for (game::merge::ItemViewModel* item : _items) {
    if (item->EquipmentLevel() <= EquippedLevel(*stats, item->EquipmentType())) continue;
    Vec2 from, to;
    if (!OnScreen(camera, ItemGrabPoint(*item), from)) continue;
    if (!FingerForItemAt(camera, ItemGrabPoint(*item), gunner->transform().Position() + kEquipOffset, to)) continue;
    // A careless player sees it and lets it wait until a later look.
    if (_skill.equipChance < 1 && !_random.Chance(_skill.equipChance)) return false;
    PushDrag(from, DropPoint(from, to), 6);
    ++_counts.equips;
    return true;
  }
  return false;
}

bool GameBot::Merge(platform::Camera& camera) {
  for (size_t i = 0; i < _items.size(); ++i) {
    for (size_t j = i + 1; j < _items.size(); ++j) {
      game::merge::ItemViewModel& a = *_items[i];
      game::merge::ItemViewModel& b = *_items[j];
      if (!game::merge::ItemViewModel::CheckMergePotential(a, b)) continue;
      const game::merge::GridTile* tile = b.itemModel().previousTile.Get();
      Vec2 from, to;
      if (!tile || !OnScreen(camera, ItemGrabPoint(a), from)) continue;
      if (!FingerForItemAt(camera, ItemGrabPoint(a), tile->GetPosition(), to)) continue;
      if (_skill.mergeChance < 1 && !_random.Chance(_skill.mergeChance)) return false;
      PushDrag(from, DropPoint(from, to), 5);
      ++_counts.merges;
      return true;
    }
  }
  return false;
}

bool GameBot::Buy(platform::Camera& camera) {
  const game::merge::GridSystem* grid = game::merge::GridSystem::CurrentInstance();
  const game::core::PlayerSave* save = game::core::SaveMaster::PlayerSave();
  const game::core::PlayerStats* stats = game::core::PlayerStats::Instance();
  if (!grid || !save || !grid->IsAnyEmptyTile()) return false;
  game::merge::ShopButton* best = nullptr;
  int32_t bestScore = std::numeric_limits<int32_t>::max();
  for (game::merge::ShopButton* button : _shop) {
    if (button->currentPrice() > save->Money) continue;
    // The kind he is weakest in, counting what already waits on the board for him.
    int32_t score = stats ? EquippedLevel(*stats, button->itemType()) * 4 : 0;
    for (const game::merge::ItemViewModel* item : _items)
      if (item->EquipmentType() == button->itemType()) score += item->EquipmentLevel();
    if (score < bestScore) {
      best = button;
      bestScore = score;
    }
  }
  Vec2 at;
  if (!best || !OnScreen(camera, best->transform().Position() + Vec3{0, 0.1f, 0}, at)) return false;
  PushTap(at);
  ++_counts.buys;
  return true;
}

bool GameBot::Aim(platform::Camera&) {
  auto* factory = game::player::PlayerFactory::CurrentInstance();
  platform::SceneObject* gunner = factory ? factory->objReference.Get() : nullptr;
  if (!gunner) return false;
  auto* resolver = gunner->GetComponent<game::player::PlayerIKResolver>();
  const std::vector<game::player::PlayerRotationUIHandler*>& handlers = _aimHandlers;
  if (!resolver || handlers.empty()) return false;
  const game::player::PlayerRotationUIHandler& handler = *handlers.front();
  if (handler.rotationSpeed() <= 0) return false;

  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  platform::SceneManager& scenes = engine->scenes();
  const Vec3 origin = gunner->transform().Position();
  game::enemy::EnemyLifeSystem* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  for (game::enemy::EnemyLifeSystem* enemy : _enemies) {
    if (enemy->isDead()) continue;
    const Vec3 p = enemy->transform().Position();
    if (p.z <= origin.z + 0.5f) continue;  // beside or behind him: nothing to aim at
    const float d = (p.x - origin.x) * (p.x - origin.x) + (p.z - origin.z) * (p.z - origin.z);
    if (d < nearestDistance || (d == nearestDistance && nearest && TreeBefore(*enemy, *nearest, scenes))) {
      nearestDistance = d;
      nearest = enemy;
    }
  }
  if (!nearest) return false;

  // The aim target slides along x at a fixed depth; put it on the line from the gunner through
  // the zombie, then turn that into the drag that moves the aiming value there.
  const Vec3 zombie = nearest->transform().Position();
  if (_skill.aimError > 0 && _aimTarget.Get() != nearest) {
    _aimTarget.Reset(nearest);
    _aimOffset = _random.Range(-_skill.aimError, _skill.aimError);
  }
  float targetX = origin.x + (zombie.x - origin.x) * (kAimTargetZ - origin.z) / (zombie.z - origin.z);
  if (_skill.aimError > 0) targetX += _aimOffset;
  const float span = resolver->xMaxBound() - resolver->xMinBound();
  if (span <= 0) return false;
  const float wanted = std::clamp((targetX - resolver->xMinBound()) / span, 0.0f, 1.0f);
  const Vec2 size = platform::Input::ScreenSize();
  const float maxStroke = size.x * 0.8f;
  const float pixels = std::clamp((wanted - handler.tCur()) / handler.rotationSpeed(), -maxStroke, maxStroke);
  if (std::abs(pixels) < kAimDeadZonePx) return false;
  const float y = size.y * (kAimBandLow + kAimBandHigh) * 0.5f;
  const float startX = size.x * 0.5f - pixels * 0.5f;
  PushDrag({startX, y}, {startX + pixels, y}, 4);
  ++_counts.aims;
  return true;
}

}  // namespace app
