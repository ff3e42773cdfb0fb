#pragma once
// A player made of code: it plays the game through injected touches only, at the screen points
// where things are drawn, the way a person with one finger would. Each decision reads what is on
// screen (the board, the shop prices, the gunner's equipment, the zombies, the screens shown) and
// turns into one gesture: a tap or a drag of a few frames. In order of preference it
//   1. presses the button of a screen waiting for it (victory, defeat, start),
//   2. drags the aiming surface until the gunner aims at the nearest zombie (a zombie walks
//      slowly, so between two corrections there is time for the board),
//   3. drops an item better than the gunner's on him,
//   4. merges two equal items,
//   5. buys the affordable kind he is weakest in, when a tile is free,
//   6. otherwise taps the aiming surface now and then (which also starts a level waiting for the
//      first touch).
// A gesture in progress is never interrupted. After a decision that found nothing to do the bot
// looks again a tenth of a second later (six frames), as a person would. Nothing is allocated
// per frame once the first decisions have sized the scratch lists.
// Its skill (BotSkill.h) can make it slower, aim off, skip merges and equips and miss drops; the
// default, careful skill is the bot above and draws no random number.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/BotSkill.h"
#include "app/TreeOrder.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace platform {
class Camera;
class Button;
class Engine;
}  // namespace platform

namespace game::enemy {
class EnemyLifeSystem;
}
namespace game::player {
class PlayerRotationUIHandler;
}
namespace game::merge {
class ShopButton;
class ItemViewModel;
}  // namespace game::merge

namespace app {

class GameBot final : public platform::InputFeeder {
public:
  // The buttons of screens waiting to be pressed (only interactable ones on shown screens).
  using ButtonFinder = std::function<void(std::vector<platform::Button*>&)>;

  explicit GameBot(ButtonFinder buttons = {}, BotSkill skill = {}, uint32_t seed = 0);

  // A bot fed by the current engine's Input from the next frame on (replacing any feeder).
  static GameBot& Start(ButtonFinder buttons = {}, BotSkill skill = {}, uint32_t seed = 0);

  const BotSkill& skill() const { return _skill; }

  void Feed(double realTime) override;

  // Gestures started, by kind (for the run summary and tests).
  struct Counts {
    int taps = 0, buys = 0, merges = 0, equips = 0, aims = 0, buttons = 0, missedDrops = 0;
  };
  const Counts& counts() const { return _counts; }

private:
  enum class StepKind { Down, Move, Up, Wait };
  struct Step {
    StepKind kind;
    platform::Vec2 position;
  };
  static constexpr int kMaxSteps = 24;

  void Decide();
  bool PressScreenButton();
  bool Equip(platform::Camera& camera);
  bool Merge(platform::Camera& camera);
  bool Buy(platform::Camera& camera);
  bool Aim(platform::Camera& camera);

  // Keeps the items a finger can take now (on a tile, not moving).
  void FilterItems();
  // Where the finger has to be for a held item, pressed at `grabbed`, to stand over `target`.
  static bool FingerForItemAt(const platform::Camera& camera, const platform::Vec3& grabbed,
                              const platform::Vec3& target, platform::Vec2& finger);
  void PushTap(platform::Vec2 at);
  void PushDrag(platform::Vec2 from, platform::Vec2 to, int moves);
  void Push(StepKind kind, platform::Vec2 at = {0, 0});

  // Where a drag is let go: `to`, or halfway there when the skill misses this drop.
  platform::Vec2 DropPoint(platform::Vec2 from, platform::Vec2 to);

  ButtonFinder _buttons;
  BotSkill _skill;
  BotRandom _random;
  // The zombie aimed at and the error drawn for it (a careless skill's).
  platform::Ref<game::enemy::EnemyLifeSystem> _aimTarget;
  float _aimOffset = 0;
  std::array<Step, kMaxSteps> _steps{};
  int _stepCount = 0;
  int _nextStep = 0;
  int _idleFrames = 0;
  int _waitFrames = 0;  // before the next decision
  Counts _counts;

  // Collects what the choices read into the lists below, from the sets of enabled components
  // (platform/core/EnabledSet.h) in tree order: again only when a set changed since the last
  // time, a part it found is being destroyed, or the scenes changed shape and a part it found no
  // longer stands where it stood.
  void Collect();

  // The items of the last collection; _items is the copy that FilterItems narrows.
  std::vector<game::merge::ItemViewModel*> _collectedItems;
  bool _collected = false;
  platform::Engine* _collectedEngine = nullptr;
  // The shape count and the sets' change counts at the last collection.
  std::array<uint64_t, 5> _collectedVersion{};
  std::vector<game::merge::ItemViewModel*> _items;
  std::vector<game::merge::ShopButton*> _shop;
  std::vector<game::enemy::EnemyLifeSystem*> _enemies;
  std::vector<platform::Button*> _screenButtons;
  platform::Ref<platform::Button> _pressedButton;
  uint64_t _pressedAtFrame = 0;
  std::vector<game::player::PlayerRotationUIHandler*> _aimHandlers;
  // The last collection with the tree keys it was sorted by (they tell whether its order holds).
  std::vector<Keyed<game::merge::ItemViewModel>> _keyedItems;
  std::vector<Keyed<game::merge::ShopButton>> _keyedShop;
  std::vector<Keyed<game::player::PlayerRotationUIHandler>> _keyedHandlers;
};

}  // namespace app
