/*
 * Follows floating texts from spawn to disappearance by sampling their scale, height and active
 * flag at chosen times. Show() spawns a text and steps once so that its tweens start, which sets
 * the zero that At() counts from. The texts come from a template registered in SetUp, and the last
 * test names one that does not exist.
 */
#include "game/presentation/Text3DSystem.h"

#include <gtest/gtest.h>

#include "platform/core/ObjectTemplates.h"
#include "platform/core/SceneObject.h"
#include "platform/render/WorldText.h"
#include "testkit/EngineTest.h"

using game::presentation::Text3DSystem;
using platform::SceneObject;
using platform::Vec3;

namespace {

class Text3DSystemTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::ObjectTemplates::Register("Text", [](SceneObject& root) { root.AddComponent<platform::WorldText>(); });
    SceneObject& zombie = Create("zombie");
    zombie.transform().SetPosition({2, 0.7f, 15});
    texts = &zombie.AddComponent<Text3DSystem>();
    texts->SetTextTemplate("Text");
  }
  // Steps until `seconds` after the frame in which the text's tweens started.
  void At(double seconds) {
    // Time only moves forward, so the times asked for in a test must increase. The small tolerance
    // keeps rounding in the summed 1/60 steps from costing an extra frame: At(0.25) is meant to
    // take 15 frames.
    while (_elapsed + 1e-6 < seconds) {
      Step();
      _elapsed += 1.0 / 60;
    }
  }
  SceneObject* Show(const std::string& text, const Vec3& size = {1, 1, 1}) {
    SceneObject* o = texts->ShowFX(text, {1, 0, 0, 1}, size);
    Step();  // the tweens start in this frame
    _elapsed = 0;
    return o;
  }

  Text3DSystem* texts = nullptr;
  double _elapsed = 0;
};

}  // namespace

TEST_F(Text3DSystemTest, ATextPopsInRisesHoldsAndPopsOutOnTime) {
  SceneObject* text = Show("-2", {2, 2, 2});
  ASSERT_NE(text, nullptr);
  auto* label = text->GetComponent<platform::WorldText>();
  EXPECT_EQ(label->GetText(), "-2");
  EXPECT_EQ(label->color, (platform::Color{1, 0, 0, 1}));
  const Vec3 start = text->transform().Position();
  EXPECT_FLOAT_EQ(start.y, 1.5f) << "a fixed height, whatever the zombie's";
  // The text appears within 0.5 of the zombie's x of 2 and within 1 of its z of 15. The offset
  // varies, so ranges are checked and not exact values.
  EXPECT_GE(start.x, 1.5f);
  EXPECT_LE(start.x, 2.5f);
  EXPECT_GE(start.z, 14);
  EXPECT_LE(start.z, 16);
  EXPECT_EQ(text->transform().LocalScale(), Vec3(0, 0, 0));

  At(0.25);
  EXPECT_NEAR(text->transform().LocalScale().x, 2, 1e-4f) << "popped in";
  At(1.0);
  const float risen = text->transform().Position().y - start.y;
  // The rise varies as well, between 1 and 1.25 units, and is complete after one second.
  EXPECT_GE(risen, 1 - 1e-4f);
  EXPECT_LE(risen, 1.25f + 1e-4f);
  At(1.23);
  EXPECT_NEAR(text->transform().LocalScale().x, 2, 1e-4f) << "held until 1.25 s";
  // The pop-out runs from 1.25 s to 1.45 s. Its easing first overshoots the full scale of 2 before
  // it shrinks, so a larger value here is expected.
  At(1.3);
  EXPECT_GT(text->transform().LocalScale().x, 2) << "the pop-out backs up first";
  At(1.41);
  EXPECT_LT(text->transform().LocalScale().x, 2);
  At(1.43);
  EXPECT_TRUE(text->ActiveSelf());
  At(1.47);
  EXPECT_FALSE(text->ActiveSelf()) << "gone at 1.45 s";
}

TEST_F(Text3DSystemTest, TwoTextsInOneFrameTakeIndependentOffsets) {
  SceneObject* hit = texts->ShowFX("-1", {1, 1, 1, 1}, {1, 1, 1});
  SceneObject* prize = texts->ShowFX("+10$", {1, 1, 0, 1}, {1, 1, 1});
  // Two calls in one frame must give two objects, since a reused one would lose the first text.
  ASSERT_NE(hit, prize);
  EXPECT_NE(hit->transform().Position(), prize->transform().Position());
  EXPECT_EQ(prize->GetComponent<platform::WorldText>()->GetText(), "+10$");
}

TEST_F(Text3DSystemTest, AMissingTemplateIsLoggedAndShowsNothing) {
  texts->SetTextTemplate("NoSuchText");
  // A caller has to be ready for a null result when the template is missing.
  EXPECT_EQ(texts->ShowFX("-1", {1, 1, 1, 1}, {1, 1, 1}), nullptr);
  EXPECT_TRUE(log().Contains("NoSuchText"));
}
