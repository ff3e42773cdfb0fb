#pragma once
// The screen transitioner: a full-screen cover kept across scene loads that closes (covers
// the screen) and opens (uncovers it) around level loads, by fading a coloured panel
// (ColorFade, its UiFader child) or by shrinking and growing a hole in a coloured frame
// (SpriteMask, its UiSizeAnimator child). While closed or moving it swallows touches.
//
// It starts closed unless told otherwise and opens by itself INIT_DELAY seconds (game time)
// after its first frame, unless a Close or Open was asked for by then. A Close while the screen
// is already covered ends at once. When a close ends it hides every shown menu at once (on by
// default).

#include <functional>
#include <string>

#include "framework/menus/UiFader.h"
#include "framework/menus/UiSizeAnimator.h"
#include "platform/base/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/UiEvent.h"

namespace framework::menus {

class Transitioner : public platform::Component {
public:
  enum class EMode : int32_t { ColorFade = 0, SpriteMask = 1 };
  static constexpr float INIT_DELAY = 0.5f;

  EMode _mode = EMode::ColorFade;
  bool _startClosed = true;
  bool _autoOpenAtStart = true;
  bool _hideAllMenusOnClosed = true;
  std::string _sprite;
  platform::Color _color{0, 0, 0, 1};
  float _closeDuration = 0.5f;
  float _openDuration = 0.5f;
  platform::AnimationCurve _closeCurve;
  platform::AnimationCurve _openCurve;
  // Raised after every close / open.
  platform::UiEvent<> OnClosed;
  platform::UiEvent<> OnOpened;

  static Transitioner* Instance() { return s_instance.Get(); }
  static bool Exists() { return Instance() != nullptr; }
  static void ResetStatics() { s_instance.Reset(); }

  // Covers the screen; `onEnd` runs once when it is covered.
  void Close(std::function<void()> onEnd);
  // Uncovers it; `onEnd` runs once when it is uncovered.
  void Open(std::function<void()> onEnd);
  // Copies the colour, sprite and durations into the two children (done by the authoring
  // tools when the transitioner is edited).
  void Setup();

  UiFader* Fader();
  UiSizeAnimator* SizeAnimator();
  platform::AlphaGroup* AlphaGroup();
  bool IsClosed() const { return _closed; }

private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  platform::Routine StartUp();
  void Cover(bool covering);
  void ActivateChildren();
  void Closed();
  void Opened();

  static platform::Ref<Transitioner> s_instance;
  platform::Ref<UiFader> m_fader;
  platform::Ref<UiSizeAnimator> m_sizeAnimator;
  platform::Ref<platform::AlphaGroup> m_alphaGroup;
  std::function<void()> _onClosed;
  std::function<void()> _onOpened;
  bool _closed = false;
  bool _moving = false;     // a close or open is running
  bool _requested = false;  // Close or Open was called since the start
};

// Builds the standard cover on `root` (its own overlay canvas at `sortingOrder`): a clear
// full-screen image that takes touches, the ColorFade child and the SpriteMask child with its
// frame. Set the fields, then call Setup().
Transitioner& AddTransitioner(platform::SceneObject& root, int sortingOrder);

}  // namespace framework::menus
