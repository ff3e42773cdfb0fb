/*
 * Turns level and event calls into progression and design events on the analytics backend. The
 * backend is fetched anew for each event, so level objects hold only their name and identifier.
 * GetLevel makes a new object each time, and callers who want to keep one must store it.
 */
#include "framework/publisher/QuorvelSDK.h"

#include "platform/backends/Backends.h"
#include "platform/base/Format.h"

namespace framework::publisher {

void ILevel::ProgressionStart() {
  platform::Backends::GetAnalytics().ProgressionEvent(platform::ProgressionStatus::Start, _name, _identifier);
}
void ILevel::ProgressionComplete() {
  platform::Backends::GetAnalytics().ProgressionEvent(platform::ProgressionStatus::Complete, _name, _identifier);
}
void ILevel::ProgressionFailed() {
  platform::Backends::GetAnalytics().ProgressionEvent(platform::ProgressionStatus::Fail, _name, _identifier);
}
void ILevel::CustomEvent(std::string_view name) {
  // The level name becomes the first part of the event: "Boss" on "Level_0003" is sent as
  // "Level_0003:Boss".
  platform::Backends::GetAnalytics().DesignEvent(_name + ":" + std::string(name));
}
void ILevel::CustomEvent(std::string_view name, float value) {
  platform::Backends::GetAnalytics().DesignEvent(_name + ":" + std::string(name), value);
}

std::shared_ptr<ILevel> QuorvelAnalytics::GetLevel(int levelNumber) {
  // Four digits are a minimum: 3 gives "Level_0003" and 12345 gives "Level_12345". The identifier
  // stays empty.
  return std::make_shared<ILevel>("Level_" + platform::Format::Int(levelNumber, "D4"));
}
std::shared_ptr<ILevel> QuorvelAnalytics::GetLevel(int levelNumber, std::string_view levelIdentifier) {
  return std::make_shared<ILevel>("Level_" + platform::Format::Int(levelNumber, "D4"), std::string(levelIdentifier));
}
std::shared_ptr<ILevel> QuorvelAnalytics::GetLevel(std::string_view levelIdentifier) {
  // Here the identifier given becomes the level's name, with no "Level_" prefix, and the object's
  // own identifier stays empty.
  return std::make_shared<ILevel>(std::string(levelIdentifier));
}
void QuorvelAnalytics::CustomEvent(std::string_view eventName) {
  // Unlike a level's CustomEvent, this sends the name as it is, without a level prefix.
  platform::Backends::GetAnalytics().DesignEvent(eventName);
}

QuorvelAnalytics& QuorvelSDK::Analytics() {
  static QuorvelAnalytics analytics;  // stateless
  return analytics;
}
platform::IMediation& QuorvelSDK::Advertisement() { return platform::Backends::GetMediation(); }

}  // namespace framework::publisher
