#include "platform/core/StaticResets.h"

#include <vector>

namespace platform {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

bool StaticResets::Register(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void StaticResets::RunAll() {
  // A reset may register another (a lazily made static); run until all have run once.
  auto& resets = Resets();
  for (size_t i = 0; i < resets.size(); ++i) {
    auto reset = resets[i];
    reset();
  }
}

}  // namespace platform
