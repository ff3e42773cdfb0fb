#pragma once

#include <cstdint>

namespace framework::save {

// Records are always written as JSON; the binary form is not offered.
enum class SaveFormat : int32_t { Json = 0, Binary = 1 };

}  // namespace framework::save
