#pragma once
// Base fixture for tests that drive the real engine headlessly: a fresh engine on a virtual
// clock (60 frames per second unless a test says otherwise), a private data directory, the
// repository's assets, a capture of the log, and every static reset before and after. A failed
// platform::Assert fails the running test, unless an ExpectedAsserts is alive.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace testkit {

// While alive, failed asserts are counted instead of failing the test: for tests that drive the
// release path of an assert (log, give up the operation, go on).
class ExpectedAsserts {
public:
  ExpectedAsserts();
  ~ExpectedAsserts();
  ExpectedAsserts(const ExpectedAsserts&) = delete;
  ExpectedAsserts& operator=(const ExpectedAsserts&) = delete;
  int Count() const;

private:
  int _before;
};

class EngineTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  platform::Engine& engine() { return *_engine; }
  platform::Scene& scene() { return *engine().scenes().GetActiveScene(); }
  const platform::LogCapture& log() const { return *_log; }
  platform::LogCapture& log() { return *_log; }
  const std::filesystem::path& dataDir() const { return _dataDir; }

  // Recreates the engine (a "restart" inside one test); statics are kept.
  void RestartEngine(double fps = 60);
  void SetFrameRate(double fps);

  // Fails the test for every warning or error (ExpectOnlyInfoLogs) or every error (ExpectNoErrors)
  // written so far, naming the message.
  void ExpectOnlyInfoLogs() const;
  void ExpectNoErrors() const;

  void Step(int frames = 1) { engine().StepFrames(frames); }
  void StepSeconds(double seconds) { engine().StepSeconds(seconds); }
  platform::SceneObject& Create(const char* name) { return scene().CreateObject(name); }

private:
  static void ResetStatics();
  std::unique_ptr<platform::LogCapture> _log;
  std::unique_ptr<platform::Engine> _engine;
  std::filesystem::path _dataDir;
};

}  // namespace testkit
