/*
 * Builds and tears down the engine around each test and turns failed asserts into test failures.
 * SetUp clears what earlier tests left in the statics, points the data directory at a fresh
 * temporary folder and then starts the engine; TearDown undoes this, engine first. ExpectedAsserts
 * objects share two counters with the assert handler, which counts instead of failing while a
 * scope is open.
 */
#include "testkit/EngineTest.h"

#include <atomic>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/base/Assert.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/StaticResets.h"
#include "platform/runtime/Runtime.h"

namespace testkit {

namespace {
int s_expectedAssertScopes = 0;
int s_expectedAsserts = 0;

void FailTestOnAssert(std::string_view message) {
  if (s_expectedAssertScopes > 0) ++s_expectedAsserts;
  else ADD_FAILURE() << "assert: " << message;
}
}  // namespace

ExpectedAsserts::ExpectedAsserts() : _before(s_expectedAsserts) { ++s_expectedAssertScopes; }
ExpectedAsserts::~ExpectedAsserts() { --s_expectedAssertScopes; }
// The total is not reset between scopes, so each scope subtracts its starting value. An outer
// scope therefore also counts the asserts of a nested one.
int ExpectedAsserts::Count() const { return s_expectedAsserts - _before; }

void EngineTest::ResetStatics() { platform::StaticResets::RunAll(); }

void EngineTest::SetUp() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Names of parameterized tests contain slashes, which would otherwise split the name into nested
  // folders.
  for (char& c : name)
    if (c == '/') c = '_';
  _dataDir = std::filesystem::temp_directory_path() /
             ("gunner-tests-" + std::to_string(getpid()) + "-" + std::to_string(counter++)) / name;
  std::filesystem::remove_all(_dataDir);
  std::filesystem::create_directories(_dataDir);

  platform::Log::Reset();
  platform::Log::SetStderrSink(false);
  platform::Assert::Reset();
  platform::Assert::SetHandler(FailTestOnAssert);
  ResetStatics();
  platform::DataDirectory::Set(_dataDir);
  platform::SettingsAssets::SetRoot(std::filesystem::path(GUNNER_SOURCE_DIR) / "assets");
  _log = std::make_unique<platform::LogCapture>();
  _engine = std::make_unique<platform::Engine>(std::make_unique<platform::VirtualClock>(60));
  platform::InstallEngineModules(*_engine);
}

void EngineTest::TearDown() {
  // The engine goes first, so its shutdown still finds the statics and the log capture in place.
  _engine.reset();
  ResetStatics();
  _log.reset();
  platform::Log::Reset();
  platform::Assert::Reset();
  platform::DataDirectory::Reset();
  std::error_code ec;
  std::filesystem::remove_all(_dataDir.parent_path(), ec);
}

void EngineTest::RestartEngine(double fps) {
  // Without this reset the assignment below would construct the new engine while the old one is
  // still alive.
  _engine.reset();
  _engine = std::make_unique<platform::Engine>(std::make_unique<platform::VirtualClock>(fps));
  platform::InstallEngineModules(*_engine);
}

void EngineTest::ExpectOnlyInfoLogs() const {
  for (const auto& [type, message] : _log->Messages())
    EXPECT_EQ(type, platform::LogType::Log) << "unexpected log: " << message;
}

void EngineTest::ExpectNoErrors() const {
  for (const auto& [type, message] : _log->Messages())
    EXPECT_NE(type, platform::LogType::Error) << "unexpected error: " << message;
}

void EngineTest::SetFrameRate(double fps) {
  engine().SetClock(std::make_unique<platform::VirtualClock>(fps));
}

}  // namespace testkit
