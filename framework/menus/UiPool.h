#pragma once
// Recycles UI objects made from object templates, one pool per template. Instances are named
// "<pool name> |<index>" (the pool name is the template's name with every '|' made a space), so
// an instance can be handed back by itself: Remove(object) finds its template from its name. A
// pool's holder object, "Pool <pool name>", is a child of the pool component's object; instances
// stay its children (or the parent they were created under) whether handed out or queued.
//
// Handing back deactivates the instance and queues it; Create reuses the oldest queued one.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"

namespace framework::menus {

class UiPool : public platform::Component {
public:
  struct PoolData {
    std::string Name;
    platform::ObjectTemplate Template;
    std::deque<platform::Ref<platform::SceneObject>> Destroyed;
    std::vector<platform::Ref<platform::SceneObject>> Alive;
    platform::Ref<platform::SceneObject> Parent;

    bool CanRecycle() const { return !Destroyed.empty(); }
    int NextIndex() const { return static_cast<int>(Destroyed.size() + Alive.size()); }
  };

  struct PrewarmPoolData {
    platform::ObjectTemplate Template;
    int Count = 0;
    template <class V>
    void VisitFields(V& v) {
      v("Template", Template);
      v("Count", Count);
    }
  };

  bool PoolExists(const platform::ObjectTemplate& objectTemplate) const;
  const PoolData* Pool(const platform::ObjectTemplate& objectTemplate) const;

  // Null (logged) for a template that does not exist.
  platform::SceneObject* Create(const platform::ObjectTemplate& objectTemplate);
  platform::SceneObject* Create(const platform::ObjectTemplate& objectTemplate, platform::Vec3 position,
                                platform::Quat rotation);
  platform::SceneObject* Create(const platform::ObjectTemplate& objectTemplate, platform::SceneObject* parent);

  // False when the object is not an instance the pool handed out and has not taken back.
  bool Remove(platform::SceneObject* sceneObj);
  bool Remove(platform::SceneObject* sceneObj, const platform::ObjectTemplate& objectTemplate);
  // Remove(sceneObj) after `inTime` seconds of game time.
  void RemoveIn(platform::SceneObject* sceneObj, float inTime);

  // Makes queued instances until the pool owns `count` (at most kMaxPrewarm).
  void PrewarmPool(const platform::ObjectTemplate& objectTemplate, int count);
  void PrewarmPool(const PrewarmPoolData& prewarm) { PrewarmPool(prewarm.Template, prewarm.Count); }

  static constexpr int kMaxPrewarm = 4096;

private:
  PoolData* PoolFor(const platform::ObjectTemplate& objectTemplate);
  platform::SceneObject* Take(PoolData& pool, platform::SceneObject* parent, bool reparent);
  platform::Routine RemoveRoutine(platform::Ref<platform::SceneObject> sceneObj, float inTime);

  std::map<std::string, std::unique_ptr<PoolData>, std::less<>> _pools;
  std::map<std::string, platform::ObjectTemplate, std::less<>> _templateByNames;
};

}  // namespace framework::menus
