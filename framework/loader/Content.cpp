/*
 * Switches a content's root object on or off and remembers the last request.
 */
#include "framework/loader/Content.h"

#include "platform/core/SceneObject.h"

namespace framework::loader {

void Content::SetActive(bool active) {
  sceneObject().SetActive(active);
  _isActivated = active;
}

}  // namespace framework::loader
