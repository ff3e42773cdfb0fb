/*
 * Tests the conversion between plain structs and JSON. A struct lists its fields once in
 * VisitFields, and that one list drives writing through ToJson and Dump as well as reading through
 * Overwrite, so the key names cannot drift apart. Overwrite changes the fields found in the JSON,
 * leaves the others alone and collects the paths of values with the wrong type in LoadResult. Text
 * goes through Parse first, which reports failure by its return value and an optional error
 * string.
 */
#include "platform/base/JsonRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::json {
namespace {

// Stored as its number, so Fast is written as 7, and a value with a fraction is refused.
enum class Mode { Off = 0, Slow = 1, Fast = 7 };

struct Inner {
  int count = 1;
  std::string label = "in";
  template <class V>
  void VisitFields(V& v) {
    v("count", count);
    v("label", label);
  }
  bool operator==(const Inner&) const = default;
};

struct Base {
  int directoryMode = 0;
  std::string directory;
  template <class V>
  void VisitFields(V& v) {
    v("directoryMode", directoryMode);
    v("directory", directory);
  }
};

struct Derived : Base {
  float speed = 0.1f;
  double ratio = 0.25;
  bool enabled = true;
  Mode mode = Mode::Slow;
  std::uint8_t small = 3;
  std::int64_t big = 1;
  Inner inner;
  std::vector<int> values{1, 2};
  std::vector<Inner> items;
  glm::vec3 position{1.0f, 2.0f, 3.0f};
  // The constructor takes w first, while the JSON has x, y, z, w; this is the identity rotation.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  template <class V>
  void VisitFields(V& v) {
    // This VisitFields hides the one in Base, so the base fields must be visited explicitly; doing
    // it first puts their keys ahead of the others.
    Base::VisitFields(v);
    v("speed", speed);
    v("ratio", ratio);
    v("enabled", enabled);
    v("mode", mode);
    v("small", small);
    v("big", big);
    v("inner", inner);
    v("values", values);
    v("items", items);
    v("position", position);
    v("rotation", rotation);
  }
};

TEST(JsonRecordTest, DumpKeepsVisitOrderAndShortFloats) {
  Derived d;
  d.directory = "saves";
  d.items = {Inner{2, "a"}};
  EXPECT_EQ(Dump(d),
            R"({"directoryMode":0,"directory":"saves","speed":0.1,"ratio":0.25,"enabled":true,"mode":1,)"
            R"("small":3,"big":1,"inner":{"count":1,"label":"in"},"values":[1,2],"items":[{"count":2,"label":"a"}],)"
            R"("position":{"x":1.0,"y":2.0,"z":3.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}})");
}

TEST(JsonRecordTest, FloatShortestForms) {
  const std::vector<std::pair<float, std::string>> cases = {
      {0.1f, "0.1"}, {1.0f, "1.0"}, {1.5f, "1.5"}, {-0.3f, "-0.3"}, {1e-7f, "1e-07"}, {16777216.0f, "16777216.0"}};
  for (const auto& [value, text] : cases) {
    // The text has to be short and still read back as the same float; 0.1f widened to double would
    // print as 0.10000000149011612.
    EXPECT_EQ(Dump(ToJson(value)), text) << value;
    Json parsed;
    ASSERT_TRUE(Parse(text, parsed, nullptr));
    float back = 0;
    LoadResult result;
    ASSERT_TRUE(detail::ReadValue(back, parsed, "", result));
    EXPECT_EQ(back, value);
  }
}

TEST(JsonRecordTest, RoundTripRestoresEveryField) {
  Derived original;
  original.directoryMode = 2;
  original.directory = "d/ir";
  original.speed = 3.25f;
  original.ratio = 1.0 / 3.0;
  original.enabled = false;
  original.mode = Mode::Fast;
  original.small = 255;
  // This is -(2^53 + 1), which a double cannot hold, so it survives only if integers are not
  // passed through one.
  original.big = -9007199254740993LL;
  original.inner = {9, "nested"};
  // An empty array must replace the default {1, 2} and not be taken for a missing value.
  original.values = {};
  original.items = {Inner{4, "x"}, Inner{5, "y"}};
  original.position = {-1.5f, 0.1f, 7.0f};
  original.rotation = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);

  Json parsed;
  ASSERT_TRUE(Parse(Dump(original), parsed, nullptr));
  Derived loaded;
  const LoadResult result = Overwrite(loaded, parsed);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.wrongTypeKeys.empty());
  EXPECT_EQ(Dump(loaded), Dump(original));
  EXPECT_EQ(loaded.big, original.big);
  EXPECT_EQ(loaded.mode, Mode::Fast);
  EXPECT_EQ(loaded.items, original.items);
  EXPECT_EQ(loaded.rotation, original.rotation);

  Derived copy;
  Copy(original, copy);
  EXPECT_EQ(Dump(copy), Dump(original));
}

TEST(JsonRecordTest, PresentOverwritesMissingKeepsUnknownIgnored) {
  Derived d;
  d.directory = "kept";
  Json j;
  // Nested objects are merged too: only y is given for position, so x and z keep 1 and 3, and
  // inner keeps its count.
  ASSERT_TRUE(Parse(R"({"speed":2,"unknown":{"a":1},"inner":{"label":"new"},"position":{"y":5}})", j, nullptr));
  const LoadResult result = Overwrite(d, j);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(d.speed, 2.0f);
  EXPECT_EQ(d.directory, "kept");
  EXPECT_EQ(d.inner.label, "new");
  EXPECT_EQ(d.inner.count, 1);
  EXPECT_EQ(d.position, glm::vec3(1.0f, 5.0f, 3.0f));
}

TEST(JsonRecordTest, WrongTypesLeaveFieldsAndAreListed) {
  struct Case {
    const char* json;
    std::vector<std::string> wrongKeys;
  };
  // A number must fit its field: 3.0 is accepted for an int but 2.5 is not, 256 and -1 fall
  // outside std::uint8_t, and 1e300 outside float. Nested faults are named by path, as in
  // items[1].count.
  const std::vector<Case> cases = {
      {R"({"directoryMode":2.5})", {"directoryMode"}},
      {R"({"directoryMode":"1"})", {"directoryMode"}},
      {R"({"directoryMode":3.0})", {}},
      {R"({"small":256})", {"small"}},
      {R"({"small":-1})", {"small"}},
      {R"({"speed":"fast"})", {"speed"}},
      {R"({"speed":1e300})", {"speed"}},
      {R"({"enabled":1})", {"enabled"}},
      {R"({"directory":null})", {"directory"}},
      {R"({"mode":1.5})", {"mode"}},
      {R"({"inner":5})", {"inner"}},
      {R"({"inner":{"count":"x","label":"ok"}})", {"inner.count"}},
      {R"({"values":{"a":1}})", {"values"}},
      {R"({"values":[1,"two",3]})", {"values[1]"}},
      {R"({"items":[{"count":1},{"count":true}]})", {"items[1].count"}},
      {R"({"items":[{"count":1},7]})", {"items[1]"}},
      {R"({"position":{"x":"a","z":9}})", {"position.x"}},
      {R"({"speed":true,"ratio":[],"enabled":false})", {"speed", "ratio"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Json j;
    ASSERT_TRUE(Parse(c.json, j, nullptr));
    Derived d;
    const LoadResult result = Overwrite(d, j);
    EXPECT_EQ(result.wrongTypeKeys, c.wrongKeys);
    EXPECT_EQ(result.ok, c.wrongKeys.empty());

    // Every listed field keeps its default; the rest of the object was still applied.
    Derived defaults;
    Json written = ToJson(d);
    Json expected = ToJson(defaults);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      // Only a whole key counts as wrong here. For inner.count the key inner does not match, so
      // its expected value comes from loading inner alone into a fresh Derived, which keeps count
      // at 1 and takes the label ok.
      const bool wrong = std::any_of(c.wrongKeys.begin(), c.wrongKeys.end(),
                                     [&](const std::string& w) { return w == key; });
      if (!wrong && expected.contains(key)) {
        Derived single;
        Json only = Json::object();
        only[key] = it.value();
        Overwrite(single, only);
        expected[key] = ToJson(single)[key];
      }
    }
    EXPECT_EQ(Dump(written), Dump(expected));
  }
}

TEST(JsonRecordTest, ItemsOfWrongTypeKeepVectorUnchanged) {
  Derived d;
  Json j;
  ASSERT_TRUE(Parse(R"({"values":[5,"x"]})", j, nullptr));
  Overwrite(d, j);
  // One bad item rejects the whole array, so the valid 5 is not kept either.
  EXPECT_EQ(d.values, (std::vector<int>{1, 2}));
  ASSERT_TRUE(Parse(R"({"values":[5,6,7]})", j, nullptr));
  Overwrite(d, j);
  EXPECT_EQ(d.values, (std::vector<int>{5, 6, 7}));
}

struct Grid {
  // std::vector<bool> hands out proxy objects and not bool&, so its elements cannot be read
  // through a plain reference as in other vectors.
  std::vector<bool> flags{true, false};
  std::vector<std::vector<float>> cells{{0.5f}, {}};
  std::vector<std::string> names{"a"};
  std::vector<glm::vec2> points{{1.0f, 2.0f}};
  template <class V>
  void VisitFields(V& v) {
    v("flags", flags);
    v("cells", cells);
    v("names", names);
    v("points", points);
  }
};

TEST(JsonRecordTest, NestedArraysAndBoolVectors) {
  Grid grid;
  EXPECT_EQ(Dump(grid), R"({"flags":[true,false],"cells":[[0.5],[]],"names":["a"],"points":[{"x":1.0,"y":2.0}]})");
  Json j;
  ASSERT_TRUE(Parse(R"({"flags":[false,false,true],"cells":[[1,2],[3.5,"x"]],"points":[{"y":4}]})", j, nullptr));
  Grid loaded;
  const LoadResult result = Overwrite(loaded, j);
  EXPECT_EQ(result.wrongTypeKeys, std::vector<std::string>{"cells[1][1]"});
  EXPECT_EQ(loaded.flags, (std::vector<bool>{false, false, true}));
  // The bad item sits in the second row, but the first row [1,2] is dropped with it.
  EXPECT_EQ(loaded.cells, grid.cells);
  // New elements do not start from the old ones: x is 0 here, not the 1 of the default point.
  EXPECT_EQ(loaded.points, std::vector<glm::vec2>{glm::vec2(0.0f, 4.0f)});
}

TEST(JsonRecordTest, NonObjectRootIsNotOk) {
  Derived d;
  Json j;
  ASSERT_TRUE(Parse("[1,2]", j, nullptr));
  EXPECT_FALSE(Overwrite(d, j).ok);
  EXPECT_EQ(Dump(d), Dump(Derived{}));
}

TEST(JsonRecordTest, ParseReportsErrorsWithoutThrowing) {
  Json j;
  std::string error;
  EXPECT_FALSE(Parse(R"({"a":1,)", j, &error));
  EXPECT_TRUE(j.is_discarded());
  EXPECT_NE(error.find("parse error"), std::string::npos) << error;
  EXPECT_FALSE(Parse("", j, &error));
  EXPECT_TRUE(Parse(R"(  {"a":[1,2.5,"x"]} )", j, &error));
  EXPECT_EQ(Dump(j), R"({"a":[1,2.5,"x"]})");
}

TEST(JsonRecordTest, ParseKeepsKeyOrderAndRepeatedKeysTakeTheLastValueInTheFirstPlace) {
  Json j;
  ASSERT_TRUE(Parse(R"({"b":1,"a":{"y":[1,{"q":2}],"x":null},"b":3,"c":[[],{}]})", j, nullptr));
  EXPECT_EQ(Dump(j), R"({"b":3,"a":{"y":[1,{"q":2}],"x":null},"c":[[],{}]})");

  std::string wide = "{";
  // Repeated keys have to be noticed; scanning all earlier keys for each new one would take about
  // 20 billion comparisons at this size, so a slow lookup shows up as a test that hardly ends.
  for (int i = 0; i < 200000; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  wide += "}";
  ASSERT_TRUE(Parse(wide, j, nullptr));
  ASSERT_EQ(j.size(), 200000u);
  EXPECT_EQ(j.begin().key(), "k0");
  EXPECT_EQ(j["k199999"], 199999);
}

TEST(JsonRecordTest, ParseRefusesDeepNestingAndNamesTheByteOfAnError) {
  Json j;
  std::string error;
  // One level past the limit; the later case, at exactly kMaxJsonDepth, must still parse.
  const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
  EXPECT_FALSE(Parse(deep, j, &error));
  EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
  const std::string fits = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(Parse(fits, j, &error)) << error;

  EXPECT_FALSE(Parse(R"({"a":1, x})", j, &error));
  EXPECT_NE(error.find("parse error"), std::string::npos) << error;
  // Bytes are counted from 1: the unexpected x is the ninth character of the text.
  EXPECT_NE(error.find("(byte 9)"), std::string::npos) << error;
}

TEST(JsonRecordTest, DumpReplacesInvalidUtf8) {
  Base b;
  // The literal is split because \xffb would be read as a single escape. The byte 0xff never
  // occurs in valid UTF-8, and Dump writes U+FFFD, the bytes EF BF BD, in its place.
  b.directory = std::string("a\xff" "b");
  std::string text;
  EXPECT_NO_THROW(text = Dump(b));
  EXPECT_EQ(text, "{\"directoryMode\":0,\"directory\":\"a\xEF\xBF\xBD" "b\"}");
}

}  // namespace
}  // namespace platform::json
