#pragma once
// One kind of money (a settings asset). A currency is identified by its place in the vault's
// currency list; its icon's name is used in price texts.

#include <string>

#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"

namespace framework::vault {

struct Currency {
  // The asset's name, written where a price text has no icon to show.
  std::string name;
  // Sprite name of the icon.
  std::string icon;
  // The 3D object thrown by the jump animation; a coloured cube stands in when unset.
  platform::ObjectTemplate template_;
  // The pickable object; it carries a CurrencyCollectible.
  platform::ObjectTemplate collectible;
  // RGBA.
  platform::Vec4 color{1, 1, 1, 1};
  bool hideIfZero = true;

  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("icon", icon);
    v("template", template_);
    v("collectible", collectible);
    v("color", color);
    v("hideIfZero", hideIfZero);
  }
};

}  // namespace framework::vault
