#pragma once

namespace game::core {

// Marks what may be registered in ServiceDI.
class IService {
public:
  virtual ~IService() = default;
};

}  // namespace game::core
