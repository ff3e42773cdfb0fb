/*
 * Builds each tween from a getter and a setter that reach the component through a captured
 * pointer, and hands the same pointer to To as the tween's last argument. The lambdas own nothing,
 * so they may run only while the component lives.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace platform::tween {

Tween Fade(AlphaGroup& group, float endAlpha, float duration) {
  AlphaGroup* g = &group;
  return To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration, g);
}

Tween Fade(Graphic& graphic, float endAlpha, float duration) {
  Graphic* g = &graphic;
  return To([g] { return g->GetColor().a; }, [g](float a) { g->SetColorAlpha(a); }, endAlpha, duration, g);
}

// The setter writes alpha too, so a Fade running on the same graphic competes with it.
Tween ColorTo(Graphic& graphic, const Color& end, float duration) {
  Graphic* g = &graphic;
  return To([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, end, duration, g);
}

Tween FillAmount(Image& image, float end, float duration) {
  Image* i = &image;
  return To([i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); }, end, duration, i);
}

Tween AnchorPos(UiRect& rect, const Vec2& end, float duration) {
  UiRect* r = &rect;
  return To([r] { return r->AnchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); }, end, duration, r);
}

Tween AnchorPosX(UiRect& rect, float end, float duration) {
  UiRect* r = &rect;
  // The setter reads y afresh at each step, so tweens of x and y can run on one rectangle together
  // without undoing each other.
  return To([r] { return r->AnchoredPosition().x; },
            [r](float x) { r->SetAnchoredPosition({x, r->AnchoredPosition().y}); }, end, duration, r);
}

Tween AnchorPosY(UiRect& rect, float end, float duration) {
  UiRect* r = &rect;
  return To([r] { return r->AnchoredPosition().y; },
            [r](float y) { r->SetAnchoredPosition({r->AnchoredPosition().x, y}); }, end, duration, r);
}

Tween SizeDelta(UiRect& rect, const Vec2& end, float duration) {
  UiRect* r = &rect;
  return To([r] { return r->SizeDelta(); }, [r](Vec2 s) { r->SetSizeDelta(s); }, end, duration, r);
}

}  // namespace platform::tween
