#pragma once

#include "framework/loader/Content.h"

namespace framework::loader {

// The content at the root of a scene loaded through a SceneData.
class SceneContent : public Content {};

}  // namespace framework::loader
