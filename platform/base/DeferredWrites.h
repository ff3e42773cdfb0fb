#pragma once

// Whole-file replacements made later than asked, so that a frame does not wait for the disk:
// the service under the save writer (framework/save/SaveWriter.h). Each file's texts are written
// in the order they came; a text still waiting when a newer one of the same file comes is dropped
// for the newer one (a file holds a whole record, so the newest text holds everything). Every
// write goes through WriteReplacing (the installed storage's crash-safe write).
//
// Two kinds, one per runtime (Make() gives the runtime's):
//   - a writer thread (the desktop): a text waits kGather for newer ones of its file, then the
//     thread writes it; a file saved again and again is still written every kGather;
//   - the main thread at idle time (a browser, which has threads only under cross-origin
//     isolation): the texts wait until the frame's idle time (Idle()), then all are written.
// Flush() has a file's texts written at once and returns when they are; FlushAll() all of them;
// destroying the service does FlushAll(). Queue, Flush, FlushAll and Idle are called from the
// main thread only.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct WriteFailure {
  std::string path;
  std::string reason;
};

class DeferredWrites {
public:
  static constexpr std::chrono::milliseconds kGather{50};

  virtual ~DeferredWrites();

  // False when an earlier write of this file failed and was not told to a Queue of it yet (the
  // text is queued all the same).
  virtual bool Queue(const std::string& path, std::string text) = 0;
  virtual void Flush(const std::string& path) = 0;
  virtual void FlushAll() = 0;
  // The frame's idle time on the main thread.
  virtual void Idle() = 0;
  // The failures since the last call, in order.
  virtual std::vector<WriteFailure> TakeFailures() = 0;

  // The runtime's kind.
  static std::unique_ptr<DeferredWrites> Make();
  static std::unique_ptr<DeferredWrites> MakeThreaded(std::chrono::milliseconds gather = kGather);
  static std::unique_ptr<DeferredWrites> MakeAtIdle();

  // The newest one made, while it lives; null when there is none.
  static DeferredWrites* Active();

protected:
  DeferredWrites();
};

// The storage's crash-safe write of `path`; before the first write of a file in this process
// since the newest DeferredWrites was made, the temporaries a crashed writer left for it are removed.
bool WriteReplacing(const std::string& path, std::string_view text, std::string* reason);

// The frame's idle time: the active deferred writes do what is due, then the storage commits
// what changed. The frame loop calls it after every frame.
void StorageIdle();
// Everything saved so far is made to last: every deferred write is made, then the storage commits
// (`force`: even when nothing changed). For a page hidden, a run ending.
void StorageSettle(bool force = false);

}  // namespace platform
