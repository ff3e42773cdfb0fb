#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ParticleEffect.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class ParticleEffectTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(8);  // 0.125 s frames: exact sums
  }
  ParticleEffect& Make(bool playOnAwake = false) {
    SceneObject& o = Create("FX");
    o.SetActive(false);
    ParticleEffect& fx = o.AddComponent<ParticleEffect>();
    fx.playOnAwake = playOnAwake;
    o.SetActive(true);
    return fx;
  }
};

TEST_F(ParticleEffectTest, PlaysForItsDurationAndParticlesOutliveIt) {
  ParticleEffect& fx = Make();
  fx.duration = 0.5f;
  fx.lifetime = 1;
  fx.burstCount = 12;
  fx.transform().SetPosition({3, 1, 0});
  EXPECT_FALSE(fx.IsPlaying());
  fx.Play();
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_EQ(fx.ParticleCount(), 12) << "the burst comes at once";
  for (const Particle& p : fx.Particles()) EXPECT_EQ(p.position, (Vec3{3, 1, 0}));

  Step(3);
  EXPECT_TRUE(fx.IsPlaying());
  Step();
  EXPECT_FALSE(fx.IsPlaying()) << "over after 0.5 s";
  EXPECT_TRUE(fx.IsAlive());
  EXPECT_EQ(fx.ParticleCount(), 12);
  const Particle& p = fx.Particles()[0];
  EXPECT_NEAR(glm::length(p.position - Vec3{3, 1, 0}), 2 * 0.5f, 1e-4f) << "speed 2 for 0.5 s";
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f) << "faded halfway";

  Step(4);
  EXPECT_EQ(fx.ParticleCount(), 0);
  EXPECT_FALSE(fx.IsAlive());
}

TEST_F(ParticleEffectTest, LoopingEffectBurstsEveryCycleUntilStopped) {
  ParticleEffect& fx = Make();
  fx.loop = true;
  fx.duration = 0.5f;
  fx.lifetime = 0.75f;
  fx.burstCount = 5;
  fx.Play();
  Step(4);
  EXPECT_EQ(fx.ParticleCount(), 10) << "a second burst at 0.5 s";
  Step(2);
  EXPECT_EQ(fx.ParticleCount(), 5) << "the first burst died at 0.75 s";
  Step(2);
  EXPECT_EQ(fx.ParticleCount(), 10);
  EXPECT_TRUE(fx.IsPlaying());

  fx.Stop();
  EXPECT_FALSE(fx.IsPlaying());
  Step(4);
  EXPECT_EQ(fx.ParticleCount(), 5) << "no more bursts; particles in flight live on";
  fx.Stop(true);
  EXPECT_EQ(fx.ParticleCount(), 0);
}

TEST_F(ParticleEffectTest, GravityConeAndSeedShapeTheParticles) {
  ParticleEffect& fx = Make();
  fx.speed = 0;
  fx.gravity = 10;
  fx.burstCount = 1;
  fx.Play();
  Step(2);
  EXPECT_LT(fx.Particles()[0].velocity.y, -1.9f);
  EXPECT_LT(fx.Particles()[0].position.y, 0);

  ParticleEffect& muzzle = Make();
  muzzle.shape = ParticleShape::Cone;
  muzzle.coneAngle = 10;
  muzzle.burstCount = 50;
  muzzle.transform().SetForward({1, 0, 0});
  muzzle.Play();
  for (const Particle& p : muzzle.Particles()) EXPECT_GT(glm::normalize(p.velocity).x, std::cos(glm::radians(10.5f)));

  ParticleEffect& twin = Make();
  twin.shape = ParticleShape::Cone;
  twin.coneAngle = 10;
  twin.burstCount = 50;
  twin.transform().SetForward({1, 0, 0});
  twin.Play();
  EXPECT_EQ(twin.Particles()[7].velocity, muzzle.Particles()[7].velocity) << "same seed, same play count";
  twin.Play();
  EXPECT_NE(twin.Particles()[57].velocity, muzzle.Particles()[7].velocity) << "each play draws anew";
}

TEST_F(ParticleEffectTest, PlayOnAwakeDisableAndStopAction) {
  ParticleEffect& fx = Make(true);
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_EQ(fx.ParticleCount(), 10);
  SceneObject& o = Create("Explosion");
  o.SetActive(false);
  ParticleEffect& boom = o.AddComponent<ParticleEffect>();
  boom.duration = 0.25f;
  boom.lifetime = 0.375f;
  boom.stopAction = ParticleStopAction::Destroy;
  o.SetActive(true);
  EXPECT_TRUE(boom.IsPlaying());
  o.SetActive(false);
  EXPECT_EQ(boom.ParticleCount(), 0) << "disabling clears";
  o.SetActive(true);
  Ref<SceneObject> ref(&o);
  Step(2);
  EXPECT_FALSE(boom.IsPlaying());
  EXPECT_TRUE(ref);
  Step();
  EXPECT_FALSE(ref) << "destroyed once nothing is left";
}

}  // namespace
