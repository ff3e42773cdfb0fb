/*
 * Keeps the reference to the current registry and owns the bare one made on demand. The first
 * get() or component creation fills the reference, and later components leave it alone while it is
 * set.
 */
#include "game/core/ServiceDI.h"

#include "platform/core/Ref.h"

namespace game::core {

namespace {

struct RegistryState {
  platform::Ref<ServiceDI> instance;
  std::unique_ptr<ServiceDI> bare;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

[[maybe_unused]] const bool registered = platform::StaticResets::Register(&ServiceDI::Reset);

}  // namespace

ServiceDI& ServiceDI::get() {
  RegistryState& state = State();
  if (ServiceDI* current = state.instance.Get()) return *current;
  state.bare = std::make_unique<ServiceDI>();
  state.instance.Reset(state.bare.get());
  return *state.bare;
}

void ServiceDI::OnCreate() {
  if (!State().instance) State().instance.Reset(this);
}

void ServiceDI::Reset() {
  // The reference is cleared before the bare registry it may point to is destroyed.
  State().instance.Reset();
  State().bare.reset();
}

}  // namespace game::core
