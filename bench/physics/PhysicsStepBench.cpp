// Cost of one physics step: N small moving spheres with bodies against 200 box trigger volumes
// scattered over a 60 x 4 x 60 field (one per cell of a 20 x 10 grid, so they never overlap each
// other). Bodies bounce off the field's walls (a trivial pass that
// is part of the timed loop) so the density of contacts stays the same over the run.
// Compare the per-body time across arguments: a broadphase keeps it nearly flat, an all-pairs
// test would grow it linearly with N.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

constexpr float kHalfField = 30;
constexpr float kHalfHeight = 2;

class Counter : public Component {
public:
  int contacts = 0;

private:
  void OnTriggerEnter(Collider&) override { ++contacts; }
  void OnTriggerStay(Collider&) override { ++contacts; }
};

void BM_PhysicsStep(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  Engine engine(std::make_unique<VirtualClock>(50));
  Scene& scene = *engine.scenes().GetActiveScene();
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> x(-kHalfField, kHalfField), y(-kHalfHeight, kHalfHeight), unit(-1, 1);

  Counter* counter = nullptr;
  std::uniform_real_distribution<float> jitter(-0.9f, 0.9f);
  for (int i = 0; i < 200; ++i) {
    SceneObject& zone = scene.CreateObject("Zone");
    float cx = -kHalfField + 1.5f + 3.0f * static_cast<float>(i % 20);
    float cz = -kHalfField + 3.0f + 6.0f * static_cast<float>(i / 20);
    zone.transform().SetPosition({cx + jitter(rng), 0, cz + jitter(rng) * 2.5f});
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({1, 2, 1});
    box.isTrigger = true;
    if (!counter) counter = &zone.AddComponent<Counter>();
  }
  std::vector<Body*> moving;
  moving.reserve(static_cast<size_t>(bodies));
  for (int i = 0; i < bodies; ++i) {
    SceneObject& ball = scene.CreateObject("Ball");
    ball.transform().SetPosition({x(rng), y(rng), x(rng)});
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    auto& body = ball.AddComponent<Body>();
    body.velocity = Vec3(unit(rng), unit(rng) * 0.2f, unit(rng)) * 14.0f;
    moving.push_back(&body);
  }
  PhysicsWorld& world = PhysicsWorld::Get();
  for (int i = 0; i < 10; ++i) world.Step(0.02f);  // warm up: pairs, manifolds and scratch

  long steps = 0;
  for (auto _ : state) {
    world.Step(0.02f);
    for (Body* body : moving) {
      Vec3 p = body->transform().Position();
      if (std::abs(p.x) > kHalfField) body->velocity.x = p.x > 0 ? -std::abs(body->velocity.x) : std::abs(body->velocity.x);
      if (std::abs(p.z) > kHalfField) body->velocity.z = p.z > 0 ? -std::abs(body->velocity.z) : std::abs(body->velocity.z);
      if (std::abs(p.y) > kHalfHeight) body->velocity.y = p.y > 0 ? -std::abs(body->velocity.y) : std::abs(body->velocity.y);
    }
    ++steps;
  }
  state.counters["bodies"] = bodies;
  state.counters["contacts"] = world.ContactCount();  // trigger pairs overlapping after the last step
  // Time per body per step.
  state.counters["per_body"] = benchmark::Counter(static_cast<double>(bodies) * static_cast<double>(steps),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(counter->contacts);
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
