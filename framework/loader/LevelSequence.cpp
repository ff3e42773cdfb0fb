/*
 * Turns the level entries of a sequence's JSON into content descriptions and back. Reading goes
 * through AssetKinds, which builds inline objects and loads named assets; writing asks each
 * description for its own JSON. An entry that is null or fails to resolve stays in its list as
 * null, so the other levels keep their positions.
 */
#include "framework/loader/LevelSequence.h"

#include "framework/loader/AssetKinds.h"
#include "framework/loader/LevelSequenceByLoop.h"
#include "framework/loader/LevelSequenceByLoopAndHub.h"
#include "framework/loader/LevelSequenceByLoopAndStep.h"
#include "platform/base/Log.h"

#include <fmt/format.h>

namespace framework::loader {

// The result is shared with other callers using the same name until the static reset, so a change
// to it reaches them too.
std::shared_ptr<LevelSequence> LevelSequence::Load(std::string_view resourceName) {
  return AssetKinds<LevelSequence>::Load(resourceName);
}

// AssetKinds calls this on its first registry access, with its own flag already set, so the
// Register calls here do not recurse.
void LevelSequence::RegisterBuiltInKinds() {
  AssetKinds<LevelSequence>::Register<LevelSequenceByLoop>();
  AssetKinds<LevelSequence>::Register<LevelSequenceByLoopAndHub>();
  AssetKinds<LevelSequence>::Register<LevelSequenceByLoopAndStep>();
}

std::shared_ptr<ContentData> LevelSequence::ResolveLevel(const platform::json::Json& entry,
                                                         std::string_view field) const {
  // The text only tells error messages where the entry sits, such as levels[2] for the third entry
  // of a field named levels.
  return AssetKinds<ContentData>::FromJson(entry, "Level sequence \"" + _name + "\" " + std::string(field));
}

std::vector<std::shared_ptr<ContentData>> LevelSequence::ResolveLevels(const std::vector<platform::json::Json>& entries,
                                                                       std::string_view field) const {
  std::vector<std::shared_ptr<ContentData>> levels;
  levels.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    levels.push_back(ResolveLevel(entries[i], fmt::format("{}[{}]", field, i)));
  return levels;
}

// A null level becomes JSON null, which FromJson reads back as no level. One that came from a
// resource name is written as a full object, not as that name.
platform::json::Json LevelSequence::LevelJson(const std::shared_ptr<ContentData>& data) {
  return data ? data->WriteJson() : platform::json::Json();
}

std::vector<platform::json::Json> LevelSequence::LevelsJson(const std::vector<std::shared_ptr<ContentData>>& data) {
  std::vector<platform::json::Json> entries;
  entries.reserve(data.size());
  for (const auto& level : data) entries.push_back(LevelJson(level));
  return entries;
}

void LevelSequence::LogDataError(std::string_view problem) const {
  platform::Log::Error("[Framework] Level sequence \"" + _name + "\" " + std::string(problem));
}

}  // namespace framework::loader
