#pragma once
// The gunner's designer numbers that live on his templates rather than in the stat tables
// (settings asset "Gunner"). The aim target sits at world height `aimHeight` and depth
// `aimDepth`, moved along x between `aimXMin` and `aimXMax`.

#include <cstdint>

#include "platform/core/MathTypes.h"

namespace content::player {

struct GunnerSettings {
  float playerLife = 5;
  float bulletSpeed = 14;
  float bulletLifetime = 2;
  int32_t bulletInPoolCount = 20;
  float aimLineLength = 7;
  float rotationSpeed = 0.005f;
  float aimXMin = -5;
  float aimXMax = 10;
  float aimHeight = 1;
  float aimDepth = 12;
  // The first gun level held as a rifle.
  int32_t gunIndexToChangeAnimator = 3;
  // Gun models (one per weapon level) and bullet looks (one per ammunition level).
  int32_t gunLevels = 10;
  int32_t bulletLooks = 10;
  platform::Vec3 gunPresentationPosition{2.6f, 1.4f, 3.5f};
  platform::Vec3 gunPresentationSize{1.6f, 1.6f, 1.6f};

  template <class V>
  void VisitFields(V& v) {
    v("playerLife", playerLife);
    v("bulletSpeed", bulletSpeed);
    v("bulletLifetime", bulletLifetime);
    v("bulletInPoolCount", bulletInPoolCount);
    v("aimLineLength", aimLineLength);
    v("rotationSpeed", rotationSpeed);
    v("aimXMin", aimXMin);
    v("aimXMax", aimXMax);
    v("aimHeight", aimHeight);
    v("aimDepth", aimDepth);
    v("gunIndexToChangeAnimator", gunIndexToChangeAnimator);
    v("gunLevels", gunLevels);
    v("bulletLooks", bulletLooks);
    v("gunPresentationPosition", gunPresentationPosition);
    v("gunPresentationSize", gunPresentationSize);
  }

  // Maxima: 1000 pooled bullets, 100 gun models and 100 bullet looks.
  template <class C>
  void CheckFields(C& c) {
    c("playerLife", playerLife, 0.01f, 1e6f);
    c("bulletSpeed", bulletSpeed, 0.01f, 1000.f);
    c("bulletLifetime", bulletLifetime, 0.01f, 60.f);
    c.Count("bulletInPoolCount", bulletInPoolCount, 1, 1000);
    c("aimLineLength", aimLineLength, 0.f, 1000.f);
    c("rotationSpeed", rotationSpeed, 0.f, 100.f);
    c("aimXMin", aimXMin, -1000.f, 1000.f);
    c("aimXMax", aimXMax, -1000.f, 1000.f);
    c("aimHeight", aimHeight, -1000.f, 1000.f);
    c("aimDepth", aimDepth, -1000.f, 1000.f);
    c("gunIndexToChangeAnimator", gunIndexToChangeAnimator, 0, 1000);
    c.Count("gunLevels", gunLevels, 1, 100);
    c.Count("bulletLooks", bulletLooks, 1, 100);
    c("gunPresentationPosition.x", gunPresentationPosition.x, -1000.f, 1000.f);
    c("gunPresentationPosition.y", gunPresentationPosition.y, -1000.f, 1000.f);
    c("gunPresentationPosition.z", gunPresentationPosition.z, -1000.f, 1000.f);
    c("gunPresentationSize.x", gunPresentationSize.x, 0.01f, 1000.f);
    c("gunPresentationSize.y", gunPresentationSize.y, 0.01f, 1000.f);
    c("gunPresentationSize.z", gunPresentationSize.z, 0.01f, 1000.f);
  }
};

}  // namespace content::player
