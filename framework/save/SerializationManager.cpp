/*
 * Turns a save request into a target path and a load request into a parsed JSON object, and gets
 * unusable files out of the way. A save resolves its path first, then hands the text to
 * SaveWriter. A load waits for queued writes of its file, reads and parses it, and reports an
 * outcome that tells the record whether it may later write to that path. Moving and copying aside
 * share one routine, which takes its order from the names in the folder, so no list of kept copies
 * is held in memory.
 */
#include "framework/save/SerializationManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <charconv>

#include "framework/save/FileConfiguration.h"
#include "framework/save/SaveWriter.h"
#include "platform/base/Storage.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/WallClock.h"

namespace framework::save {

namespace {

constexpr int kMaxIncrementCandidates = 1000;

bool FileExists(const std::filesystem::path& path) { return platform::Storage::Current().IsFile(path); }

// The four characters after an underscore read as a whole number, sign and spaces allowed.
bool ParseIterationDigits(std::string_view text, int& value) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  bool negative = false;
  // The sign is taken off by hand because from_chars accepts no leading '+'.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text must be consumed: "12ab" parses as 12 but stops at 'a', so it is refused.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = negative ? -parsed : parsed;
  return true;
}

// With extension ".save", "save_0001.save" becomes "save_0002.save", while "mySave.save" has no
// number and becomes "mySave_0001.save". Exactly four characters after the last underscore are
// read, so "a_1.save" offers "1.sa", which is no number, and yields "a_1_0001.save".
std::filesystem::path NextIncrementCandidate(const std::string& candidate, const std::string& extension) {
  const std::size_t underscore = candidate.rfind('_');
  int number = 0;
  if (underscore != std::string::npos && candidate.size() - underscore - 1 >= 4 &&
      ParseIterationDigits(std::string_view(candidate).substr(underscore + 1, 4), number)) {
    return candidate.substr(0, underscore + 1) + platform::Format::Int(number + 1, "D4") + extension;
  }
  const std::filesystem::path path(candidate);
  return FileConfiguration::Join(path.parent_path(), path.stem().string() + "_0001" + extension);
}

}  // namespace

// On success newFilePath is the path to write; it differs from filePath only in Increment mode
// when that file already exists.
bool SerializationManager::ResolvePathConflict(const std::filesystem::path& filePath,
                                               std::filesystem::path& newFilePath,
                                               ExistingFileResolveMode fileResolveMode) {
  const std::filesystem::path directory = filePath.parent_path();
  platform::Storage& storage = platform::Storage::Current();
  // The result is not checked here; a folder that cannot be made shows up when the write itself is
  // tried.
  if (!directory.empty() && !storage.IsFolder(directory)) storage.MakeFolders(directory, nullptr);
  if (ResolveExistingFile(fileResolveMode, filePath, newFilePath)) return true;
  platform::Log::Error("[Save] Error, can not solve conflict with file path name " + filePath.string());
  return false;
}

bool SerializationManager::ResolveExistingFile(ExistingFileResolveMode mode, const std::filesystem::path& fullPath,
                                               std::filesystem::path& newFullPath) {
  newFullPath = fullPath;
  switch (mode) {
    case ExistingFileResolveMode::Replace:
      return true;
    case ExistingFileResolveMode::Increment:
      break;
    default:
      return false;
  }
  // Flushing only fullPath would not do, as the names tried below may also belong to queued
  // writes.
  SaveWriter::FlushAll();  // every file saved so far exists
  if (!FileExists(newFullPath)) return true;
  // Taken once from the requested path, dot included, so each candidate keeps the same extension.
  const std::string extension = fullPath.extension().string();
  for (int candidate = 0; candidate < kMaxIncrementCandidates; ++candidate) {
    newFullPath = NextIncrementCandidate(newFullPath.string(), extension);
    if (candidate == kMaxIncrementCandidates - 1) {
      platform::Log::Info("count OUT, more than 1000 file with same user name");
      break;
    }
    if (!FileExists(newFullPath)) break;
  }
  return true;
}

bool SerializationManager::WriteText(const std::filesystem::path& filePath, std::string text) {
  return SaveWriter::Write(filePath, std::move(text));
}

SerializationManager::LoadOutcome SerializationManager::ReadObject(const std::filesystem::path& filePath,
                                                                  platform::json::Json& out) {
  SaveWriter::Flush(filePath);  // the newest content saved
  if (!FileExists(filePath)) return LoadOutcome::NoFile;
  std::string text, reason;
  platform::ReadFailure failure = platform::ReadFailure::kNone;
  if (!platform::Storage::Current().Read(filePath, text, &reason, platform::kMaxReadFileBytes, &failure)) {
    // The file can vanish between the existence check and the read; that counts as no file, not as
    // an error.
    if (failure == platform::ReadFailure::kMissing) return LoadOutcome::NoFile;
    if (failure != platform::ReadFailure::kTooLarge) {
      platform::Log::Error("[Save] Error, fail to load file at " + filePath.string() + ": " + reason +
                           "; it is kept, and this record is not saved in this run");
      return LoadOutcome::Unreadable;
    }
  } else if (platform::json::Parse(text, out, &reason)) {
    // Valid JSON such as [1] parses but has no named fields to load, so it is handled like broken
    // text.
    if (out.is_object()) return LoadOutcome::Loaded;
    reason = "the file does not hold a JSON object";
  }
  // Too large, not JSON or not an object (`reason` says which): kept aside, then reset.
  std::filesystem::path keptAs;
  // When the move fails, the bad file is still at the record's path. Reporting Unreadable instead
  // of SetAside makes SaveData refuse later saves, which would otherwise replace it.
  if (!SetAside(filePath, keptAs)) {
    platform::Log::Error("[Save] Error, fail to load file at " + filePath.string() + ": " + reason +
                         "; it cannot be moved aside, so it is kept and this record is not saved in this run");
    return LoadOutcome::Unreadable;
  }
  platform::Log::Error("[Save] Error, fail to load file at " + filePath.string() + ": " + reason + "; kept as " +
                       keptAs.filename().string());
  return LoadOutcome::SetAside;
}

namespace {

// The name of a kept copy, as SetAside makes it: "<file>.corrupt-YYYYMMDD-HHMMSS", then "-2",
// "-3"... for more in the same second. Any other name (a player's own "<file>.corrupt-notes")
// is neither counted nor pruned.
struct KeptCopy {
  // Fixed width and padded with zeros, so comparing two stamps as text compares them in time.
  std::string stamp;
  long counter = 1;
  std::filesystem::path path;
};

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `rest` is what follows ".corrupt-": 8 digits, a dash and 6 digits make 15 characters, optionally
// followed by a counter. A bare stamp counts as 1, so "-1" and "-02" are refused, as Keep never
// writes them.
bool ParseKeptName(std::string_view rest, KeptCopy& kept) {
  if (rest.size() < 15 || rest[8] != '-' || !AllDigits(rest.substr(0, 8)) || !AllDigits(rest.substr(9, 6)))
    return false;
  kept.stamp = std::string(rest.substr(0, 15));
  kept.counter = 1;
  if (rest.size() == 15) return true;
  const std::string_view counter = rest.substr(15);
  // At most ten characters means a dash and nine digits, so the value fits even a 32-bit long.
  if (counter.size() < 2 || counter.size() > 10 || counter[0] != '-' || counter[1] == '0' ||
      !AllDigits(counter.substr(1)))
    return false;
  kept.counter = std::atol(std::string(counter.substr(1)).c_str());
  return kept.counter >= 2;
}

// UTC keeps the names in order across time zone and daylight saving changes.
std::string UtcStamp() {
  const platform::CalendarTime utc = platform::WallClock::UtcNow();
  char stamp[32];
  std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d-%02d%02d%02d", utc.year, utc.month, utc.day, utc.hour, utc.minute,
                utc.second);
  return stamp;
}

}  // namespace

bool SerializationManager::SetAside(const std::filesystem::path& filePath, std::filesystem::path& keptAs) {
  return Keep(filePath, keptAs, false);
}

bool SerializationManager::KeepCopyAside(const std::filesystem::path& filePath, std::filesystem::path& keptAs) {
  // A copy must hold the newest saved text; SetAside needs no flush because ReadObject has already
  // done it.
  SaveWriter::Flush(filePath);
  return Keep(filePath, keptAs, true);
}

// With `copy` the original stays in place; otherwise it is renamed, so the next load finds no file
// there.
bool SerializationManager::Keep(const std::filesystem::path& filePath, std::filesystem::path& keptAs, bool copy) {
  const std::string stamp = UtcStamp();
  const std::string prefix = filePath.filename().string() + ".corrupt-";
  const std::filesystem::path directory = filePath.has_parent_path() ? filePath.parent_path() : ".";

  // Ordered by stamp, then counter, so a freed name is never taken again out of order.
  platform::Storage& storage = platform::Storage::Current();
  std::vector<KeptCopy> kept;
  for (const std::string& name : storage.List(directory)) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    KeptCopy copyName;
    if (!ParseKeptName(std::string_view(name).substr(prefix.size()), copyName)) continue;
    copyName.path = directory / name;
    kept.push_back(std::move(copyName));
  }
  // One past the highest counter of this second, not the count of copies: if 2, 3 and 4 remain
  // after pruning, the next is 5. Counter 1 is written without a suffix.
  long counter = 1;
  for (const KeptCopy& k : kept)
    if (k.stamp == stamp) counter = std::max(counter, k.counter + 1);
  keptAs = directory / (prefix + stamp + (counter > 1 ? fmt::format("-{}", counter) : std::string()));
  // Fails rather than replace whatever already has this name.
  if (storage.Exists(keptAs)) return false;
  if (copy) {
    std::string text;
    if (!storage.Read(filePath, text, nullptr)) return false;
    if (!storage.WriteAtomic(keptAs, text, nullptr)) return false;
  } else if (!storage.Rename(filePath, keptAs, nullptr)) {
    return false;
  }
  // The new copy joins the list before sorting, so it counts towards the limit.
  kept.push_back({stamp, counter, keptAs});

  // Only the newest few are kept.
  std::sort(kept.begin(), kept.end(), [](const KeptCopy& a, const KeptCopy& b) {
    // Counters compare as numbers; as text "-10" would come before "-2".
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.counter < b.counter;
  });
  // Removes from the oldest end: with 4 copies and a limit of 3, only index 0 passes (0 + 3 < 4).
  // Adding on the left avoids an unsigned wrap when there are fewer copies than the limit. A
  // failed removal does not change the result, since the new copy is already made.
  for (std::size_t i = 0; i + kKeptCorruptFiles < kept.size(); ++i) storage.Remove(kept[i].path);
  return true;
}

// Only warns: the caller has already applied the other fields and still reports the load as
// successful.
void SerializationManager::ReportWrongTypes(const std::filesystem::path& filePath,
                                            const std::vector<std::string>& keys) {
  std::string list;
  for (const std::string& key : keys) {
    if (!list.empty()) list += ", ";
    list += key;
  }
  platform::Log::Warning("[Save] Warning, fields of the wrong type kept their values in " + filePath.string() +
                         ": " + list);
}

}  // namespace framework::save
