#pragma once
// The simulated ad network made visible: the banner as a strip across the bottom of the game
// screen (the height the network keeps free for it; an empty dark slot of that height while a
// band is kept for a banner still to come), and a full-screen card over everything
// while an interstitial or a rewarded video runs, with its placement and the seconds left.
// Drawn by the scene renderer after the screen canvases, for whichever mediation backend is
// installed (the recording one of tests draws a banner too when it is shown).

#include "platform/core/MathTypes.h"

namespace platform {

class GlRenderer;
class IMediation;

void DrawAdOverlays(GlRenderer& gl, const IMediation& mediation, Vec2 screenSize);
// The rows from the bottom that DrawAdOverlays paints opaque whatever lies under them (the
// banner's strip or its empty slot), so that nothing drawn before it need reach them.
int AdOverlayOpaqueRows(const IMediation& mediation, Vec2 screenSize);

}  // namespace platform
