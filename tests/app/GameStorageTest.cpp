// A whole run keeps every file of its data folder in the installed storage, as the browser's
// runtime keeps them in its own: the records, the preferences, the analytics, the lock. The disk
// never sees the folder; the storage is committed while the run goes (at frames' idle time, not
// only at the end) and nothing is left uncommitted when it ends; the next run resumes from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "framework/save/SaveWriter.h"
#include "platform/base/DeferredWrites.h"
#include "platform/base/MirroredStorage.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticResets.h"
#include "testkit/EngineTest.h"
#include "testkit/MemoryStorage.h"

namespace {

class GameStorageTest : public testkit::EngineTest {
protected:
  nlohmann::json Run(const std::filesystem::path& data, const std::vector<std::string>& extra) {
    platform::StaticResets::RunAll();  // a new process
    std::vector<std::string> arguments{"--headless", "--data-dir", data.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const app::ParsedOptions parsed = app::AppOptions::Parse(arguments);
    EXPECT_TRUE(parsed.options) << parsed.message;
    std::ostringstream out, err;
    EXPECT_EQ(app::AppMain(*parsed.options, &app::InstallGame, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
  }
};

}  // namespace

TEST_F(GameStorageTest, ABotRunKeepsItsWholeDataFolderInTheStorageAndTheNextRunResumesFromIt) {
  // The desktop's writer thread, and the browser's writes at the frame's idle time.
  for (const bool atIdle : {false, true}) {
    SCOPED_TRACE(atIdle ? "saves at idle time" : "saves on the writer thread");
    const std::filesystem::path data = dataDir() / (atIdle ? "idle" : "thread");
    testkit::MemoryStorage memory(data);
    int commits = 0;
    long firstCommitFrame = -1;
    platform::MirroredStorage mirrored(memory, [&] {
      ++commits;
      if (firstCommitFrame < 0 && platform::Engine::Current())
        firstCommitFrame = static_cast<long>(platform::Engine::Current()->time().frameCount);
    });
    const testkit::InstalledStorage installed(mirrored);
    // The run keeps deferred writes already in place (it turns them off at its end).
    if (atIdle) framework::save::SaveWriter::SetBackground(platform::DeferredWrites::MakeAtIdle());

    const auto first = Run(data, {"--bot", "--seed", "7", "--fps", "60", "--seconds", "60"});
    ASSERT_TRUE(first.is_object());
    ASSERT_GE(first["levelsWon"].get<int>(), 1) << first.dump();
    EXPECT_FALSE(framework::save::SaveWriter::Background());
    EXPECT_FALSE(std::filesystem::exists(data)) << "nothing went past the storage to the disk";
    EXPECT_EQ(memory.Names(data), (std::vector<std::string>{".lock", "PlayerSave.save", "analytics.jsonl"}))
        << "the run's files, none left half-written";
    const auto save = nlohmann::json::parse(memory.Text(data / "PlayerSave.save"), nullptr, false);
    ASSERT_TRUE(save.is_object()) << memory.Text(data / "PlayerSave.save");
    EXPECT_EQ(save["Money"], first["money"]);
    EXPECT_NE(memory.Text(data / "analytics.jsonl").find("complete:"), std::string::npos) << "the level's end was sent";
    EXPECT_FALSE(mirrored.Changed()) << "every change was committed by the end of the run";
    EXPECT_GT(firstCommitFrame, 0);
    EXPECT_LT(firstCommitFrame, first["frames"].get<long>()) << "committed while the run went";

    const auto second = Run(data, {"--seed", "7", "--fps", "60", "--seconds", "1"});
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["level"].get<int>(), first["level"].get<int>()) << "resumed at the saved level";
    EXPECT_GE(second["money"].get<int>(), first["money"].get<int>()) << "and with the saved money";
    EXPECT_FALSE(std::filesystem::exists(data));
  }
  ExpectNoErrors();
}
