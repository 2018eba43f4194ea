// The test-ad network's full-screen ad as the player sees it on desktop and web: a "TEST AD"
// card, a close control in the top right corner where a thumb expects it, and, for a rewarded
// ad, a watched-to-the-end control. Drawn over everything, in reference pixels.
#pragma once

#include "platform/core/math.h"
#include "platform/render/ui_painter.h"
#include "platform/services/ads.h"

namespace offramp::render {

// Draws the ad on screen, if any.
void DrawTestAdOverlay(UiPainter& painter, const TestAdNetwork& network);
// A press while an ad shows: closes it or watches it to the end on its controls. True when an
// ad covers the screen (the press goes no further).
bool PressTestAdOverlay(TestAdNetwork& network, Vec2 point);

}  // namespace offramp::render
