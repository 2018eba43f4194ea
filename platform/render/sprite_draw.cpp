// The painter's lit shapes (sprite_draw.h).
#include "platform/render/sprite_draw.h"

#include <algorithm>

namespace offramp::render {

namespace {
Color Rgb(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}
Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// Moves each channel the fraction k of its way to 1, so 0.5 with k = 0.15 becomes 0.575; alpha
// stays.
Color Lighten(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}
}  // namespace

void DrawLit(UiPainter& p, const Rect& r, float radius, Color top, Color bottom, Color lip) {
    // The lip is 9 % of the height, so 100 gives 9, and stops growing at 14 for tall shapes.
    float lipH = std::min(r.h * 0.09f, 14.0f);
    p.Shadow({r.x, r.y - lipH * 0.8f, r.w, r.h}, radius, lipH * 1.2f, Rgb(0, 0, 0, 0.25f * top.a));
    p.RoundRect(r, radius, lip);
    // The face starts lipH above the bottom, since y points up, and leaves a strip of the lip
    // colour drawn before it.
    Rect face{r.x, r.y + lipH, r.w, r.h - lipH};
    p.RoundRect(face, radius, top, bottom);
    Rect gloss{face.x + face.h * 0.12f, face.y + face.h * 0.52f, face.w - face.h * 0.24f,
               face.h * 0.36f};
    p.RoundRect(gloss, std::min(radius, gloss.h * 0.5f), Rgb(1, 1, 1, 0.28f * top.a),
                Rgb(1, 1, 1, 0.04f * top.a));
}

void DrawPlainButton(UiPainter& p, const Rect& r, float radius, Color c) {
    float rad = radius > 0 ? radius : std::min(r.h * 0.3f, 40.0f);
    DrawLit(p, r, rad, Lighten(c, 0.15f), Shade(c, 0.92f), Shade(c, 0.62f));
}

}  // namespace offramp::render
