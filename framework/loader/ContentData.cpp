/*
 * Registers the scene and template descriptions as loadable kinds and strips clone markers from
 * object names.
 */
#include "framework/loader/ContentData.h"

#include "framework/loader/AssetKinds.h"
#include "framework/loader/SceneData.h"
#include "framework/loader/TemplateData.h"

namespace framework::loader {

void ContentData::RegisterBuiltInKinds() {
  AssetKinds<ContentData>::Register<SceneData>();
  AssetKinds<ContentData>::Register<TemplateData>();
}

std::string StripCloneSuffix(std::string name) {
  static constexpr std::string_view kSuffix = "(Clone)";
  // Each search resumes where the last marker was cut, so adjacent ones go too:
  // "Door(Clone)(Clone)" ends as "Door".
  for (size_t at = name.find(kSuffix); at != std::string::npos; at = name.find(kSuffix, at))
    name.erase(at, kSuffix.size());
  return name;
}

}  // namespace framework::loader
