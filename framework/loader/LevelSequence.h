#pragma once
// A level sequence maps a level index (0-based) to the content description to load for it.
// Sequences are designer-made settings assets, loaded by resource name through Load; the
// asset's "kind" names the sequence type ("LevelSequenceByLoop", "LevelSequenceByLoopAndHub",
// "LevelSequenceByLoopAndStep"). Level entries follow the content description rules of
// ContentData.h: an inline object with its own "kind", or the resource name of one.
//
// Data outside a sequence's limits (no entries, a reset index out of range, a loop without
// steps, a step without candidates, a negative index) logs an error and answers null.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/loader/ContentData.h"
#include "platform/base/JsonRecord.h"

namespace framework::loader {

class LevelSequence {
public:
  virtual ~LevelSequence() = default;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  virtual std::shared_ptr<ContentData> GetLevel(int index) = 0;
  // Every level description of kind T, in sequence order.
  template <class T>
  std::vector<std::shared_ptr<T>> GetLevelsData() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& data : AllLevelsData())
      if (auto typed = std::dynamic_pointer_cast<T>(data)) out.push_back(std::move(typed));
    return out;
  }
  // Every level description, in sequence order.
  virtual std::vector<std::shared_ptr<ContentData>> AllLevelsData() const = 0;

  virtual std::string_view Kind() const = 0;
  virtual platform::json::LoadResult ReadJson(const platform::json::Json& data) = 0;

  // The sequence asset under a resource name (shared), or null with an error in the log.
  static std::shared_ptr<LevelSequence> Load(std::string_view resourceName);
  // Registers the sequence kinds of this module with AssetKinds<LevelSequence>.
  static void RegisterBuiltInKinds();

  template <class V>
  void VisitFields(V& v) {
    v("name", _name);
  }

protected:
  LevelSequence() = default;

  // Designer entries made into descriptions, and back.
  std::shared_ptr<ContentData> ResolveLevel(const platform::json::Json& entry, std::string_view field) const;
  std::vector<std::shared_ptr<ContentData>> ResolveLevels(const std::vector<platform::json::Json>& entries,
                                                          std::string_view field) const;
  static platform::json::Json LevelJson(const std::shared_ptr<ContentData>& data);
  static std::vector<platform::json::Json> LevelsJson(const std::vector<std::shared_ptr<ContentData>>& data);
  // Logs "[Framework] Level sequence "<name>" <problem>".
  void LogDataError(std::string_view problem) const;

private:
  std::string _name;
};

// Implements Kind and ReadJson of a concrete sequence from its VisitFields and KindName.
template <class Derived, class Base = LevelSequence>
class LevelSequenceKind : public Base {
public:
  std::string_view Kind() const override { return Derived::KindName; }
  platform::json::LoadResult ReadJson(const platform::json::Json& data) override {
    return platform::json::Overwrite(static_cast<Derived&>(*this), data);
  }
};

}  // namespace framework::loader
