#pragma once

#include "framework/loader/Content.h"

namespace framework::loader {

// The content at the root of an object template loaded through a TemplateData.
class TemplateContent : public Content {};

}  // namespace framework::loader
