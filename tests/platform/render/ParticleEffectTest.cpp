/*
 * Runs particle effects frame by frame and checks when bursts come, where particles are, when they
 * die and what happens to the object afterwards. An effect plays for its duration, while its
 * particles live for their own lifetime, so it can be alive after it has stopped playing; the stop
 * action waits for both to end. The tests count frames of known length to land on these moments.
 * The last test compares an effect read in every frame with a twin read only rarely.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/StaticResets.h"
#include "platform/render/ParticleEffect.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class ParticleEffectTest : public testkit::EngineTest {
protected:
  // One eighth has an exact binary form, so four frames add up to exactly 0.5 and a limit falls on
  // a known frame. With a length such as 0.1, rounding could shift it by one.
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(8);  // 0.125 s frames: exact sums
  }
  // The object is inactive while the component is added and set up, because activating it is what
  // acts on playOnAwake; on an active object the flag would come too late.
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
  Step();
  EXPECT_EQ(fx.ParticleCount(), 12) << "the burst comes at once";
  for (const Particle& p : fx.Particles())
    EXPECT_NEAR(glm::length(p.position - Vec3{3, 1, 0}), 2 * 0.125f, 1e-5f) << "one frame out from the effect";

  // Three frames make 0.375 s, still short of the duration; the next one reaches 0.5 and ends the
  // play in that same frame.
  Step(2);
  EXPECT_TRUE(fx.IsPlaying());
  Step();
  EXPECT_FALSE(fx.IsPlaying()) << "over after 0.5 s";
  EXPECT_TRUE(fx.IsAlive());
  EXPECT_EQ(fx.ParticleCount(), 12);
  const Particle& p = fx.Particles()[0];
  EXPECT_NEAR(glm::length(p.position - Vec3{3, 1, 0}), 2 * 0.5f, 1e-4f) << "speed 2 for 0.5 s";
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f) << "faded halfway";

  // Four more frames bring the age to 1, the lifetime, and the particles are gone in the frame
  // that reaches it.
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
  // At 1 s the third burst joins the second, which is then 0.5 s old.
  Step(2);
  EXPECT_EQ(fx.ParticleCount(), 10);
  EXPECT_TRUE(fx.IsPlaying());

  fx.Stop();
  EXPECT_FALSE(fx.IsPlaying());
  // Now at 1.5 s: the second burst died at 1.25 and the third lives until 1.75. Without the stop,
  // a fourth would have come at this moment.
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
  // Two frames of gravity 10 give 10 * 0.25 = 2.5 downwards; a single one would give 1.25 and
  // fail. With speed 0, gravity is the only source of this velocity.
  EXPECT_LT(fx.Particles()[0].velocity.y, -1.9f);
  EXPECT_LT(fx.Particles()[0].position.y, 0);

  // A burst of 50 from a narrow cone pointing along x.
  const auto makeMuzzle = [this]() -> ParticleEffect& {
    ParticleEffect& e = Make();
    e.shape = ParticleShape::Cone;
    e.coneAngle = 10;
    e.burstCount = 50;
    e.transform().SetForward({1, 0, 0});
    return e;
  };
  ParticleEffect& muzzle = makeMuzzle();
  muzzle.Play();
  Step();
  // The x of the unit velocity is the cosine of its angle to the cone's axis. Half a degree is
  // left for rounding.
  for (const Particle& p : muzzle.Particles()) EXPECT_GT(glm::normalize(p.velocity).x, std::cos(glm::radians(10.5f)));

  ParticleEffect& twin = makeMuzzle();
  twin.Play();
  Step();
  EXPECT_EQ(twin.Particles()[7].velocity, muzzle.Particles()[7].velocity) << "same seed, same play count";
  twin.Play();
  Step();
  // The first 50 particles are still alive, so the second burst starts at index 50, and 57 has the
  // same place in its burst as 7 in the first.
  EXPECT_NE(twin.Particles()[57].velocity, muzzle.Particles()[7].velocity) << "each play draws anew";

  // A seed's generator is kept once made; one made afresh (after the static reset) draws the same.
  StaticResets::RunAll();
  ParticleEffect& fresh = makeMuzzle();
  fresh.Play();
  Step();
  EXPECT_EQ(fresh.Particles()[7].velocity, muzzle.Particles()[7].velocity);
}

TEST_F(ParticleEffectTest, PlayOnAwakeDisableAndStopAction) {
  ParticleEffect& fx = Make(true);
  EXPECT_TRUE(fx.IsPlaying());
  Step();
  EXPECT_EQ(fx.ParticleCount(), 10);
  SceneObject& o = Create("Explosion");
  o.SetActive(false);
  ParticleEffect& boom = o.AddComponent<ParticleEffect>();
  boom.duration = 0.25f;
  boom.lifetime = 0.375f;
  boom.stopAction = ParticleStopAction::Destroy;
  o.SetActive(true);
  EXPECT_TRUE(boom.IsPlaying());
  Step();
  ASSERT_EQ(boom.ParticleCount(), 10);
  o.SetActive(false);
  EXPECT_EQ(boom.ParticleCount(), 0) << "disabling clears";
  // Activating again plays from the start: the 0.25 s of play end after two frames, and the
  // particles reach 0.375 s in the third.
  o.SetActive(true);
  // The reference turns false when its object is destroyed, so it can be asked after that, when o
  // and boom can no longer be used.
  Ref<SceneObject> ref(&o);
  Step(2);
  EXPECT_FALSE(boom.IsPlaying());
  EXPECT_TRUE(ref);
  Step();
  EXPECT_FALSE(ref) << "destroyed once nothing is left";
}

TEST_F(ParticleEffectTest, AnEffectThatWentIdlePlaysAgainAndAStopStillEndsItsObject) {
  ParticleEffect& fx = Make();
  fx.duration = 0.25f;
  fx.lifetime = 0.25f;
  Step(5);  // idle from the start
  fx.Play();
  Step();
  EXPECT_EQ(fx.ParticleCount(), 10);
  Step(4);
  EXPECT_FALSE(fx.IsAlive());
  Step(5);  // idle again after playing
  fx.transform().SetPosition({0, 2, 0});
  fx.Play();
  Step();
  ASSERT_EQ(fx.ParticleCount(), 10) << "played again after going idle";
  // In one frame a particle gets at most about 0.25 away from the effect, so the margin still
  // tells the new place from the old one at y = 0.
  EXPECT_NEAR(fx.Particles()[0].position.y, 2, 0.5f);

  struct Case {
    const char* what;
    bool clear;
  };
  for (const Case c : {Case{"stopped and cleared", true}, Case{"stopped, particles dying", false}}) {
    ParticleEffect& boom = Make();
    // Long enough that the effect would still be playing at the check, 0.5 s after Play, so it is
    // the Stop that ends it.
    boom.duration = 1;
    boom.lifetime = 0.25f;
    boom.stopAction = ParticleStopAction::Disable;
    boom.Play();
    Step();
    boom.Stop(c.clear);
    // Clearing leaves nothing to wait for; otherwise the particles, 0.125 s old at the stop, die
    // at 0.25 s. Three frames cover both.
    Step(3);
    EXPECT_FALSE(boom.sceneObject().ActiveSelf()) << c.what << ": the stop action once nothing is left";
  }
}

// Moves its object in its own update, which runs after the effect's (it was added later).
class Mover : public Component {
public:
  Vec3 to{0, 0, 0};

private:
  void OnUpdate() override { transform().SetPosition(to); }
};

// In the last case the position changes after the effect's own update has run, so the place of the
// burst cannot be settled there. With a time scale of 0 the burst must come as well, though no
// time passes.
TEST_F(ParticleEffectTest, AnEffectPlayedAndMovedInTheSameFrameBurstsWhereItsObjectEndsUp) {
  struct Case {
    const char* what;
    bool playOnAwake;
    float timeScale;
    bool moveInUpdate;
  };
  for (const Case c : {Case{"placed after Play", false, 1, false}, Case{"played on awake, then placed", true, 1, false},
                       Case{"placed while time stands still", true, 0, false},
                       Case{"moved by a later update", false, 1, true}}) {
    Time::SetTimeScale(c.timeScale);
    SceneObject& o = Create("Placed");
    o.SetActive(false);
    ParticleEffect& fx = o.AddComponent<ParticleEffect>();
    fx.playOnAwake = c.playOnAwake;
    // Without speed the particles stay where they were born, which allows an exact comparison of
    // positions.
    fx.speed = 0;
    fx.burstCount = 6;
    o.SetActive(true);
    if (!c.playOnAwake) fx.Play();
    const Vec3 there{4, 0.5f, -2};
    if (c.moveInUpdate) o.AddComponent<Mover>().to = there;
    else o.transform().SetPosition(there);
    Step();
    ASSERT_EQ(fx.ParticleCount(), 6) << c.what;
    for (const Particle& p : fx.Particles()) EXPECT_EQ(p.position, there) << c.what;
    Destroy(&o);
    Time::SetTimeScale(1);
    Step();
  }
}

// Particles nobody looks at are moved only when they are looked at: the result is the one of
// moving them frame by frame, bit for bit. Two twin effects get the same plays, settings changes
// and frame lengths; one is looked at every frame, the other only now and then; both report
// the same life (alive, stop action) in the same frames.
TEST_F(ParticleEffectTest, ParticlesMovedLateAreTheParticlesMovedEveryFrame) {
  // Unlike the fixture's frames, 1/60 has no exact binary form, so moving particles in other steps
  // than frame by frame would show up in the rounding.
  SetFrameRate(60);
  const auto make = [this](const char* name) {
    SceneObject& o = Create(name);
    o.SetActive(false);
    ParticleEffect& fx = o.AddComponent<ParticleEffect>();
    fx.playOnAwake = false;
    fx.loop = true;
    // Bursts come more often than particles die, so several are in flight at different ages: at
    // 0.65 s, those of 0, 0.3 and 0.6 s.
    fx.duration = 0.3f;
    fx.lifetime = 0.7f;
    fx.burstCount = 9;
    fx.speed = 3;
    fx.speedVariation = 1;
    fx.gravity = 4;
    fx.endSizeScale = 0.2f;
    fx.stopAction = ParticleStopAction::Disable;
    o.SetActive(true);
    // A pointer, since the deduced return type of the lambda would drop a reference and copy the
    // component.
    return &fx;
  };
  ParticleEffect& watched = *make("Watched");
  ParticleEffect& unseen = *make("Unseen");
  // Reading the unseen effect is what brings its particles up to date, so this must be called only
  // now and then. On unequal counts the assertion leaves the lambda before the loop can index past
  // the shorter list.
  const auto same = [&](const char* when) {
    ASSERT_EQ(watched.ParticleCount(), unseen.ParticleCount()) << when;
    const auto a = watched.Particles(), b = unseen.Particles();
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].position, b[i].position) << when << ", particle " << i;
      EXPECT_EQ(a[i].velocity, b[i].velocity) << when << ", particle " << i;
      EXPECT_TRUE(a[i].color == b[i].color && a[i].size == b[i].size && a[i].age == b[i].age) << when << ", particle " << i;
    }
  };
  using Change = void (*)(ParticleEffect&);
  // The changes run in this order on the same two effects, each starting from the state the one
  // before it left. The lambdas capture nothing, which lets them convert to the plain function
  // pointer.
  const std::pair<const char*, Change> changes[] = {
      {"played", [](ParticleEffect& fx) { fx.Play(); }},
      {"nothing", [](ParticleEffect&) {}},
      {"gravity", [](ParticleEffect& fx) { fx.gravity = -2; }},
      {"colour and fading", [](ParticleEffect& fx) {
         fx.color = {1, 0.5f, 0.2f, 0.8f};
         fx.fadeOut = false;
       }},
      {"size", [](ParticleEffect& fx) { fx.size = 0.5f; }},
      {"played again while looping", [](ParticleEffect& fx) { fx.Play(); }},
      {"stopped, particles dying", [](ParticleEffect& fx) { fx.Stop(); }},
      {"played once more", [](ParticleEffect& fx) {
         fx.loop = false;
         fx.Play();
       }},
  };
  int frame = 0;
  for (const auto& [what, change] : changes) {
    // Frames of changing length; the change comes while the unseen one keeps steps.
    for (int n = 0; n < 150; ++n, ++frame) {
      // The last look was at the end of the previous change, ten frames ago. Particles in flight
      // then have ten steps waiting, which must be carried out with the settings from before the
      // change.
      if (n == 10) {
        change(watched);
        change(unseen);
      }
      // Every seventh frame is 2.5 times as long, about 0.042 s instead of 0.017, so the late
      // moves must use each frame's own length. The frame count runs on across the changes, which
      // shifts the long frames against n.
      Time::SetTimeScale(frame % 7 == 0 ? 2.5f : 1.0f);
      Step();
      (void)watched.ParticleCount();
      // Compared in every frame without reading the unseen particles: the end of life and the stop
      // action may not wait for a look.
      ASSERT_EQ(watched.IsAlive(), unseen.IsAlive()) << what << ", frame " << frame;
      ASSERT_EQ(watched.sceneObject().ActiveSelf(), unseen.sceneObject().ActiveSelf()) << what << ", frame " << frame;
      // Looks at n = 37, 87 and 137, so up to 50 frames are caught up at once.
      if (n % 50 == 37) same(what);
    }
    same(what);
  }
  EXPECT_FALSE(unseen.sceneObject().ActiveSelf()) << "the stop action ran once the last burst died";
}

}  // namespace
