/*
 * Checks what the player sees when the gun changes: animations, aim offset, the spinning display
 * of the new gun, and the aim target. Most steps raise onNewGunSkin after CreateGunner and then
 * read the components that react to it. Displays finds the spinning models by name among the scene
 * roots, so their lifetime can be followed over stepped time. The aim target is driven directly
 * through StartIKAnimation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GunnerFixture.h"
#include "game/core/PlayerEvents.h"
#include "game/player/PlayerAnimationSystem.h"
#include "game/player/PlayerIKResolver.h"
#include "platform/animation/AimConstraint.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"

using namespace game;
using gunner_tests::GunnerFixture;

namespace {

class PlayerPresentationTest : public GunnerFixture {
protected:
  void SetUp() override {
    GunnerFixture::SetUp();
    UseTables({5}, {0.5f});
  }
  // The spinning displays of new guns, at the scene root.
  std::vector<platform::SceneObject*> Displays() const {
    // Inactive models are found too: a display that has shrunk away still counts, which the size
    // check after level 11 relies on. The result follows root order, so the older display comes
    // first.
    std::vector<platform::SceneObject*> found;
    platform::Scene& s = const_cast<PlayerPresentationTest*>(this)->scene();
    for (int i = 0; i < s.RootCount(); ++i)
      if (s.GetRoot(i)->Name().rfind("PlayerGunDisplay_", 0) == 0) found.push_back(s.GetRoot(i));
    return found;
  }
};

TEST_F(PlayerPresentationTest, TheRifleAnimationsAndAimOffsetComeFromTheThresholdLevelOn) {
  platform::SceneObject& gunner = CreateGunner();
  auto& animation = *gunner.GetComponent<player::PlayerAnimationSystem>();
  ASSERT_EQ(animation.gunIndexToChangeAnimator(), 3);
  const platform::Animator& animator = *gunner.GetComponent<platform::Animator>();
  const platform::AimConstraint& rig = *gunner.GetComponent<player::PlayerIKResolver>()->multiAimConstraint();

  // Level 2 lies just below the threshold of 3, so neither the override nor the offset may appear
  // yet. Levels 3 and 4 then show that the change starts at the threshold and holds above it.
  core::PlayerEvents::onNewGunSkin.Raise(2);
  EXPECT_EQ(animator.Overrides(), nullptr);
  EXPECT_EQ(rig.offset, platform::Vec3(0, 0, 0));
  for (int level : {3, 4}) {
    core::PlayerEvents::onNewGunSkin.Raise(level);
    ASSERT_NE(animator.Overrides(), nullptr) << "level " << level;
    EXPECT_EQ(animator.Overrides()->Name(), "Rifle");
    EXPECT_EQ(rig.offset, platform::Vec3(0, 30, 0));
  }
}

TEST_F(PlayerPresentationTest, AGunnerStartingWithARifleLevelKeepsTheDefaultAnimations) {
  Record().GunLevel = 5;
  // Replaces the one-entry rate table from SetUp with five entries, to match gun level 5. Both the
  // record and the tables must be set before CreateGunner.
  UseTables({5}, std::vector<float>(5, 0.5f));
  platform::SceneObject& gunner = CreateGunner();
  EXPECT_EQ(gunner.GetComponent<platform::Animator>()->Overrides(), nullptr);
}

TEST_F(PlayerPresentationTest, EachNewGunSpinsAtTheDisplayPlaceThenShrinksAway) {
  CreateGunner();
  core::PlayerEvents::onNewGunSkin.Raise(2);
  StepSeconds(0.4);
  core::PlayerEvents::onNewGunSkin.Raise(3);
  Step();
  std::vector<platform::SceneObject*> shown = Displays();
  ASSERT_EQ(shown.size(), 2u) << "two displays spin at once";
  for (platform::SceneObject* model : shown) {
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_LT(glm::distance(model->transform().Position(), platform::Vec3(2.6f, 1.4f, 3.5f)), 1e-4f);
  }
  EXPECT_EQ(shown[0]->Name(), "PlayerGunDisplay_2(Clone)");
  EXPECT_EQ(shown[1]->Name(), "PlayerGunDisplay_3(Clone)");

  // A display lasts 0.75 s of spin plus 0.25 s of shrinking. After this step the first is about
  // 1.07 s old and gone, while the second, raised 0.4 s later, is about 0.67 s old and still
  // spinning.
  StepSeconds(0.75 + 0.25 - 0.4 + 0.05);
  EXPECT_FALSE(shown[0]->ActiveSelf()) << "the first one has spun and shrunk";
  EXPECT_TRUE(shown[1]->ActiveSelf());
  StepSeconds(0.45);
  EXPECT_FALSE(shown[1]->ActiveSelf());

  core::PlayerEvents::onNewGunSkin.Raise(11);
  Step();
  EXPECT_EQ(Displays().size(), 2u) << "no model for a level beyond the list";
}

TEST_F(PlayerPresentationTest, TheAimTargetMovesBetweenItsBoundsWithTheClampedPosition) {
  platform::SceneObject& gunner = CreateGunner();
  auto& ik = *gunner.GetComponent<player::PlayerIKResolver>();
  const platform::Vec3 before = ik.aimTarget()->transform().Position();
  struct Case {
    float t;
    float x;
  };
  // The shipped bounds (Gunner.json): x from -13.5 to 18.5.
  for (Case c : {Case{1.7f, 18.5f}, Case{0.5f, 2.5f}, Case{-3, -13.5f}, Case{0, -13.5f}, Case{1, 18.5f}}) {
    // The target's x is -13.5 + 32 t with t held to 0..1. So t 0.5 gives 2.5, while 1.7 acts as 1
    // and gives 18.5, and -3 acts as 0 and gives -13.5.
    ik.StartIKAnimation(c.t);
    const platform::Vec3 target = ik.aimTarget()->transform().Position();
    EXPECT_NEAR(target.x, c.x, 1e-4f) << "t " << c.t;
    EXPECT_FLOAT_EQ(target.y, before.y);
    EXPECT_FLOAT_EQ(target.z, before.z);
  }
}

}  // namespace
