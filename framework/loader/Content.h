#pragma once
// The component at the root of every loadable content (a level scene's root object, the root
// of a content template). The loader points it at the loaded copy of its description.

#include <memory>

#include "platform/core/Component.h"

namespace framework::loader {

class ContentData;

class Content : public platform::Component {
public:
  // The loaded copy this content belongs to, or null.
  std::shared_ptr<ContentData> GetContentData() const { return _contentData.lock(); }
  void SetContentData(const std::shared_ptr<ContentData>& data) { _contentData = data; }
  bool IsActivated() const { return _isActivated; }

  // Sets the scene object's active state and records it.
  virtual void SetActive(bool active);

protected:
  Content() = default;

private:
  std::weak_ptr<ContentData> _contentData;
  bool _isActivated = false;
};

}  // namespace framework::loader
