#pragma once
// The zombies' and the waves' designer numbers (settings assets "Zombies" and "EnemyWaves").

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

namespace content::enemy {

struct ColorValue {
  float r = 1, g = 1, b = 1, a = 1;

  platform::Color ToColor() const { return {r, g, b, a}; }
  template <class V>
  void VisitFields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
  template <class C>
  void CheckFields(C& c) {
    c("r", r, 0.f, 10.f);
    c("g", g, 0.f, 10.f);
    c("b", b, 0.f, 10.f);
    c("a", a, 0.f, 1.f);
  }
};

// One kind of zombie: its numbers and its look. The body is a capsule `height` tall of radius
// `radius`, the whole model scaled by `scale`.
struct ZombieSettings {
  float life = 2;
  int32_t moneyPrize = 10;
  float movementSpeed = 1;
  float damage = 1;
  float timeBetweenAttack = 1;
  ColorValue color{0.35f, 0.62f, 0.3f, 1};
  float height = 1.7f;
  float radius = 0.3f;
  float scale = 1;
  // The attack clip and the moment its blow lands, in seconds.
  float attackClipLength = 0.6f;
  float attackHitTime = 0.35f;

  template <class V>
  void VisitFields(V& v) {
    v("life", life);
    v("moneyPrize", moneyPrize);
    v("movementSpeed", movementSpeed);
    v("damage", damage);
    v("timeBetweenAttack", timeBetweenAttack);
    v("color", color);
    v("height", height);
    v("radius", radius);
    v("scale", scale);
    v("attackClipLength", attackClipLength);
    v("attackHitTime", attackHitTime);
  }
  template <class C>
  void CheckFields(C& c) {
    c("life", life, 0.01f, 1e6f);
    c("moneyPrize", moneyPrize, 0, 1000000);
    c("movementSpeed", movementSpeed, 0.01f, 100.f);
    c("damage", damage, 0.f, 1e6f);
    c("timeBetweenAttack", timeBetweenAttack, 0.01f, 3600.f);
    c.Record("color", color);
    c("height", height, 0.01f, 100.f);
    c("radius", radius, 0.01f, 100.f);
    c("scale", scale, 0.01f, 100.f);
    c("attackClipLength", attackClipLength, 0.01f, 60.f);
    c("attackHitTime", attackHitTime, 0.f, 60.f);
  }
};

struct ZombiesSettings {
  ZombieSettings normal;
  ZombieSettings speed;
  ZombieSettings big;

  template <class V>
  void VisitFields(V& v) {
    v("normal", normal);
    v("speed", speed);
    v("big", big);
  }
  template <class C>
  void CheckFields(C& c) {
    c.Record("normal", normal);
    c.Record("speed", speed);
    c.Record("big", big);
  }
};

// The spawn rectangle and the wave plans (settings-asset names), cycled over the levels.
struct EnemyWavesSettings {
  float xMin = -2;
  float xMax = 4;
  float zMin = 14;
  float zMax = 18;
  std::vector<std::string> wavePlans;

  template <class V>
  void VisitFields(V& v) {
    v("xMin", xMin);
    v("xMax", xMax);
    v("zMin", zMin);
    v("zMax", zMax);
    v("wavePlans", wavePlans);
  }
  // At most 64 wave plans.
  template <class C>
  void CheckFields(C& c) {
    c("xMin", xMin, -1000.f, 1000.f);
    c("xMax", xMax, -1000.f, 1000.f);
    c("zMin", zMin, -1000.f, 1000.f);
    c("zMax", zMax, -1000.f, 1000.f);
    c.Size("wavePlans", wavePlans, 0, 64);
  }
};

}  // namespace content::enemy
