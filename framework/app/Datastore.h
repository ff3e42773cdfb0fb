#pragma once
// Datastores: designer-made lists of elements identified by a stable id. A saveable store keeps
// the state of all its elements in one save file, <data directory>/<saveName>.save:
//
//   {"datas":[{"guid":"3f2a…","value":"{\"unlocked\":true}"}, …]}
//
// Each element turns its own state record into JSON text and back; the file holds those texts
// keyed by element id, written through the crash-safe record writer. A missing file leaves every
// element at its designer defaults; an unreadable one is logged by the record reader and counts
// as missing; an element whose stored text does not parse keeps its defaults (logged).
//
//   struct Door : ElementSaveable<DoorState> {
//     bool open = false;
//     void FromElementSave(const DoorState& s) override { open = s.open; }
//     DoorState ToElementSave() const override { return {open}; }
//   };
//   StoreSaveable<Door> doors; doors.saveName = "doors"; doors.elements = {...}; doors.Initialize();

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/save/RecordClaims.h"
#include "framework/save/SaveData.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"
#include "platform/base/Signal.h"

namespace framework::app {

// Why `name` cannot name a store's file (<data directory>/<name>.save), or empty when it can. A
// store name is a plain file name of printable characters: valid UTF-8, no control character
// (newline, tab...), no path separator or character file systems refuse (/ \ : * ? " < > |),
// not beginning or ending with a space or a dot (" ", "...", ".lock"), at most kMaxStoreNameBytes
// bytes, and not the name of another record of the data folder (vault, PlayerSave, SaveZone,
// preferences, analytics, in any letter case) nor of the save layer's own files (".tmp-",
// ".corrupt-"). A store is also refused when a record of another kind has loaded or saved that
// file in this run (a player record whose designer-set file name is not the usual one).
// A file name holds 255 bytes; the file's temporaries and kept copies add up to 40 to its name.
inline constexpr std::size_t kMaxStoreNameBytes = 200;
std::string StoreNameProblem(std::string_view name);
// The name as a log shows it: non-printable bytes escaped (\n, \x01...).
std::string QuoteName(std::string_view name);

// A fresh random identifier in the 36-character hyphenated form ("8-4-4-4-12" hexadecimal
// digits, version 4), from the platform's identifier source (IdRandom.h), never from the game's
// seeded sequence.
std::string NewGuid();

class StoreSave : public save::SaveData<StoreSave> {
public:
  struct Data {
    std::string guid;
    std::string value;
    template <class V>
    void VisitFields(V& v) {
      v("guid", guid);
      v("value", value);
    }
  };

  std::vector<Data> datas;

  // The stored text of that element; empty when there is none.
  std::string GetData(std::string_view guid) const;
  // Replaces the element's text, or appends it.
  void SetData(std::string_view guid, std::string data);

  template <class V>
  void VisitFields(V& v) {
    SaveData::VisitFields(v);
    v("datas", datas);
  }

protected:
  void ResetData() override {
    SaveData::ResetData();
    datas.clear();
  }
};

class Element {
public:
  Element() : guid(NewGuid()) {}
  virtual ~Element() = default;

  std::string guid;
  std::string _name = "Unnamed";

  const std::string& Guid() const { return guid; }
  const std::string& Name() const { return _name; }
  bool IsInitialized() const { return initialized; }

  virtual void Initialize();
  // Runs `callback` at once when initialised, otherwise once at initialisation.
  void AfterInitialization(std::function<void()> callback);

protected:
  bool initialized = false;

private:
  platform::Signal<> OnInitialize{platform::SignalPolicy::Once};
};

// The part of a saveable element that does not depend on its state record.
class ElementSaveableBase : public Element {
public:
  virtual void Save() {}
  void SetStoreSave(StoreSave* save) { storeSave = save; }

protected:
  StoreSave* storeSave = nullptr;
};

template <platform::json::Record T>
class ElementSaveable : public ElementSaveableBase {
public:
  void Initialize() override {
    const std::string text = storeSave ? storeSave->GetData(guid) : std::string();
    if (!text.empty()) {
      platform::json::Json json;
      std::string error;
      T record{};
      if (platform::json::Parse(text, json, &error) && json.is_object()) {
        platform::json::Overwrite(record, json);  // fields of the wrong type keep their defaults
        FromElementSave(record);
      } else {
        platform::Log::Warning("[Datastore] Element " + guid + " (" + _name +
                               "): its saved state cannot be read; it keeps its defaults");
      }
    }
    Element::Initialize();
  }

  void Save() override {
    if (storeSave) storeSave->SetData(guid, platform::json::Dump(ToElementSave()));
  }

  virtual void FromElementSave(const T& record) = 0;
  virtual T ToElementSave() const = 0;
};

template <class T>
class Store {
public:
  virtual ~Store() = default;
  std::vector<std::shared_ptr<T>> elements;
  const std::vector<std::shared_ptr<T>>& Elements() const { return elements; }

  virtual void Initialize() {
    for (auto& element : elements)
      if (element) element->Initialize();
  }
  T* GetElementByGuid(std::string_view g) const {
    for (const auto& element : elements)
      if (element && element->guid == g) return element.get();
    return nullptr;
  }
  T* GetElementByName(std::string_view n) const {
    for (const auto& element : elements)
      if (element && element->_name == n) return element.get();
    return nullptr;
  }
};

template <class T>
class StoreSaveable : public Store<T> {
public:
  std::string saveName = NewGuid();

  void Initialize() override {
    std::string problem = StoreNameProblem(saveName);
    if (problem.empty()) {
      storeSave = StoreSave::Create(saveName);
      if (save::RecordClaims::ClaimedByAnother(storeSave->saveFileConfig->GetFilePath(), typeid(StoreSave)))
        problem = "it is the file of another record in the data folder (" + saveName + ".save)";
    }
    if (!problem.empty()) {
      platform::Log::Error("[Datastore] Save name " + QuoteName(saveName) + " is refused: " + problem +
                           "; the store keeps its defaults and is not saved");
      storeSave.reset();
    } else {
      storeSave->Load();
    }
    for (auto& element : this->elements)
      if (element) element->SetStoreSave(storeSave.get());
    Store<T>::Initialize();
  }

  // Every element's state into the record, then the file. False when it could not be written.
  bool Save() {
    if (!storeSave) return false;
    for (auto& element : this->elements)
      if (element) element->Save();
    return storeSave->Save();
  }

  StoreSave* Record() const { return storeSave.get(); }

private:
  std::unique_ptr<StoreSave> storeSave;
};

}  // namespace framework::app
