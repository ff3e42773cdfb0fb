/*
 * Builds keyframed curves and samples them. Evaluation relies on the keys being in time order with
 * finite times: AddKey keeps that order on insertion, while OnAfterLoad restores it for keys that
 * arrive as a whole vector.
 */
#include "platform/base/AnimationCurve.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { OnAfterLoad(); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  AnimationCurve curve;
  const float duration = timeEnd - timeStart;
  // With equal start and end times the slope is 0 and the second AddKey is refused, so Linear(1,
  // 0, 1, 5) holds one key and evaluates to 0 everywhere.
  const float slope = duration == 0.0f ? 0.0f : (valueEnd - valueStart) / duration;
  curve.AddKey({timeStart, valueStart, 0.0f, slope});
  curve.AddKey({timeEnd, valueEnd, slope, 0.0f});
  return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  AnimationCurve curve;
  curve.AddKey({timeStart, valueStart, 0.0f, 0.0f});
  curve.AddKey({timeEnd, valueEnd, 0.0f, 0.0f});
  return curve;
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  AnimationCurve curve;
  curve.AddKey({timeStart, value, 0.0f, 0.0f});
  curve.AddKey({timeEnd, value, 0.0f, 0.0f});
  return curve;
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  // NaN fails both range checks below, and the search would then return end(), which must not be
  // dereferenced.
  if (std::isnan(time)) return _keys.front().value;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;

  // Finds the first key strictly later than the time. The range checks above guarantee that it
  // exists and has a key before it.
  const auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                      [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  const float duration = k1.time - k0.time;
  if (duration <= 0.0f) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  const float s = (time - k0.time) / duration;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite weights over s from 0 to 1. Tangents are slopes per unit of time, so they are scaled
  // by the duration. With flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and
  // the value 1.5625.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * k0.outTangent * duration + h01 * k1.value + h11 * k1.inTangent * duration;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) {
    Log::Error("AnimationCurve::AddKey: key time must be finite");
    return -1;
  }
  const auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                   [](const Keyframe& k, float t) { return k.time < t; });
  // Only an exactly equal time counts as a duplicate; the existing key stays as it is.
  if (at != _keys.end() && at->time == key.time) return -1;
  const auto index = at - _keys.begin();
  _keys.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) {
    Log::Errorf("AnimationCurve::RemoveKey: index {} is out of range", index);
    return;
  }
  _keys.erase(_keys.begin() + index);
}

void AnimationCurve::OnAfterLoad() {
  // Non-finite times go before sorting, because a NaN breaks the ordering that the sort requires.
  // Keys sharing a time are kept, in their given order.
  const auto nonFinite = std::remove_if(_keys.begin(), _keys.end(), [](const Keyframe& k) { return !std::isfinite(k.time); });
  if (nonFinite != _keys.end()) {
    Log::Error("AnimationCurve: keys with a non-finite time were dropped");
    _keys.erase(nonFinite, _keys.end());
  }
  std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace platform
