/*
 * Registers the board's object templates by name and places the grid and effect systems in a
 * level. The two halves meet through the template names: AddMergeToLevel hands the systems names
 * only, and RegisterMergeTemplates ties those names to the builders. Settings() supplies the
 * numbers to both the builders and the level setup. On a later level the kept grid is pointed at
 * the new scene instead of being created again.
 */
#include "content/merge/MergeTemplates.h"

#include <string>
#include <vector>

#include "content/common/SceneBuilders.h"
#include "content/merge/MergeBuilders.h"
#include "game/merge/GridSystem.h"
#include "game/presentation/FXSystem.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace content::merge {

namespace {

using game::core::ITEM_TYPE;

// Copies the views into owning strings, the form the grid's setter is given.
template <size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& names) {
  return {names.begin(), names.end()};
}

}  // namespace

namespace detail {

const MergeSettings& Settings() {
  // Static because the function returns a reference, which must stay valid after the call when the
  // defaults are used.
  static const MergeSettings defaults;
  return SettingsOr<MergeSettings>("MergeContent", defaults,
                                   "The settings asset \"MergeContent\" is missing; the board uses built-in numbers");
}

}  // namespace detail

void RegisterMergeTemplates() {
  using platform::ObjectTemplates;
  using platform::SceneObject;
  ObjectTemplates::Register(std::string(kTileTemplate), &detail::BuildTile);
  for (size_t k = 0; k < kItemTemplates.size(); ++k) {
    // The position in both name tables is the ITEM_TYPE value, so their order must follow the
    // enum. The lambdas capture the type by value because they are kept after the loop ends.
    const auto type = static_cast<ITEM_TYPE>(k);
    ObjectTemplates::Register(std::string(kItemTemplates[k]),
                              [type](SceneObject& root) { detail::BuildItem(root, type); });
    ObjectTemplates::Register(std::string(kShopTemplates[k]),
                              [type](SceneObject& root) { detail::BuildShopButton(root, type); });
  }
  ObjectTemplates::Register(std::string(kMergeFxTemplate), &detail::BuildMergeFx);
  ObjectTemplates::Register(std::string(kWaveFxTemplate), &detail::BuildWaveFx);
  ObjectTemplates::Register(std::string(kFireworksTemplate), &detail::BuildFireworks);
  ObjectTemplates::Register(std::string(kFloatingTextTemplate), &detail::BuildFloatingText);
}

void AddMergeToLevel(platform::Scene& scene) {
  const MergeSettings& s = detail::Settings();
  if (KeptFromEarlierLevel(kGridSystemName)) {
    // The grid lives on; this level gets a fresh board of its own.
    if (game::merge::GridSystem* grid = game::merge::GridSystem::Instance()) {
      // The scene is set before the board is built, so the new tiles go to this level rather than
      // the previous one. Size, spacing and template names stay as the first level set them.
      grid->SetBoardScene(&scene);
      grid->BuildBoard();
    }
  } else {
    auto& grid = scene.CreateObject(std::string(kGridSystemName)).AddComponent<game::merge::GridSystem>();
    grid.SetBoardScene(&scene);
    grid.SetGridTileTemplate(std::string(kTileTemplate));
    grid.SetSize(s.xSize, s.zSize);
    grid.SetPositionShifting(s.positionShifting);
    grid.SetItemsViewModels(Names(kItemTemplates));
    std::vector<std::string> shop;
    // One button per column, with the kinds repeating when the board is wider than three: five
    // columns give weapon, ammunition, magazine, weapon, ammunition.
    for (int32_t k = 0; k < s.xSize; ++k)
      shop.emplace_back(kShopTemplates[static_cast<size_t>(k) % kShopTemplates.size()]);
    grid.SetShopTemplates(std::move(shop));
  }
  // Checked apart from the grid, so either system is added when it alone is absent.
  if (!KeptFromEarlierLevel(kFXSystemName)) {
    auto& fx = scene.CreateObject(std::string(kFXSystemName)).AddComponent<game::presentation::FXSystem>();
    fx.SetMergeFX(std::string(kMergeFxTemplate));
    fx.SetWaveFX(std::string(kWaveFxTemplate));
    fx.SetFinalFireWork(std::string(kFireworksTemplate));
    fx.SetFinalParticlesPosition(s.finalParticlesPosition);
  }
}

}  // namespace content::merge
