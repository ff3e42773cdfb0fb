#pragma once
// A plain list of levels that, past its last entry, starts again at a designer-chosen entry:
// with n entries and reset index r, index i >= n plays entry r + (i - n) mod (n - r).
//
//   { "kind": "LevelSequenceByLoop", "_resetIndex": 1,
//     "_levelsData": [ "levels/Tutorial", "levels/Level01", { "kind": "SceneData", ... } ] }

#include <memory>
#include <string_view>
#include <vector>

#include "framework/loader/LevelSequence.h"

namespace framework::loader {

class LevelSequenceByLoop : public LevelSequenceKind<LevelSequenceByLoop> {
public:
  static constexpr std::string_view KindName = "LevelSequenceByLoop";

  std::shared_ptr<ContentData> GetLevel(int index) override;
  std::vector<std::shared_ptr<ContentData>> AllLevelsData() const override { return _levelsData; }

  int NbLevels() const { return static_cast<int>(_levelsData.size()); }
  int ResetIndex() const { return _resetIndex; }
  const std::vector<std::shared_ptr<ContentData>>& LevelsData() const { return _levelsData; }
  void SetLevelsData(std::vector<std::shared_ptr<ContentData>> levels);
  void SetResetIndex(int resetIndex) { _resetIndex = resetIndex; }

  template <class V>
  void VisitFields(V& v) {
    LevelSequence::VisitFields(v);
    v("_levelsData", _levelsDataJson);
    v("_resetIndex", _resetIndex);
  }
  void OnAfterLoad();

protected:
  int MaxIndex() const { return NbLevels() - 1; }

private:
  std::vector<platform::json::Json> _levelsDataJson;
  std::vector<std::shared_ptr<ContentData>> _levelsData;
  int _resetIndex = 0;
};

}  // namespace framework::loader
