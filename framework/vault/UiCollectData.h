#pragma once
// How one collect animation looks (a settings asset): the flying icon's template, how many
// icons a currency amount gives, how long an icon flies and the curves of its path. The shift
// rolls are uniform within their bounds at every read, so each icon takes its own path.

#include <algorithm>

#include "platform/base/AnimationCurve.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"

namespace framework::vault {

struct IntRange {
  int x = 0;
  int y = 0;
  template <class V>
  void VisitFields(V& v) {
    v("x", x);
    v("y", y);
  }
};

class UiCollectData {
public:
  // Icons launched for one amount are capped here so designer data cannot make a runaway stream.
  static constexpr int kMaxObjects = 1000;

  float _initialDelay = 0;
  platform::ObjectTemplate _template;
  int _prewarmObjectsCount = 0;
  float _spawnDuration = 0.5f;
  platform::Vec2 _currencyAmount{10, 1000};
  IntRange _collectObjectsAmount{10, 100};
  float _duration = 0.5f;
  platform::AnimationCurve _moveCurve{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
  platform::Vec2 _horizontalShiftBounds{-1, 1};
  platform::AnimationCurve _horizontalShiftCurve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
  platform::Vec2 _verticalShiftBounds{-1, 1};
  platform::AnimationCurve _verticalShiftCurve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};

  float InitialDelay() const { return _initialDelay; }
  const platform::ObjectTemplate& Template() const { return _template; }
  int PrewarmObjectsCount() const { return _prewarmObjectsCount; }
  float SpawnDuration() const { return _spawnDuration; }
  float Duration() const { return _duration; }
  const platform::AnimationCurve& MoveCurve() const { return _moveCurve; }
  const platform::AnimationCurve& HorizontalShiftCurve() const { return _horizontalShiftCurve; }
  const platform::AnimationCurve& VerticalShiftCurve() const { return _verticalShiftCurve; }
  float RollHorizontalShift() const;
  float RollVerticalShift() const;

  // The icon count for an amount: linear between the two ends of the currency range, rounded.
  int GetObjectsCount(float currencyAmount) const;

  template <class V>
  void VisitFields(V& v) {
    v("_initialDelay", _initialDelay);
    v("_template", _template);
    v("_prewarmObjectsCount", _prewarmObjectsCount);
    v("_spawnDuration", _spawnDuration);
    v("_currencyAmount", _currencyAmount);
    v("_collectObjectsAmount", _collectObjectsAmount);
    v("_duration", _duration);
    v("_moveCurve", _moveCurve);
    v("_horizontalShiftBounds", _horizontalShiftBounds);
    v("_horizontalShiftCurve", _horizontalShiftCurve);
    v("_verticalShiftBounds", _verticalShiftBounds);
    v("_verticalShiftCurve", _verticalShiftCurve);
  }
};

}  // namespace framework::vault
