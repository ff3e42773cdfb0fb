#pragma once
// The advertising of the start scene: the countdown screen of automatic ads (a template of the
// menu manager) and the advertising bridge that shows the banner and runs the automatic ads.

#include <string>

namespace platform {
class Scene;
}

namespace content::presentation {

// The countdown screen's template name; its menu ID is "AutoAdsMenu".
inline constexpr const char* kAutoAdsMenuTemplate = "AutoAdsMenu";

void RegisterAdScreenTemplates();
// The bridge, placed in the start scene (kept for the whole run), with its countdown screen.
void AddAdvertisement(platform::Scene& scene);

}  // namespace content::presentation
