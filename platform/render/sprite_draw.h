// Draws the interface sprites of the catalogue (sprites.h) with the 2D painter.
#pragma once

#include <string_view>

#include "platform/render/ui_painter.h"

namespace offramp::render {

// Draws sprite `name` filling `r`, tinted by `tint`. False for a name the catalogue lacks
// (the caller draws a plain rectangle then).
bool DrawSprite(UiPainter& p, std::string_view name, const Rect& r, Color tint);

// The look of a button's own rectangle when its image has no sprite: a rounded, lit shape in
// the image's colour with a darker lip, so plain-coloured buttons still read as buttons.
void DrawPlainButton(UiPainter& p, const Rect& r, float radius, Color c);

}  // namespace offramp::render
