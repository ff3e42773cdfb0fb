#pragma once
// Instances of object templates kept for reuse: Spawn takes a returned instance of the template
// when there is one (reactivated, placed) or makes a new one; Despawn deactivates an instance
// and keeps it for the next Spawn of its template. An object that was not spawned here is
// destroyed by Despawn. Instances die with their scene like any other object.

#include <string>
#include <string_view>

#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"

namespace platform {
class SceneObject;
}

namespace framework::vault {

class ObjectPool {
public:
  static platform::SceneObject* Spawn(const platform::ObjectTemplate& objectTemplate, const platform::Vec3& position,
                                      const platform::Quat& rotation);
  static void Despawn(platform::SceneObject& instance);
  // Instances waiting for reuse (live ones only).
  static int PooledCount(std::string_view templateName);
  static void Reset();
};

}  // namespace framework::vault
