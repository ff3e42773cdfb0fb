#pragma once
// The publisher's SDK as the bridges see it: an analytics manager handing out level objects and
// custom events, and the advertisement manager (the installed mediation backend). Level objects
// report their progression to the analytics backend under their level name ("Level_0003", or
// the identifier given); custom events are design events. Sends are fire-and-forget.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/Mediation.h"

namespace framework::publisher {

class ILevel {
public:
  explicit ILevel(std::string name, std::string identifier = {})
      : _name(std::move(name)), _identifier(std::move(identifier)) {}

  const std::string& Name() const { return _name; }
  void ProgressionStart();
  void ProgressionComplete();
  void ProgressionFailed();
  void CustomEvent(std::string_view name);
  void CustomEvent(std::string_view name, float value);

private:
  std::string _name;
  std::string _identifier;
};

class QuorvelAnalytics {
public:
  // "Level_" + the number in at least four digits.
  std::shared_ptr<ILevel> GetLevel(int levelNumber);
  std::shared_ptr<ILevel> GetLevel(int levelNumber, std::string_view levelIdentifier);
  std::shared_ptr<ILevel> GetLevel(std::string_view levelIdentifier);
  void CustomEvent(std::string_view eventName);
};

class QuorvelSDK {
public:
  static QuorvelAnalytics& Analytics();
  static platform::IMediation& Advertisement();
};

}  // namespace framework::publisher
