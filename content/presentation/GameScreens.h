#pragma once
// The game's screens as object templates for the menu manager (victory, defeat, the test menu,
// the level-start and win screens), and the in-game HUD with its pause menu, built into a level.

#include <string>
#include <vector>

namespace platform {
class SceneObject;
}

namespace content::presentation {

// Registers the screens' templates; the names are the menus' IDs.
void RegisterGameScreenTemplates();
const std::vector<std::string>& GameScreenTemplateNames();

// The HUD canvas under `level`: level number, money, life bar, pause button and pause menu,
// the wave counter and wave progress bar (handed to the level's wave system), and the HUD's
// links to the victory and defeat screens of the menu manager.
void BuildHud(platform::SceneObject& level);

}  // namespace content::presentation
