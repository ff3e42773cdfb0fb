/*
 * Drives the screen cover through closing and opening. Close and Open store the caller's callback,
 * activate the child that fits _mode and hand it the animation; the child calls back into Closed
 * or Opened, which settle the flags, run the callback and raise the event. The alpha group on the
 * transitioner's own object shows or hides the cover as a whole and decides whether it blocks
 * touches, independently of the child's animation.
 */
#include "framework/menus/Transitioner.h"

#include "framework/menus/MenuManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticResets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

platform::Ref<Transitioner> Transitioner::s_instance;

namespace {
const bool s_reset = platform::StaticResets::Register([] { Transitioner::ResetStatics(); });
}

UiFader* Transitioner::Fader() {
  if (!m_fader) m_fader.Reset(GetComponentInChildren<UiFader>(true));
  return m_fader.Get();
}

UiSizeAnimator* Transitioner::SizeAnimator() {
  if (!m_sizeAnimator) m_sizeAnimator.Reset(GetComponentInChildren<UiSizeAnimator>(true));
  return m_sizeAnimator.Get();
}

platform::AlphaGroup* Transitioner::AlphaGroup() {
  if (!m_alphaGroup) m_alphaGroup.Reset(GetComponent<platform::AlphaGroup>());
  return m_alphaGroup.Get();
}

// Configures both children, then switches off the one _mode does not use; ActivateChildren
// switches the right one on later.
void Transitioner::Setup() {
  if (UiFader* fader = Fader()) fader->Setup(_color, _closeDuration, _openDuration);
  if (UiSizeAnimator* size = SizeAnimator()) size->Setup(_sprite, _color, _closeDuration, _openDuration);
  if (UiFader* fader = Fader(); fader && _mode != EMode::ColorFade) fader->sceneObject().SetActive(false);
  if (UiSizeAnimator* size = SizeAnimator(); size && _mode != EMode::SpriteMask) size->sceneObject().SetActive(false);
}

void Transitioner::OnCreate() {
  s_instance.Reset(this);
  if (!sceneObject().Parent()) platform::DontDestroyOnLoad(sceneObject());
  // Starting open means no opening animation either, so auto-open is turned off before StartUp
  // reads it. The children stay inactive until Close or Open activates the one in use.
  if (!_startClosed) {
    _autoOpenAtStart = false;
    Cover(false);
    if (UiFader* fader = Fader()) fader->sceneObject().SetActive(false);
    if (UiSizeAnimator* size = SizeAnimator()) size->sceneObject().SetActive(false);
  }
}

void Transitioner::OnDestroy() {
  // A newer transitioner may have taken the slot in OnCreate, so only the current holder clears
  // it.
  if (s_instance.Get() == this) s_instance.Reset();
}

void Transitioner::OnStart() { StartRoutine(StartUp()); }

// Sets the covered state without animation before the delay, so a Close that arrives during the
// wait finds the screen covered and ends at once.
platform::Routine Transitioner::StartUp() {
  if (_startClosed) {
    Cover(true);
    _closed = true;
    if (_mode == EMode::SpriteMask) {
      if (UiSizeAnimator* size = SizeAnimator()) size->CloseInstantly();
    } else if (UiFader* fader = Fader()) {
      fader->CloseInstantly();
    }
  }
  co_await platform::WaitSeconds{INIT_DELAY};
  // A close or open asked for meanwhile (a level load) has the cover now: opening here would
  // cut that close short and its callback would never run.
  if (_startClosed && _autoOpenAtStart && !_requested) Open(nullptr);
}

void Transitioner::Cover(bool covering) {
  if (platform::AlphaGroup* group = AlphaGroup()) {
    group->SetAlpha(covering ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(covering);
  }
}

void Transitioner::ActivateChildren() {
  if (UiFader* fader = Fader()) fader->sceneObject().SetActive(_mode == EMode::ColorFade);
  if (UiSizeAnimator* size = SizeAnimator()) size->sceneObject().SetActive(_mode == EMode::SpriteMask);
}

void Transitioner::Close(std::function<void()> onEnd) {
  _requested = true;
  // _closed stays true while an open is running, because only Opened clears it. _moving tells a
  // resting cover from one being uncovered, which has to be animated shut again.
  if (_closed && !_moving) {
    // Already covering: nothing to animate.
    Cover(true);
    ActivateChildren();
    _onClosed = std::move(onEnd);
    _onOpened = nullptr;
    Closed();
    return;
  }
  _moving = true;
  Cover(true);
  ActivateChildren();
  _onClosed = std::move(onEnd);
  _onOpened = nullptr;
  // The child keeps this callback until its animation ends, so it holds a Ref and does nothing if
  // the transitioner is gone by then.
  auto closed = [self = platform::Ref<Transitioner>(this)] {
    if (Transitioner* t = self.Get()) t->Closed();
  };
  if (_mode == EMode::SpriteMask) {
    if (UiSizeAnimator* size = SizeAnimator()) return size->Close(_closeCurve, closed);
  } else if (UiFader* fader = Fader()) {
    return fader->Close(_closeCurve, closed);
  }
  // Reached when the child for the mode is missing: finishing at once still runs onEnd and raises
  // OnClosed.
  Closed();
}

// Leaves the alpha group alone, since the cover must stay visible while the child animates; Opened
// hides it at the end.
void Transitioner::Open(std::function<void()> onEnd) {
  platform::Log::Info("Transition open");
  _requested = true;
  _moving = true;
  ActivateChildren();
  _onOpened = std::move(onEnd);
  _onClosed = nullptr;
  auto opened = [self = platform::Ref<Transitioner>(this)] {
    if (Transitioner* t = self.Get()) t->Opened();
  };
  if (_mode == EMode::SpriteMask) {
    if (UiSizeAnimator* size = SizeAnimator()) return size->Open(_openCurve, opened);
  } else if (UiFader* fader = Fader()) {
    return fader->Open(_openCurve, opened);
  }
  Opened();
}

// The flags are settled and the callback is moved out of _onClosed before it runs, so onEnd can
// call Open or Close itself and the request it stores is not wiped here. Menus are hidden last, so
// one shown by onEnd or by an OnClosed listener is hidden too.
void Transitioner::Closed() {
  _closed = true;
  _moving = false;
  if (auto onEnd = std::exchange(_onClosed, nullptr)) onEnd();
  OnClosed.Invoke();
  if (_hideAllMenusOnClosed)
    if (MenuManager* manager = MenuManager::Instance()) manager->HideAllMenusImmediately();
}

// Drops the cover before onEnd and the listeners run, so they find IsClosed false and touches no
// longer blocked.
void Transitioner::Opened() {
  _closed = false;
  _moving = false;
  Cover(false);
  if (auto onEnd = std::exchange(_onOpened, nullptr)) onEnd();
  OnOpened.Invoke();
}

namespace {

using platform::Vec2;

platform::UiRect& AddRect(platform::SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 sizeDelta) {
  platform::SceneObject& object = parent.CreateChild(name);
  auto& rect = object.AddComponent<platform::UiRect>();
  rect.SetPivot(pivot);
  rect.SetLayout(anchorMin, anchorMax, {0, 0}, sizeDelta);
  return rect;
}

platform::Image& AddImage(platform::SceneObject& object, const platform::Color& color) {
  auto& image = object.AddComponent<platform::Image>();
  image.SetColor(color);
  return image;
}

}  // namespace

Transitioner& AddTransitioner(platform::SceneObject& root, int sortingOrder) {
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::Overlay);
  canvas.SetSortingOrder(sortingOrder);
  root.AddComponent<platform::CanvasScaler>();
  root.AddComponent<platform::UiRect>();
  root.AddComponent<platform::AlphaGroup>();
  const platform::Color clear{0, 0, 0, 0};
  AddImage(AddRect(root, "TouchCatcher", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}).sceneObject(), clear);

  platform::SceneObject& faderObject = AddRect(root, "Fader", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}).sceneObject();
  faderObject.AddComponent<platform::AlphaGroup>();
  auto& fader = faderObject.AddComponent<UiFader>();
  fader._background = &AddImage(AddRect(faderObject, "Background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}).sceneObject(),
                                {0, 0, 0, 1});

  // The frame around the hole: each bar reaches `far` past the hole's edge; the top and bottom
  // ones also cover the corners.
  constexpr float far = 20000;
  platform::SceneObject& maskObject =
      AddRect(root, "SizeAnimator", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}).sceneObject();
  auto& size = maskObject.AddComponent<UiSizeAnimator>();
  size._spriteImage = &AddImage(maskObject, clear);
  size._spriteImage->SetRaycastTarget(false);
  // The bars are anchored to the hole's edges and so follow its size. Around a 300 x 200 hole, Top
  // and Bottom measure 40300 x 20000, Left and Right 20000 x 200.
  size._background = {
      &AddImage(AddRect(maskObject, "Top", {0, 1}, {1, 1}, {0.5f, 0}, {2 * far, far}).sceneObject(), {0, 0, 0, 1}),
      &AddImage(AddRect(maskObject, "Bottom", {0, 0}, {1, 0}, {0.5f, 1}, {2 * far, far}).sceneObject(), {0, 0, 0, 1}),
      &AddImage(AddRect(maskObject, "Left", {0, 0}, {0, 1}, {1, 0.5f}, {far, 0}).sceneObject(), {0, 0, 0, 1}),
      &AddImage(AddRect(maskObject, "Right", {1, 0}, {1, 1}, {0, 0.5f}, {far, 0}).sceneObject(), {0, 0, 0, 1}),
  };
  return root.AddComponent<Transitioner>();
}

}  // namespace framework::menus
