// The painter's lit shapes: the glossy look of buttons, for a button without a sprite and for
// the sprites an app registers (art.h).
#pragma once

#include "platform/render/ui_painter.h"

namespace offramp::render {

// A glossy lit shape: a darker lip below, a gradient face, a soft highlight on top.
void DrawLit(UiPainter& p, const Rect& r, float radius, Color top, Color bottom, Color lip);

// The look of a button's own rectangle when its image has no sprite: a rounded, lit shape in
// the image's colour with a darker lip, so plain-coloured buttons still read as buttons.
void DrawPlainButton(UiPainter& p, const Rect& r, float radius, Color c);

}  // namespace offramp::render
