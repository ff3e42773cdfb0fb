/*
 * Provides the record types that the save tests write and read. A record lists its fields in
 * VisitFields, under the keys used in the file, and TestRecord overrides the hooks to append their
 * names to a list, from which a test reads the order of calls.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/save/SaveData.h"

namespace savetest {

struct Inner {
  int32_t a = 1;
  std::string b = "x";
  template <class V>
  void VisitFields(V& v) {
    v("a", a);
    v("b", b);
  }
};

class BaseRecord : public framework::save::SaveData<BaseRecord> {};

// A record with one field of each kind and a log of its hooks.
class TestRecord : public framework::save::SaveData<TestRecord> {
public:
  int32_t level = 0;
  std::string name = "none";
  float speed = 1.5f;
  bool flag = false;
  std::vector<int32_t> list;
  Inner inner;

  // Left out of VisitFields, so loading a file does not change it.
  std::vector<std::string> hooks;

  template <class V>
  void VisitFields(V& v) {
    SaveData::VisitFields(v);
    v("level", level);
    v("name", name);
    v("speed", speed);
    v("flag", flag);
    v("list", list);
    v("inner", inner);
  }

protected:
  void ResetData() override {
    SaveData::ResetData();
    level = -1;
    name = "reset";
    hooks.push_back("ResetData");
  }
  void OnBeforeSave() override { hooks.push_back("OnBeforeSave"); }
  void OnAfterSave() override { hooks.push_back("OnAfterSave"); }
  void OnBeforeLoad() override { hooks.push_back("OnBeforeLoad"); }
  void OnAfterLoad() override { hooks.push_back("OnAfterLoad"); }
};

}  // namespace savetest
