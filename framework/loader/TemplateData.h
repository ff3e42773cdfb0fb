#pragma once
// A description that instantiates an object template under the loader manager's templates
// parent. The load is synchronous and reports no progress; the template's root must carry a
// TemplateContent. The finish callback sees the instance as it was instantiated; when the load
// auto-activates, activation follows the callback.

#include <string_view>

#include "framework/loader/ContentData.h"
#include "platform/core/ObjectTemplates.h"

namespace framework::loader {

class TemplateData : public ContentDataKind<TemplateData> {
public:
  static constexpr std::string_view KindName = "TemplateData";

  const platform::ObjectTemplate& TemplateRef() const { return _templateRef; }
  void SetTemplateRef(platform::ObjectTemplate templateRef) { _templateRef = std::move(templateRef); }

  template <class V>
  void VisitFields(V& v) {
    ContentData::VisitFields(v);
    v("_templateRef", _templateRef);
  }

private:
  void Load(ProgressCallback onProgress, FinishLoadCallback onFinish, bool autoActive) override;
  void Unload(FinishUnloadCallback onFinish) override;

  platform::ObjectTemplate _templateRef;
};

}  // namespace framework::loader
