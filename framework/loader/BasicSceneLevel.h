#pragma once

#include "framework/loader/SceneContent.h"

namespace framework::loader {

// The plain scene content at the root of a game level.
class BasicSceneLevel : public SceneContent {};

}  // namespace framework::loader
