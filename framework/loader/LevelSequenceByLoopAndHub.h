#pragma once
// A looping level list with an extra hub entry; levels map exactly as in LevelSequenceByLoop.
//
//   { "kind": "LevelSequenceByLoopAndHub", "_hubData": "levels/Hub", "_resetIndex": 0,
//     "_levelsData": [ ... ] }

#include <memory>
#include <string_view>

#include "framework/loader/LevelSequenceByLoop.h"

namespace framework::loader {

class LevelSequenceByLoopAndHub : public LevelSequenceKind<LevelSequenceByLoopAndHub, LevelSequenceByLoop> {
public:
  static constexpr std::string_view KindName = "LevelSequenceByLoopAndHub";

  const std::shared_ptr<ContentData>& GetHub() const { return _hubData; }
  void SetHub(std::shared_ptr<ContentData> hub);

  template <class V>
  void VisitFields(V& v) {
    LevelSequenceByLoop::VisitFields(v);
    v("_hubData", _hubDataJson);
  }
  void OnAfterLoad();

private:
  platform::json::Json _hubDataJson;
  std::shared_ptr<ContentData> _hubData;
};

}  // namespace framework::loader
