/*
 * Fills a given root object with the shapes, labels, bursts, colliders and game components of a
 * board tile, an item or a shop button, with most of the numbers taken from Settings(). ItemScale
 * and ItemColor turn a 1-based level into a size and a colour. BuildItemModel draws with both, and
 * serves BuildItem once per look and BuildShopButton for its icon. Each root builder adds its main
 * game component first or last, and passes it the parts it has to drive once they exist.
 */
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/common/SceneBuilders.h"
#include "content/merge/MergeBuilders.h"
#include "game/merge/GridTile.h"
#include "game/merge/ItemInputConfig.h"
#include "game/merge/ItemView.h"
#include "game/merge/ItemViewModel.h"
#include "game/merge/ShopButton.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace content::merge::detail {

namespace {

using game::core::ITEM_TYPE;
using platform::Color;
using platform::PrimitiveShape;
using platform::SceneObject;
using platform::Vec3;

Color ToColor(const platform::Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// An index past the end gets the last entry: with three colours, index 5 gives entry 2. The empty
// check has to come first, since size() - 1 would wrap around for an empty table.
platform::Vec4 Entry(const std::vector<platform::Vec4>& table, size_t index, const platform::Vec4& fallback) {
  if (table.empty()) return fallback;
  return table[std::min(index, table.size() - 1)];
}

Color Darker(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

// The shorter of the two tables decides, so that each look has a scale and a brightness of its
// own: six scales with four brightnesses give 4. The result is 0 when either table is empty, which
// BuildItem raises to 1.
int LookCount() {
  const MergeSettings& s = Settings();
  return static_cast<int>(std::min(s.levelScales.size(), s.levelBrightness.size()));
}

float ItemScale(int level) {
  const auto& scales = Settings().levelScales;
  if (scales.empty()) return 1;
  // The level is raised to 1 before the cast, because a negative number turned into size_t would
  // be huge and pick the biggest look. With the default table, level 3 reads index 2 (0.98), and
  // level 9 stops at index 5 (1.12).
  return scales[std::clamp<size_t>(static_cast<size_t>(std::max(level, 1) - 1), 0, scales.size() - 1)];
}

Color ItemColor(ITEM_TYPE type, int level) {
  const MergeSettings& s = Settings();
  // The numeric value of the type is the index into the table, so the order of itemColors has to
  // follow the enum.
  const Color base = ToColor(Entry(s.itemColors, static_cast<size_t>(type), {1, 1, 1, 1}));
  const auto& brightness = s.levelBrightness;
  const float b = brightness.empty()
                      ? 1
                      : brightness[std::clamp<size_t>(static_cast<size_t>(std::max(level, 1) - 1), 0,
                                                      brightness.size() - 1)];
  // Up to 1 the brightness is a plain factor: at 0.8 a red of 0.55 becomes 0.44.
  if (b <= 1) return Darker(base, b);
  // Above 1 a factor could push channels past 1, so the excess is a blend toward white instead:
  // 1.42 moves a red of 0.55 by 0.42 of the way, to about 0.74. The settings allow brightness up
  // to 10, hence the cap at full white. White takes the base's alpha, so transparency doesn't
  // change.
  return Color::Lerp(base, {1, 1, 1, base.a}, std::min(b - 1, 1.0f));
}

void BuildTile(SceneObject& root) {
  const MergeSettings& s = Settings();
  auto& tile = root.AddComponent<game::merge::GridTile>();
  // The tile size is a fraction of the spacing, so the gaps grow with the board: 0.92 at spacing 1
  // leaves 0.08 between tiles, and at spacing 2 leaves 0.16.
  const float size = s.tileSize * s.positionShifting;
  // Centred half its thickness below the origin, so the top face lies at y 0, where item models
  // stand.
  AddShape(root, "Tile", PrimitiveShape::Box, {0, -0.025f, 0}, {size, 0.05f, size}, ToColor(s.tileColor));
  auto& fx = AddBurst(root, "TileFX", {0, 0, 0}, {{1, 1, 0.85f, 1}, 12, 1.2f, 0.35f, 0.08f, 0.2f});
  fx.shape = platform::ParticleShape::Cone;
  fx.coneAngle = 60;
  fx.shapeRadius = 0.35f;
  // Brings the effect's local z axis to point straight up, away from the tile.
  fx.sceneObject().transform().SetLocalEulerAngles({-90, 0, 0});
  tile.SetTileParticles(&fx);
}

// At scale 1 (level 1) each model covers about four fifths of a tile's width seen from the
// camera, so that even the first item reads as a solid shape of its kind's colour; the bigger
// looks of higher levels fill the rest.
void BuildItemModel(SceneObject& parent, ITEM_TYPE type, int level) {
  // Offsets and sizes both carry this factor, so a model grows from its origin and its parts keep
  // their places relative to each other.
  const float k = ItemScale(level);
  const Color color = ItemColor(type, level);
  const Color trim = Darker(color, 0.6f);
  // A type outside these three adds no shapes.
  switch (type) {
    case ITEM_TYPE::WEAPON:
      // Lying across the tile, muzzle to the right: stock, body with its grip, barrel.
      AddShape(parent, "Body", PrimitiveShape::Box, Vec3(-0.02f, 0.2f, 0) * k, Vec3(0.44f, 0.2f, 0.26f) * k, color);
      // Cylinders stand upright by default, as the shells below do; the turn about z lays the
      // barrel along x.
      AddShape(parent, "Barrel", PrimitiveShape::Cylinder, Vec3(0.31f, 0.23f, 0) * k, Vec3(0.11f, 0.11f, 0.11f) * k,
               trim)
          .transform()
          .SetLocalEulerAngles({0, 0, 90});
      AddShape(parent, "Stock", PrimitiveShape::Box, Vec3(-0.32f, 0.17f, 0) * k, Vec3(0.16f, 0.2f, 0.22f) * k, trim);
      AddShape(parent, "Grip", PrimitiveShape::Box, Vec3(-0.08f, 0.06f, 0) * k, Vec3(0.12f, 0.14f, 0.14f) * k, trim);
      break;
    case ITEM_TYPE::AMMO:
      // An orange crate (what the player sees from above) with its shells standing in it.
      AddShape(parent, "Crate", PrimitiveShape::Box, Vec3(0, 0.13f, 0) * k, Vec3(0.82f, 0.26f, 0.56f) * k, color);
      for (int n = 0; n < 3; ++n) {
        // Gives -0.25, 0 and 0.25, times k. As x is already scaled, the positions below multiply
        // only their y by k.
        const float x = (static_cast<float>(n) - 1) * 0.25f * k;
        AddShape(parent, "Shell", PrimitiveShape::Cylinder, {x, 0.39f * k, 0}, Vec3(0.17f, 0.13f, 0.17f) * k, trim);
        AddShape(parent, "Tip", PrimitiveShape::Cone, {x, 0.58f * k, 0}, Vec3(0.17f, 0.12f, 0.17f) * k,
                 {0.95f, 0.8f, 0.3f, 1});
      }
      break;
    case ITEM_TYPE::MAGAZINE:
      AddShape(parent, "Clip", PrimitiveShape::Box, Vec3(0, 0.3f, 0) * k, Vec3(0.5f, 0.5f, 0.64f) * k, color);
      AddShape(parent, "Base", PrimitiveShape::Box, Vec3(0, 0.035f, 0) * k, Vec3(0.6f, 0.07f, 0.8f) * k, trim);
      AddShape(parent, "Round", PrimitiveShape::Cylinder, Vec3(0, 0.58f, 0.05f) * k, Vec3(0.14f, 0.05f, 0.14f) * k,
               {0.95f, 0.8f, 0.3f, 1});
      break;
  }
}

void BuildItem(SceneObject& root, ITEM_TYPE type) {
  const MergeSettings& s = Settings();
  auto& view = root.AddComponent<game::merge::ItemView>();
  view.SetItemType(type);
  // Even with empty tables an item gets one skin, since ItemScale and ItemColor have fallbacks for
  // that case.
  const int looks = std::max(LookCount(), 1);
  for (int level = 1; level <= looks; ++level) {
    SceneObject& skin = root.CreateChild(fmt::format("Skin_{}", level));
    BuildItemModel(skin, type, level);
    // Just the level 1 skin starts visible. The skins are handed to the view in level order.
    skin.SetActive(level == 1);
    view.AddSkinModel(skin);
  }

  platform::WorldText& label = AddLabel(root, "LevelText", {0, s.labelHeight, 0}, "1", s.labelFontSize);
  label.outlineWidth = s.labelOutlineWidth;  // white on a dark edge: readable on tiles and ground
  view.SetLevelText(&label);

  // The burst has the level 3 colour whatever level the item shows; a shorter brightness table
  // gives its last look.
  auto& appear = AddBurst(root, "AppearanceFX", {0, 0, 0}, {ItemColor(type, 3), 14, 1.5f, 0.4f, 0.09f, 0.2f});
  appear.shapeRadius = 0.2f;
  view.SetAppearanceFX(&appear);

  auto& collider = root.AddComponent<platform::BoxCollider>();
  collider.SetSize(s.itemColliderSize);
  // Half the height up, so the box starts at the item's base: a height of 0.6 spans y 0 to 0.6.
  // The box is the same for all levels, however big the skin.
  collider.SetCenter({0, s.itemColliderSize.y * 0.5f, 0});

  auto& item = root.AddComponent<game::merge::ItemViewModel>();
  auto input = platform::SettingsAssets::Load<game::merge::ItemInputConfig>("ItemInputConfig");
  // A missing asset doesn't stop the build: the error is logged and the empty pointer is passed
  // on.
  if (!input)
    platform::Log::Error("The settings asset \"ItemInputConfig\" is missing; items keep the default drag box");
  item.SetInput(std::move(input));
}

void BuildShopButton(SceneObject& root, ITEM_TYPE type) {
  const MergeSettings& s = Settings();
  auto& button = root.AddComponent<game::merge::ShopButton>();
  button.SetItemType(type);
  button.SetDeactivatedColor(ToColor(s.shopDeactivatedColor));

  SceneObject& body = AddShape(root, "Body", PrimitiveShape::Box, {0, s.shopSize.y * 0.5f, 0}, s.shopSize,
                               ToColor(Entry(s.shopColors, static_cast<size_t>(type), {0.3f, 0.75f, 0.35f, 1})));
  button.SetButtonMesh(body.GetComponent<platform::MeshRenderer>());

  // The icon stands on the body's top face. Its scale multiplies the level's own: 0.6 times the
  // default 0.9 makes 0.54.
  BuildItemModel(AddChild(root, "Icon", {0, s.shopSize.y, 0.05f}, {0.6f, 0.6f, 0.6f}), type, 1);

  // In front of the button and clear of the ground: the text faces the camera, leaning its top
  // toward the button, so it stands off the front face by most of its height.
  button.SetPriceText(&AddLabel(root, "PriceText",
                                {0, s.priceFontSize * 0.6f, -s.shopSize.z * 0.5f - s.priceFontSize * 0.8f}, "$10",
                                s.priceFontSize));

  auto& fx = AddBurst(root, "ShopFX", {0, s.shopSize.y, 0}, {{1, 0.9f, 0.3f, 1}, 16, 2, 0.45f, 0.08f, 0.2f});
  button.SetShopParticles(&fx);

  auto& collider = root.AddComponent<platform::BoxCollider>();
  // Reaches 0.3 above the body to take in the space of the icon. The centre moves up with it, so
  // the bottom stays on the ground: a body 0.3 high gives a box from 0 to 0.6.
  collider.SetSize({s.shopSize.x, s.shopSize.y + 0.3f, s.shopSize.z});
  collider.SetCenter({0, (s.shopSize.y + 0.3f) * 0.5f, 0});
}

}  // namespace content::merge::detail
