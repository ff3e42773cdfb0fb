#pragma once
// Where record files are written: every save goes through Write(), every read, existence check
// and deletion of a record file calls Flush() first.
//
// Each file is replaced crash-safely (platform::WriteFileAtomic: a temporary file, flushed to
// disk, renamed over the file, the folder flushed), so a crash or a power loss leaves the old
// or the new content, never a torn file. Temporary files a crashed run left for a file are
// removed before its first write in this run.
//
// In the foreground (the default) Write() does all of it before returning. In the background
// (a run of the app turns it on) Write() only checks that the file's folder exists and hands
// the text to the platform's deferred writes (platform/base/DeferredWrites.h: a writer thread on
// the desktop, the main thread's idle time in a browser); the frame goes on while the disk
// flushes. Then:
//   - the writes of one file reach the disk in the order they were made; a text waits (50 ms on
//     the writer thread, until the frame's idle time in a browser) for newer ones of the same
//     file before it is written, and a text still waiting when a newer one for the same file
//     comes is dropped for the newer one (each file holds the whole record, so the newest text
//     holds everything the older one did); a file saved again and again is still written every
//     50 ms (every frame);
//   - Flush() has the file's writes made at once (without the 50 ms) and waits for them, so a
//     load, an existence check or a deletion sees the newest content; FlushAll() and turning the
//     background off do so for all of them (the app does at pause and at exit);
//   - a crash of the process loses the texts not yet written (the last 50 ms or so): the file
//     then holds the content of an earlier save, whole;
//   - a write that fails in the background is logged ("[Save] Error, fail to save file at
//     <path>: <reason>") on the frame thread at the next Write(), Flush() or FlushAll(), and the
//     next Write() of that file returns false (its text is still written).
// Only the frame thread calls these.

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class DeferredWrites;
}

namespace framework::save {

class SaveWriter {
public:
  // False (logged) when the text cannot be written, or, in the background, when the folder
  // cannot be made or an earlier write of this file failed.
  static bool Write(const std::filesystem::path& path, std::string text);
  static void Flush(const std::filesystem::path& path);
  static void FlushAll();

  // On: the platform's deferred writes for this runtime. Off: waits for every queued write and
  // stops them.
  static void SetBackground(bool on);
  // In the background through `writes` (null: the foreground).
  static void SetBackground(std::unique_ptr<platform::DeferredWrites> writes);
  static bool Background();
};

// Writes in the background while it lives (the app holds one for a run).
class BackgroundSaves {
public:
  BackgroundSaves() { SaveWriter::SetBackground(true); }
  ~BackgroundSaves() { SaveWriter::SetBackground(false); }
  BackgroundSaves(const BackgroundSaves&) = delete;
  BackgroundSaves& operator=(const BackgroundSaves&) = delete;
};

}  // namespace framework::save
