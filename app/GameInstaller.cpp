#include "app/GameInstaller.h"

#include <iostream>
#include <memory>
#include <string>

#include "app/BalanceProbe.h"
#include "app/GameBot.h"
#include "app/ProgressReport.h"
#include "app/SoakProbe.h"
#include "content/scenes/GameContent.h"
#include "framework/menus/MenuManager.h"
#include "game/menus/MenuDefeat.h"
#include "game/menus/MenuStart.h"
#include "game/menus/MenuVictory.h"
#include "platform/backends/Backends.h"
#include "platform/base/SettingsAssets.h"
#include "platform/ui/Button.h"
#include "game/core/LevelEvents.h"
#include "game/core/SaveMaster.h"
#include "game/core/WaveEvents.h"
#include "game/flow/Handlers.h"

namespace app {

namespace {

// What the run saw of the game, counted from its event channels.
struct Outcome {
  int levelsWon = 0;
  int defeats = 0;
  int kills = 0;
  std::string result = "playing";
};

// The buttons a player presses to go on: those of the level-start, victory and defeat screens
// once they are fully shown.
void EndScreenButtons(std::vector<platform::Button*>& out) {
  using game::presentation::Menus::MenuDefeat;
  using game::presentation::Menus::MenuStart;
  using game::presentation::Menus::MenuVictory;
  auto* manager = framework::menus::MenuManager::CurrentInstance();
  if (!manager) return;
  for (const platform::Ref<framework::menus::Menu>& entry : manager->MenusAsList()) {
    framework::menus::Menu* menu = entry.Get();
    if (!menu || menu->State() != framework::menus::Menu::States::Shown) continue;
    platform::Button* button = nullptr;
    // Asked at every look of the bot: the cast's answer is remembered per menu type.
    if (auto* victory = platform::ComponentCast<MenuVictory>(menu)) button = victory->_button.Get();
    else if (auto* defeat = platform::ComponentCast<MenuDefeat>(menu)) button = defeat->_button.Get();
    else if (auto* start = platform::ComponentCast<MenuStart>(menu)) button = start->_button.Get();
    if (button) out.push_back(button);
  }
}

}  // namespace

void InstallGame(AppContext& context) {
  auto outcome = std::make_shared<Outcome>();
  Outcome* owner = outcome.get();
  // The player's haptics, analytics (analytics.jsonl in the data folder) and simulated ad network.
  platform::Backends::InstallPlayerBackends();
  // Designer data that names no loadable level ends the run: nothing could be played.
  AppContext* run = &context;
  game::flow::GameLoadHandler::onNoLevel.Subscribe(owner, [run](const std::string& why) {
    run->Fail(why);
  });
  // A what-if run's overrides of the designer data (none for a plain run), before anything loads.
  if (context.options.overrides.empty()) {
    platform::SettingsAssets::SetDataEdit({});
  } else {
    platform::SettingsAssets::SetDataEdit(
        [overrides = context.options.overrides](std::string_view name, platform::json::Json& data) {
          AssetOverrides::Apply(overrides, std::string(name), data);
        });
  }
  content::BootGame();
  GameBot* bot = nullptr;
  if (context.options.bot) {
    const std::optional<BotSkill> skill = BotSkill::Named(context.options.skill);
    bot = &GameBot::Start(&EndScreenButtons, skill.value_or(BotSkill{}), context.options.seed.value_or(0));
  }
  // The channels are static and outlive the run: their handlers share the outcome's ownership.
  game::core::LevelEvents::onLevelWin.Subscribe(owner, [outcome] {
    ++outcome->levelsWon;
    outcome->result = "win";
  });
  game::core::LevelEvents::onLevelDefeat.Subscribe(owner, [outcome] {
    ++outcome->defeats;
    outcome->result = "defeat";
  });
  game::core::WaveEvents::onKillEnemy.Subscribe(owner,
                                                [outcome](game::enemy::EnemyLifeSystem&) { ++outcome->kills; });
  context.onSummary.Subscribe([outcome, bot](nlohmann::ordered_json& summary) {
    game::core::PlayerSave* save = game::core::SaveMaster::PlayerSave();
    summary["levelsWon"] = outcome->levelsWon;
    summary["defeats"] = outcome->defeats;
    summary["level"] = save ? save->GetCurrentLevel(true) : 1;
    summary["result"] = outcome->result;
    summary["money"] = save ? save->Money : 0;
    summary["kills"] = outcome->kills;
    if (bot) {
      const GameBot::Counts& c = bot->counts();
      summary["bot"] = {{"buys", c.buys}, {"merges", c.merges}, {"equips", c.equips}, {"aims", c.aims},
                        {"buttons", c.buttons}, {"taps", c.taps}};
      if (!bot->skill().DrawsNothing()) {
        summary["bot"]["skill"] = bot->skill().name;
        summary["bot"]["missedDrops"] = c.missedDrops;
      }
    }
  });
  if (bot && context.options.soakLevels) SoakProbe::Install(context, *context.options.soakLevels);
  if (context.options.progress || context.options.levels)
    ProgressReport::Install(context, context.options.progress ? &std::cerr : nullptr, context.options.levels.value_or(0));
  if (bot && context.options.balanceLevels) BalanceProbe::Install(context, *bot);
}

}  // namespace app
