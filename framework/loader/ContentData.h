#pragma once
// A content description: a designer-made settings asset saying what to load (a scene, an
// object template) and how a repeated request behaves. The loader manager never loads a
// designer asset itself; it loads a copy, which then holds the live content.
//
// Designer JSON: an object whose "kind" names the concrete description ("SceneData",
// "TemplateData", or a kind registered through AssetKinds<ContentData>), for example
//
//   { "kind": "SceneData", "name": "Level01", "_unloadMode": 0,
//     "_sceneReference": { "sceneBuildIndex": 2, "sceneName": "Level01" } }
//
// Where a list of descriptions is expected (level sequences), an entry may also be the resource
// name of a settings asset holding such an object ("levels/Level01"); that asset's name is its
// "name" field, or else the last part of its resource name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/loader/Content.h"
#include "platform/base/JsonRecord.h"
#include "platform/core/Ref.h"

namespace framework::loader {

enum class LoadingMode : std::int32_t {
  AlwaysUnloadBefore = 0,
  IgnoreIfAlreadyLoaded = 1,
  AllowMultipleInstance = 2,
};

class ContentData : public std::enable_shared_from_this<ContentData> {
public:
  using ProgressCallback = std::function<void(float progress)>;
  using FinishLoadCallback = std::function<void(const std::shared_ptr<ContentData>& loaded)>;
  using FinishUnloadCallback = std::function<void(const std::string& id)>;

  virtual ~ContentData() = default;

  // The asset's name.
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // The custom id when one is used, else the asset's name.
  const std::string& Id() const { return _useCustomID ? _id : _name; }
  void SetCustomId(std::string id) {
    _id = std::move(id);
    _useCustomID = true;
  }
  void ClearCustomId() { _useCustomID = false; }
  LoadingMode UnloadMode() const { return _unloadMode; }
  void SetUnloadMode(LoadingMode mode) { _unloadMode = mode; }
  bool AutoActiveWhenLoaded() const { return _autoActiveWhenLoaded; }
  void SetAutoActiveWhenLoaded(bool autoActive) { _autoActiveWhenLoaded = autoActive; }

  // The live content of this loaded copy, or null.
  Content* GetContent() const { return _content.Get(); }

  void LoadContent(ProgressCallback onProgress, FinishLoadCallback onFinish, bool autoActive) {
    Load(std::move(onProgress), std::move(onFinish), autoActive);
  }
  void UnloadContent(FinishUnloadCallback onFinish) { Unload(std::move(onFinish)); }

  // The "kind" written in designer JSON.
  virtual std::string_view Kind() const = 0;
  // A fresh description with the same persisted fields (no run-time state).
  virtual std::shared_ptr<ContentData> Clone() const = 0;
  // Overwrites the persisted fields present in `data`.
  virtual platform::json::LoadResult ReadJson(const platform::json::Json& data) = 0;
  // The designer JSON form, "kind" first.
  virtual platform::json::Json WriteJson() const = 0;

  // Registers the kinds of this module with AssetKinds<ContentData>.
  static void RegisterBuiltInKinds();

  template <class V>
  void VisitFields(V& v) {
    v("name", _name);
    v("_useCustomID", _useCustomID);
    v("_id", _id);
    v("_unloadMode", _unloadMode);
    v("_autoActiveWhenLoaded", _autoActiveWhenLoaded);
  }

protected:
  ContentData() = default;
  void SetContent(Content* content) { _content = content; }

private:
  virtual void Load(ProgressCallback onProgress, FinishLoadCallback onFinish, bool autoActive) = 0;
  virtual void Unload(FinishUnloadCallback onFinish) = 0;

  std::string _name;
  bool _useCustomID = false;
  std::string _id;
  LoadingMode _unloadMode = LoadingMode::AlwaysUnloadBefore;
  bool _autoActiveWhenLoaded = true;
  platform::Ref<Content> _content;
};

// Implements the kind plumbing of a concrete description from its VisitFields and its
// `static constexpr std::string_view KindName`:
//   class LevelData : public ContentDataKind<LevelData, SceneData> { ... };
template <class Derived, class Base = ContentData>
class ContentDataKind : public Base {
public:
  std::string_view Kind() const override { return Derived::KindName; }
  std::shared_ptr<ContentData> Clone() const override {
    auto copy = std::make_shared<Derived>();
    platform::json::Copy(static_cast<const Derived&>(*this), *copy);
    return copy;
  }
  platform::json::LoadResult ReadJson(const platform::json::Json& data) override {
    return platform::json::Overwrite(static_cast<Derived&>(*this), data);
  }
  platform::json::Json WriteJson() const override {
    platform::json::Json out = platform::json::Json::object();
    out["kind"] = std::string(Derived::KindName);
    const platform::json::Json fields = platform::json::ToJson(static_cast<const Derived&>(*this));
    for (auto it = fields.begin(); it != fields.end(); ++it) out[it.key()] = it.value();
    return out;
  }
};

// Removes every "(Clone)" from an object name.
std::string StripCloneSuffix(std::string name);

}  // namespace framework::loader
