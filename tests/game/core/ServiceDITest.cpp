/*
 * Checks the service registry and the startup step that fills it. Services are registered and
 * looked up by interface type, and the slots are shared, so what one ServiceDI registers another
 * can return. The handler tests run ServiceInitHandler with a counting successor to see whether
 * control passes along the chain. Haptic output is read back from the recording backend.
 */
#include "game/core/ServiceDI.h"

#include <gtest/gtest.h>

#include "game/core/HapticService.h"
#include "game/core/ServiceInitHandler.h"
#include "game/core/ServiceTemplates.h"
#include "platform/backends/Backends.h"
#include "platform/backends/RecordingHaptics.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "testkit/EngineTest.h"

using namespace game::core;

namespace {

class CountingHaptics : public IHapticService {
public:
  void Vibrate(HapticPreset) override { ++count; }
  int count = 0;
};

// Stands in for the next link of the startup chain; runs stays 0 when the handler before it stops.
class NextStep : public framework::app::FrameworkHandler {
public:
  void Execute() override { ++runs; }
  int runs = 0;
};

class ServiceDITest : public testkit::EngineTest {
protected:
  // Counts root objects whose name matches exactly, the "(Clone)" suffix included. Each comparison
  // adds 0 or 1.
  int CountRoots(const std::string& name) {
    int count = 0;
    for (int i = 0; i < scene().RootCount(); ++i) count += scene().GetRoot(i)->Name() == name;
    return count;
  }
};

}  // namespace

TEST_F(ServiceDITest, RegisteringTwiceKeepsOnlyTheSecondService) {
  auto first = std::make_shared<CountingHaptics>();
  auto second = std::make_shared<CountingHaptics>();
  // An empty slot yields a null pointer, so callers have to check before they use the service.
  EXPECT_EQ(ServiceDI::get().GetSingle<IHapticService>(), nullptr);
  ServiceDI::get().RegisterSingle<IHapticService>(first);
  ServiceDI::get().RegisterSingle<IHapticService>(second);
  ServiceDI::get().GetSingle<IHapticService>()->Vibrate(HapticPreset::Success);
  EXPECT_EQ(first->count, 0);
  EXPECT_EQ(second->count, 1);
}

TEST_F(ServiceDITest, TheFirstRegistryCreatedBecomesCurrentAndAllShareTheSlots) {
  ServiceDI& one = Create("one").AddComponent<ServiceDI>();
  ServiceDI& two = Create("two").AddComponent<ServiceDI>();
  EXPECT_EQ(&ServiceDI::get(), &one);
  // Registered through the second registry and found through the first, because the slots do not
  // belong to either object.
  two.RegisterSingle<IHapticService>(std::make_shared<CountingHaptics>());
  EXPECT_NE(one.GetSingle<IHapticService>(), nullptr);

  platform::Destroy(&one.sceneObject());
  Step();
  // The registry "two" is still alive here but was never promoted. The next one created after the
  // current one is gone takes over.
  ServiceDI& three = Create("three").AddComponent<ServiceDI>();
  EXPECT_EQ(&ServiceDI::get(), &three) << "a destroyed registry no longer counts";
}

TEST_F(ServiceDITest, GetWithoutARegistryMakesABareOneThatSeesTheSlots) {
  auto haptics = std::make_shared<CountingHaptics>();
  ServiceDI::get().RegisterSingle<IHapticService>(haptics);
  ServiceDI& bare = ServiceDI::get();
  EXPECT_EQ(&ServiceDI::get(), &bare);
  EXPECT_EQ(bare.GetSingle<IHapticService>(), haptics);
  // The bare registry is not placed in the scene as a root object.
  EXPECT_EQ(scene().RootCount(), 0);
  // The reset empties the shared slots as well, so the haptics registered above are gone even
  // though this test still holds a pointer to them.
  platform::StaticResets::RunAll();
  EXPECT_EQ(ServiceDI::get().GetSingle<IHapticService>(), nullptr);
}

TEST_F(ServiceDITest, HapticServicePlaysThePresetOnTheBackend) {
  HapticService service;
  service.Vibrate(HapticPreset::LightImpact);
  service.Vibrate(HapticPreset::SoftImpact);
  ASSERT_NE(platform::Backends::RecordedHaptics(), nullptr);
  EXPECT_EQ(platform::Backends::RecordedHaptics()->Played(),
            (std::vector<int>{static_cast<int>(HapticPreset::LightImpact), static_cast<int>(HapticPreset::SoftImpact)}));
}

TEST_F(ServiceDITest, ServiceInitHandlerInstantiatesTheRegistryAndRegistersHaptics) {
  // The templates must be registered before Execute; without them the handler stops, as the last
  // test shows.
  RegisterServiceTemplates();
  NextStep next;
  ServiceInitHandler handler;
  handler.SetNext(&next);
  handler.Execute();
  EXPECT_EQ(next.runs, 1);
  EXPECT_EQ(CountRoots("ServiceDI_root(Clone)"), 1);
  auto first = ServiceDI::get().GetSingle<IHapticService>();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<HapticService*>(first.get()), nullptr);

  // A reload runs the step again: a fresh copy and a new, equivalent service; the old one works.
  handler.Execute();
  EXPECT_EQ(CountRoots("ServiceDI_root(Clone)"), 2);
  auto second = ServiceDI::get().GetSingle<IHapticService>();
  EXPECT_NE(second, first);
  // The local shared pointer keeps the replaced service alive, and it still reaches the same
  // backend although its slot now holds the second one.
  first->Vibrate(HapticPreset::Failure);
  EXPECT_EQ(platform::Backends::RecordedHaptics()->Count(HapticPreset::Failure), 1);
}

TEST_F(ServiceDITest, AMissingTemplateStopsTheChain) {
  NextStep next;
  ServiceInitHandler handler;
  handler.SetNext(&next);
  // Neither outcome may be reported: the successor does not run and Ended is not raised, so the
  // chain simply halts with a log entry.
  bool ended = false;
  handler.Ended = [&](bool) { ended = true; };
  handler.Execute();
  EXPECT_EQ(next.runs, 0);
  EXPECT_FALSE(ended);
  EXPECT_EQ(ServiceDI::get().GetSingle<IHapticService>(), nullptr);
  EXPECT_TRUE(log().Contains("ServiceDI_root"));
}
