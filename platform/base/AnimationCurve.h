#pragma once

// A keyframed curve. Between two keys the value follows a cubic Hermite segment built from the
// left key's out-tangent and the right key's in-tangent (slopes in value per unit of time). Before
// the first key and after the last the curve holds the end values. An infinite tangent on either
// side of a segment makes it a step that holds the left key's value. An empty curve is 0.
//
// Keys are kept sorted by time; a curve loaded from JSON is sorted after loading.

#include <string_view>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  template <class V>
  void VisitFields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat tangents at both ends: a smooth step from start to end.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  // Inserts in time order and returns the key's index; -1 (nothing added) when a key already
  // sits at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);
  void RemoveKey(int index);
  const std::vector<Keyframe>& Keys() const { return _keys; }
  int Length() const { return static_cast<int>(_keys.size()); }

  template <class V>
  void VisitFields(V& v) {
    v("keys", _keys);
  }
  void OnAfterLoad();

private:
  std::vector<Keyframe> _keys;
};

}  // namespace platform
