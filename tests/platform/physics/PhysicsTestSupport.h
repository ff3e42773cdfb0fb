#pragma once
// Shared pieces of the physics tests: a fixture that runs exactly one physics step per frame,
// and a component that records the trigger calls it receives.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "testkit/EngineTest.h"

namespace physics_test {

class ContactRecorder : public platform::Component {
public:
  explicit ContactRecorder(std::vector<std::string>& calls) : _calls(calls) {}
  std::function<void(platform::Collider&)> onEnter;
  bool withStep = false;  // append "@<physics step>" to each record

private:
  void Add(const char* what, platform::Collider& other) {
    std::string entry = sceneObject().Name() + "." + what + "(" + other.sceneObject().Name() + ")";
    if (withStep) entry += "@" + std::to_string(platform::Engine::Current()->time().physicsStepCount);
    _calls.push_back(entry);
  }
  void OnTriggerEnter(platform::Collider& other) override {
    Add("enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(platform::Collider& other) override { Add("stay", other); }
  void OnTriggerExit(platform::Collider& other) override { Add("exit", other); }

  std::vector<std::string>& _calls;
};

class PhysicsTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);  // one fixed step of 0.02 s per frame
  }

  platform::SceneObject& At(const char* name, platform::Vec3 position) {
    platform::SceneObject& o = Create(name);
    o.transform().SetPosition(position);
    return o;
  }
  ContactRecorder& Record(platform::SceneObject& o) { return o.AddComponent<ContactRecorder>(calls); }

  std::vector<std::string> calls;
};

}  // namespace physics_test
