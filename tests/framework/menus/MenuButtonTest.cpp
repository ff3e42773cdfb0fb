/*
 * Drives a button through injected touches and checks what one click sets off: haptic, particles,
 * the Clicked event and scale animations. Each test builds the button through MakeButton, which
 * applies its settings before activation, then taps its centre. Results are read from the recorded
 * haptics, the listeners and the animation service's list of playing instances.
 */
#include "framework/menus/MenuButton.h"

#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "framework/menus/AnimationService.h"
#include "framework/menus/ScaleSettings.h"
#include "platform/backends/Backends.h"
#include "platform/backends/RecordingHaptics.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace framework::menus;
using platform::HapticPreset;

namespace {

class MenuButtonTest : public menustest::MenusTest {
protected:
  // A 200 x 100 button in the middle of the screen (270, 585).
  MenuButton& MakeButton(std::function<void(MenuButton&)> configure = nullptr) {
    platform::UiRect& rect = MakeRect("Button", {200, 100});
    // Kept inactive until `configure` has run, so that an enable animation assigned there is in
    // place when the object turns active.
    rect.sceneObject().SetActive(false);
    rect.sceneObject().AddComponent<platform::Image>();
    rect.sceneObject().AddComponent<platform::Button>();
    MenuButton& button = rect.sceneObject().AddComponent<MenuButton>();
    if (configure) configure(button);
    rect.sceneObject().SetActive(true);
    return button;
  }
  void Tap() {
    // Press and release fall in separate steps, so the input system sees both states.
    platform::Input::InjectDown(0, {270, 585});
    Step();
    platform::Input::InjectUp(0);
    Step();
  }
  const std::vector<int>& Haptics() const { return platform::Backends::RecordedHaptics()->Played(); }
};

TEST_F(MenuButtonTest, AClickPlaysTheHapticAndTheParticlesThenRaisesClicked) {
  platform::SceneObject& burst = Create("Burst");
  auto& particles = burst.AddComponent<platform::ParticleEffect>();
  particles.playOnAwake = false;
  MenuButton& button = MakeButton([&](MenuButton& b) { b._particleSystem.Reset(&particles); });
  std::vector<std::string> order;
  button.Clicked.AddListener([&] {
    // The entry's text records whether the haptic had already played, so the comparison below
    // checks order as well as count.
    order.push_back(Haptics().empty() ? "clicked before haptic" : "clicked");
    EXPECT_TRUE(particles.IsPlaying());
  });
  Tap();
  EXPECT_EQ(order, std::vector<std::string>{"clicked"});
  EXPECT_EQ(Haptics(), std::vector<int>{static_cast<int>(HapticPreset::LightImpact)});

  // No haptic for None, and none for a button that is not interactable.
  button._clickHaptic = static_cast<int>(HapticPreset::None);
  // The click itself still counts: `order` grows to 2 while the haptic record stays at 1.
  Tap();
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(Haptics().size(), 1u);
  button.SetInteractable(false);
  EXPECT_FALSE(button.IsInteractable());
  Tap();
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(MenuButtonTest, EnableThenActiveAnimationsAndAClickAnimationThatReplacesThem) {
  auto enable = Linear<ScaleSettings>(0.2f);
  auto active = Linear<ScaleSettings>(0.5f);
  active->_from = 1;
  active->_to = 1.2f;
  active->_playBackType = AnimationSettings::AnimationPlayBackType::PingPong;
  auto click = Linear<ScaleSettings>(0.1f);
  click->_from = 0.8f;
  MenuButton& button = MakeButton([&](MenuButton& b) {
    b._enableAnimation = enable;
    b._activeAnimation = active;
    b._clickAnimation = click;
  });
  auto* rect = button.GetComponent<platform::UiRect>();
  EXPECT_EQ(AnimationService::InstancesPlayingSetting(enable.get()).size(), 1u);
  // 0.3 s outlasts the 0.2 s enable animation, so the active one has taken over by now.
  StepSeconds(0.3);
  EXPECT_EQ(AnimationService::InstancesPlayingSetting(active.get()).size(), 1u);
  Tap();
  EXPECT_TRUE(AnimationService::InstancesPlayingSetting(active.get()).empty());
  EXPECT_EQ(AnimationService::InstancesPlayingSetting(click.get()).size(), 1u);
  // Twice the click animation's 0.1 s, enough for the scale to get from 0.8 back to 1.
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(rect->transform().LocalScale().x, 1);
}

}  // namespace
