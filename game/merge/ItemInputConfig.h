#pragma once
// The world-space box a dragged merge item is confined to (a settings asset). The defaults
// cover a three-by-three board with tiles at 0, 1 and 2 and a quarter tile of margin.

namespace game::merge {

class ItemInputConfig {
public:
  float xBoundsMin() const { return _xBoundsMin; }
  float xBoundsMax() const { return _xBoundsMax; }
  float zBoundsMin() const { return _zBoundsMin; }
  float zBoundsMax() const { return _zBoundsMax; }
  void SetBounds(float xMin, float xMax, float zMin, float zMax) {
    _xBoundsMin = xMin;
    _xBoundsMax = xMax;
    _zBoundsMin = zMin;
    _zBoundsMax = zMax;
  }

  template <class V>
  void VisitFields(V& v) {
    v("_xBoundsMin", _xBoundsMin);
    v("_xBoundsMax", _xBoundsMax);
    v("_zBoundsMin", _zBoundsMin);
    v("_zBoundsMax", _zBoundsMax);
  }
  template <class C>
  void CheckFields(C& c) {
    c("_xBoundsMin", _xBoundsMin, -1000.f, 1000.f);
    c("_xBoundsMax", _xBoundsMax, -1000.f, 1000.f);
    c("_zBoundsMin", _zBoundsMin, -1000.f, 1000.f);
    c("_zBoundsMax", _zBoundsMax, -1000.f, 1000.f);
  }

private:
  float _xBoundsMin = -0.25f;
  float _xBoundsMax = 2.25f;
  float _zBoundsMin = -0.25f;
  float _zBoundsMax = 2.25f;
};

}  // namespace game::merge
