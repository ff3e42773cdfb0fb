#pragma once
// The merge board's designer numbers that live on its templates (settings asset
// "MergeContent"): board size and spacing, the looks of tiles, items and shop buttons, and
// where the fireworks go. Item looks: entry k of `levelScales` and `levelBrightness` is the
// model of level k + 1; a brightness above 1 blends the kind's colour toward white.

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"

namespace content::merge {

struct MergeSettings {
  int32_t xSize = 3;
  int32_t zSize = 3;
  float positionShifting = 1;

  platform::Vec4 tileColor{0.78f, 0.72f, 0.6f, 1};
  float tileSize = 0.92f;

  // Weapon, ammunition, magazine.
  std::vector<platform::Vec4> itemColors{{0.55f, 0.58f, 0.63f, 1}, {1.0f, 0.55f, 0.12f, 1}, {0.18f, 0.42f, 0.95f, 1}};
  std::vector<float> levelScales{0.9f, 0.94f, 0.98f, 1.02f, 1.06f, 1.12f};
  std::vector<float> levelBrightness{0.8f, 0.92f, 1.04f, 1.16f, 1.28f, 1.42f};
  platform::Vec3 itemColliderSize{0.7f, 0.6f, 0.7f};
  float labelHeight = 0.95f;
  float labelFontSize = 0.4f;
  // The level label's dark outline, in screen pixels (0: none).
  float labelOutlineWidth = 3;

  // Shop button bodies: weapon, ammunition, magazine.
  std::vector<platform::Vec4> shopColors{{0.3f, 0.75f, 0.35f, 1}, {0.3f, 0.75f, 0.35f, 1}, {0.3f, 0.75f, 0.35f, 1}};
  platform::Vec4 shopDeactivatedColor{0.5f, 0.5f, 0.5f, 1};
  platform::Vec3 shopSize{0.85f, 0.3f, 0.6f};
  float priceFontSize = 0.32f;

  platform::Vec3 finalParticlesPosition{1, 3, 9};
  float floatingTextFontSize = 0.6f;

  template <class V>
  void VisitFields(V& v) {
    v("xSize", xSize);
    v("zSize", zSize);
    v("positionShifting", positionShifting);
    v("tileColor", tileColor);
    v("tileSize", tileSize);
    v("itemColors", itemColors);
    v("levelScales", levelScales);
    v("levelBrightness", levelBrightness);
    v("itemColliderSize", itemColliderSize);
    v("labelHeight", labelHeight);
    v("labelFontSize", labelFontSize);
    v("labelOutlineWidth", labelOutlineWidth);
    v("shopColors", shopColors);
    v("shopDeactivatedColor", shopDeactivatedColor);
    v("shopSize", shopSize);
    v("priceFontSize", priceFontSize);
    v("finalParticlesPosition", finalParticlesPosition);
    v("floatingTextFontSize", floatingTextFontSize);
  }
  // Maxima: a board of 10 x 10 tiles, 100 item looks, 16 colours per list.
  template <class C>
  void CheckFields(C& c) {
    c.Count("xSize", xSize, 1, 10);
    c.Count("zSize", zSize, 1, 10);
    c("positionShifting", positionShifting, 0.01f, 100.f);
    c("tileSize", tileSize, 0.01f, 100.f);
    c.Size("itemColors", itemColors, 0, 16);
    c.Size("levelScales", levelScales, 0, 100);
    c.Each("levelScales", levelScales, 0.01f, 100.f);
    c.Size("levelBrightness", levelBrightness, 0, 100);
    c.Each("levelBrightness", levelBrightness, 0.f, 10.f);
    c("itemColliderSize.x", itemColliderSize.x, 0.01f, 100.f);
    c("itemColliderSize.y", itemColliderSize.y, 0.01f, 100.f);
    c("itemColliderSize.z", itemColliderSize.z, 0.01f, 100.f);
    c("labelHeight", labelHeight, -100.f, 100.f);
    c("labelFontSize", labelFontSize, 0.01f, 100.f);
    c("labelOutlineWidth", labelOutlineWidth, 0.f, 16.f);
    c.Size("shopColors", shopColors, 0, 16);
    c("shopSize.x", shopSize.x, 0.01f, 100.f);
    c("shopSize.y", shopSize.y, 0.01f, 100.f);
    c("shopSize.z", shopSize.z, 0.01f, 100.f);
    c("priceFontSize", priceFontSize, 0.01f, 100.f);
    c("finalParticlesPosition.x", finalParticlesPosition.x, -1000.f, 1000.f);
    c("finalParticlesPosition.y", finalParticlesPosition.y, -1000.f, 1000.f);
    c("finalParticlesPosition.z", finalParticlesPosition.z, -1000.f, 1000.f);
    c("floatingTextFontSize", floatingTextFontSize, 0.01f, 100.f);
  }
};

}  // namespace content::merge
