// The game's interface sprites, each drawn from rounded shapes, polygons and the font's
// symbols, registered by name in the renderer's art catalogue (names: game/art/names.h).
//
// [SECTION] Helpers
// [SECTION] Panels and buttons
// [SECTION] Icons
// [SECTION] Tips
// [SECTION] Countdown and map
// [SECTION] Registration
#include <cmath>
#include <functional>
#include <string>

#include "game/art/art.h"
#include "game/art/names.h"
#include "platform/render/art.h"
#include "platform/render/sprite_draw.h"
#include "platform/render/ui_painter.h"

namespace offramp::game::art {

using namespace offramp::render;

// [SECTION] Helpers

namespace {
// Short local name for the shared lit shape. It takes the rectangle, the corner radius, then the
// top, bottom and lip colours. No tint is passed with them, so callers multiply each colour by the
// tint first.
constexpr auto Lit = DrawLit;

constexpr float kPi = 3.14159265f;

// Tints `a` by `t`, channel by channel, alpha included: a colour with alpha 0.72 under a tint with
// alpha 0.5 comes out at 0.36. Painters pass each part's colour through here, or scale its alpha
// by `t.a`, so that `Image::color` recolours and fades the sprite as a whole. A part drawn without
// either would stay at full strength while the rest fades.
Color Mul(Color a, Color t) {
    return {a.r * t.r, a.g * t.g, a.b * t.b, a.a * t.a};
}
Color Rgb(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}

// Corners of a regular polygon on a circle of radius `r`, one every 2 pi / n radians starting at
// the angle `phase`. The first corner is not repeated at the end, and an `n` of zero gives an
// empty list. With n = 8 and phase pi / 8 the corners fall at 22.5, 67.5, 112.5 degrees and so on,
// which leaves a flat edge at the top, the bottom and both sides.
std::vector<Vec2> RegularPolygon(float cx, float cy, float r, int n, float phase) {
    std::vector<Vec2> v;
    for (int i = 0; i < n; ++i) {
        float a = phase + 2 * kPi * float(i) / float(n);
        v.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return v;
}

// Draws a font symbol twice: a dark copy first, then the coloured one over it. The copies sit 2%
// of the side below and 1% above the centre, so on a 100-unit square the shadow shows 3 units
// lower. Its alpha follows `c.a`, so it fades with the symbol. `c` must already carry the tint.
void SymbolIcon(UiPainter& p, const Rect& r, uint32_t cp, Color c, float scale = 0.9f) {
    Rect s = r.Square();
    p.Symbol(cp, s.cx(), s.cy() - s.h * 0.02f, s.h * scale, Rgb(0, 0, 0, 0.25f * c.a), true);
    p.Symbol(cp, s.cx(), s.cy() + s.h * 0.01f, s.h * scale, c, true);
}
}  // namespace

// [SECTION] Panels and buttons

namespace {
// The corner radius is 12% of the shorter side, up to 56: a card 300 high gets 36, one 600 high
// would get 72 and is held at 56. Layers go from back to front: shadow, rim colour, inset face,
// outline.
void Panel(UiPainter& p, const Rect& r, Color t) {
    float rad = std::min(56.0f, std::min(r.w, r.h) * 0.12f);
    // Here y grows upward, so subtracting 14 drops the shadow below the card. Shadows take just
    // the tint's alpha: they fade with the sprite but keep their black under a coloured tint.
    p.Shadow({r.x, r.y - 14, r.w, r.h}, rad, 30, Rgb(0, 0, 0, 0.35f * t.a));
    p.RoundRect(r, rad, Mul(Rgb(0.99f, 0.96f, 0.88f), t));
    // The face lies 10 units inside the card with a radius 8 smaller, so its corners run roughly
    // parallel to the outer ones and the base colour shows as a rim.
    p.RoundRect(r.Inset(10), rad - 8, Mul(Rgb(1.0f, 0.99f, 0.95f), t),
                Mul(Rgb(0.97f, 0.93f, 0.84f), t));
    p.RoundRectOutline(r, rad, 6, Mul(Rgb(0.86f, 0.74f, 0.55f), t));
}

// The radius is half the shorter side until it reaches 40, so a strip up to 80 high has fully
// round ends (60 high gives 30), while a larger card keeps corners of 40.
void PanelDark(UiPainter& p, const Rect& r, Color t) {
    float rad = std::min(40.0f, std::min(r.w, r.h) * 0.5f);
    p.RoundRect(r, rad, Mul(Rgb(0.1f, 0.12f, 0.2f, 0.72f), t),
                Mul(Rgb(0.05f, 0.06f, 0.12f, 0.72f), t));
    p.RoundRectOutline(r, rad, 3, Mul(Rgb(1, 1, 1, 0.18f), t));
}

// How far the ribbon's folded tails reach, for a ribbon `h` high.
float RibbonTail(float h) {
    // Ribbon and RibbonBand both derive their widths from this value. Changing it moves the tails
    // and the band together.
    return h * 0.45f;
}

// Draws two dark tails, then the bright band over their inner halves. For a ribbon 100 high the
// tail value is 45: each tail is 63 wide and spans y -12 to 70, while the band starts 31.5 in from
// the edge. The tails therefore hang 12% of the height below the rectangle that was passed in.
void Ribbon(UiPainter& p, const Rect& r, Color t) {
    float tail = RibbonTail(r.h);
    Color dark = Mul(Rgb(0.62f, 0.12f, 0.1f), t);
    p.Polygon({{r.x, r.y - r.h * 0.12f},
               {r.x + tail * 1.4f, r.y - r.h * 0.12f},
               {r.x + tail * 1.4f, r.y + r.h * 0.7f},
               {r.x, r.y + r.h * 0.7f}},
              dark);
    p.Polygon({{r.x + r.w - tail * 1.4f, r.y - r.h * 0.12f},
               {r.x + r.w, r.y - r.h * 0.12f},
               {r.x + r.w, r.y + r.h * 0.7f},
               {r.x + r.w - tail * 1.4f, r.y + r.h * 0.7f}},
              dark);
    // The band comes from RibbonBand rather than being worked out again here, so whatever a caller
    // places in that rectangle lines up with what is drawn.
    Rect band = RibbonBand(r);
    p.Shadow({band.x, band.y - 6, band.w, band.h}, 12, 14, Rgb(0, 0, 0, 0.3f * t.a));
    p.RoundRect(band, 12, Mul(Rgb(0.98f, 0.36f, 0.3f), t), Mul(Rgb(0.86f, 0.2f, 0.18f), t));
    // A pale gloss across the upper part of the band, from 55% to 85% of its height and 8 units in
    // from each end. It has to follow the band, or the band would cover it.
    p.RoundRect({band.x + 8, band.y + band.h * 0.55f, band.w - 16, band.h * 0.3f}, 8,
                Rgb(1, 1, 1, 0.18f * t.a));
}

// Common body of the rectangular buttons; the colour sets are given at registration. The radius is
// 32% of the height up to 48, so a button 100 high gets 32 and one 200 high would get 64 and is
// held at 48.
void Button(UiPainter& p, const Rect& r, Color top, Color bottom, Color lip, Color t) {
    Lit(p, r, std::min(r.h * 0.32f, 48.0f), Mul(top, t), Mul(bottom, t), Mul(lip, t));
}

// The trough's radius is half its height, which makes the ends semicircles. BarFill insets itself,
// so both sprites can be given the same rectangle.
void Bar(UiPainter& p, const Rect& r, Color t) {
    float rad = r.h * 0.5f;
    p.RoundRect(r, rad, Mul(Rgb(0.12f, 0.13f, 0.18f, 0.85f), t));
    p.RoundRectOutline(r, rad, 3, Mul(Rgb(1, 1, 1, 0.2f), t));
}

void BarFill(UiPainter& p, const Rect& r, Color t) {
    float rad = r.h * 0.5f;
    // Insetting by 12% of the height leaves the trough visible all round the fill. In a bar of 300
    // x 50 the inset is 6, so the fill is 288 x 38.
    Rect in = r.Inset(r.h * 0.12f);
    p.RoundRect(in, in.h * 0.5f, Mul(Rgb(0.55f, 0.9f, 0.3f), t), Mul(Rgb(0.25f, 0.68f, 0.15f), t));
    // The gloss starts 0.3 of the fill's height in from each end to stay clear of the rounded
    // ends. For a fill of 288 x 38 that is 11.4 on each side, leaving a gloss 265.2 long.
    p.RoundRect({in.x + in.h * 0.3f, in.y + in.h * 0.55f, in.w - in.h * 0.6f, in.h * 0.25f},
                in.h * 0.12f, Rgb(1, 1, 1, 0.35f * t.a));
    (void)rad;
}
}  // namespace

// The ribbon's front band without the tail ends, at the full height of `r`. It is defined outside
// the unnamed namespaces so that other files can link to it. With r at x = 0 and 400 x 100 in
// size, the band starts at 31.5 and is 337 wide. `r` must be wider than 0.63 of its height, or no
// width is left for the band.
Rect RibbonBand(const Rect& r) {
    const float tail = RibbonTail(r.h);
    return {r.x + tail * 0.7f, r.y, r.w - tail * 1.4f, r.h};
}

// [SECTION] Icons

namespace {
// Stacks a dark disc, the gold face, an inner ring, a star and a glint. Sizes are fractions of the
// coin's radius, so the proportions hold at any icon size.
void Coin(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.92f);
    float R = s.w * 0.5f;
    // This disc sits 8% of the radius lower than the face drawn next, and what sticks out below
    // reads as the coin's thick edge.
    p.Circle(s.cx(), s.cy() - R * 0.08f, R, Mul(Rgb(0.78f, 0.45f, 0.05f), t));
    // A rounded rectangle of side 2R with radius R is a disc. This form is used because it takes
    // two colours for a gradient, where the Circle calls here take one.
    p.RoundRect({s.cx() - R, s.cy() - R, 2 * R, 2 * R}, R, Mul(Rgb(1.0f, 0.86f, 0.3f), t),
                Mul(Rgb(0.96f, 0.62f, 0.1f), t));
    p.Ring(s.cx(), s.cy(), R * 0.76f, R * 0.1f, Mul(Rgb(0.85f, 0.55f, 0.08f, 0.9f), t));
    p.Symbol(0x2605, s.cx(), s.cy(), R * 1.0f, Mul(Rgb(0.88f, 0.56f, 0.06f), t), true);
    p.Circle(s.cx() - R * 0.4f, s.cy() + R * 0.45f, R * 0.14f, Rgb(1, 1, 1, 0.6f * t.a));
}

// The glyph carries its own dark outline, and the pale dot on its upper left is drawn last so it
// lies on top as a shine.
void Heart(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square();
    p.Symbol(0x2665, s.cx(), s.cy(), s.h * 1.05f, Mul(Rgb(0.98f, 0.22f, 0.32f), t), true, 0.05f,
             Mul(Rgb(0.55f, 0.05f, 0.12f, 0.9f), t));
    p.Circle(s.cx() - s.w * 0.2f, s.cy() + s.h * 0.14f, s.w * 0.08f, Rgb(1, 1, 1, 0.55f * t.a));
}

// Both states draw the same symbol at the same size and centre, so swapping the earned star for
// the empty one does not shift it.
void Star(UiPainter& p, const Rect& r, Color t, bool empty) {
    Rect s = r.Square();
    // The empty star is one faint dark glyph with a thin pale outline. It returns here because the
    // golden star and its highlight below belong to the earned state.
    if (empty) {
        p.Symbol(0x2605, s.cx(), s.cy(), s.h * 1.0f, Mul(Rgb(0.25f, 0.25f, 0.3f, 0.55f), t), true,
                 0.03f, Mul(Rgb(1, 1, 1, 0.25f), t));
        return;
    }
    p.Symbol(0x2605, s.cx(), s.cy(), s.h * 1.0f, Mul(Rgb(1.0f, 0.82f, 0.15f), t), true, 0.05f,
             Mul(Rgb(0.8f, 0.42f, 0.02f), t));
    // A smaller, paler star at 55% size, moved up by 5% of the side, lightens the middle of the
    // golden one.
    p.Symbol(0x2605, s.cx(), s.cy() + s.h * 0.05f, s.h * 0.55f,
             Mul(Rgb(1.0f, 0.95f, 0.6f, 0.7f), t), true);
}

// The shackle is a whole ring, drawn first so the body hides its foot: the ring reaches down to
// about 0.38 of the square's height and the body's top is at 0.52. Drawn in the other order, the
// ring would show across the body.
void Lock(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.9f);
    p.Ring(s.cx(), s.cy() + s.h * 0.12f, s.w * 0.24f, s.w * 0.09f, Mul(Rgb(0.7f, 0.72f, 0.76f), t));
    Rect body{s.x + s.w * 0.15f, s.y + s.h * 0.02f, s.w * 0.7f, s.h * 0.5f};
    p.RoundRect(body, s.w * 0.1f, Mul(Rgb(1.0f, 0.8f, 0.25f), t), Mul(Rgb(0.9f, 0.58f, 0.1f), t));
    // The keyhole is a round hole and a slot that overlap. On a square of side 100 the hole spans
    // y 24 to 38 and the slot 12 to 27, so no gap shows between them.
    p.Circle(s.cx(), body.cy() + body.h * 0.08f, s.w * 0.07f, Mul(Rgb(0.45f, 0.3f, 0.05f), t));
    p.RoundRect({s.cx() - s.w * 0.03f, body.y + body.h * 0.2f, s.w * 0.06f, body.h * 0.3f},
                s.w * 0.03f, Mul(Rgb(0.45f, 0.3f, 0.05f), t));
}

// The two bars span 0.1 to 0.38 and 0.62 to 0.9 of the square's width, mirror images about its
// centre.
void Pause(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.6f);
    Color c = Mul(Rgb(1, 1, 1), t);
    p.RoundRect({s.x + s.w * 0.1f, s.y, s.w * 0.28f, s.h}, s.w * 0.08f, c);
    p.RoundRect({s.x + s.w * 0.62f, s.y, s.w * 0.28f, s.h}, s.w * 0.08f, c);
}

// The roof's base is at 0.55 of the height and the walls rise to 0.58, an overlap that hides any
// seam. The door is painted over the walls in blue, not cut out, so it does not show what lies
// behind the icon.
void Home(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.72f);
    Color c = Mul(Rgb(1, 1, 1), t);
    p.Polygon({{s.x, s.cy() + s.h * 0.05f}, {s.cx(), s.y + s.h}, {s.x + s.w, s.cy() + s.h * 0.05f}},
              c);
    p.RoundRect({s.x + s.w * 0.16f, s.y, s.w * 0.68f, s.h * 0.58f}, s.w * 0.06f, c);
    p.RoundRect({s.cx() - s.w * 0.1f, s.y, s.w * 0.2f, s.h * 0.32f}, s.w * 0.04f,
                Mul(Rgb(0.2f, 0.35f, 0.6f, 0.9f), t));
}

void Plus(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.62f);
    Color c = Mul(Rgb(1, 1, 1), t);
    p.RoundRect({s.cx() - s.w * 0.14f, s.y, s.w * 0.28f, s.h}, s.w * 0.1f, c);
    p.RoundRect({s.x, s.cy() - s.h * 0.14f, s.w, s.h * 0.28f}, s.w * 0.1f, c);
}

// A light bulb placed above the square's centre to leave room for its socket. Most measures are
// multiples of the bulb's radius R, so changing R resizes the rays, the shine and the socket
// together.
void Hint(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.9f);
    float R = s.w * 0.3f;
    float cx = s.cx(), cy = s.cy() + s.h * 0.1f;
    // Seven rays at 0, 30, 60 and so on up to 180 degrees cover just the upper half, leaving the
    // underside free for the socket. Each runs from 1.3 R to 1.6 R, which keeps a gap of 0.3 R
    // between ray and glass.
    for (int i = 0; i < 7; ++i) {
        float a = kPi * (0.0f + float(i) / 6.0f);
        Vec2 d{std::cos(a), std::sin(a)};
        p.Line({cx + d.x * R * 1.3f, cy + d.y * R * 1.3f},
               {cx + d.x * R * 1.6f, cy + d.y * R * 1.6f}, s.w * 0.05f,
               Mul(Rgb(1, 0.95f, 0.6f), t));
    }
    p.Circle(cx, cy, R, Mul(Rgb(1.0f, 0.88f, 0.3f), t));
    p.Circle(cx - R * 0.3f, cy + R * 0.3f, R * 0.25f, Rgb(1, 1, 1, 0.6f * t.a));
    // The socket reaches from 1.55 R to 0.85 R below the bulb's centre, so its top overlaps the
    // glass by 0.15 R.
    p.RoundRect({cx - R * 0.5f, cy - R * 1.55f, R, R * 0.7f}, R * 0.15f,
                Mul(Rgb(0.7f, 0.72f, 0.78f), t));
}

// The wings come first and the car over them. Each wing's root is 0.1 of the width from the centre
// and the body's half width is 0.2, so the roots are tucked under the car. The two triangles
// mirror each other; change them as a pair.
void Fly(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.9f);
    Color wing = Mul(Rgb(1, 1, 1), t);
    p.Polygon({{s.cx() - s.w * 0.1f, s.cy()},
               {s.x, s.cy() + s.h * 0.28f},
               {s.x + s.w * 0.05f, s.cy() - s.h * 0.02f}},
              wing);
    p.Polygon({{s.cx() + s.w * 0.1f, s.cy()},
               {s.x + s.w, s.cy() + s.h * 0.28f},
               {s.x + s.w * 0.95f, s.cy() - s.h * 0.02f}},
              wing);
    Rect body{s.cx() - s.w * 0.2f, s.y + s.h * 0.12f, s.w * 0.4f, s.h * 0.7f};
    p.RoundRect(body, s.w * 0.12f, Mul(Rgb(1.0f, 0.45f, 0.3f), t), Mul(Rgb(0.85f, 0.25f, 0.2f), t));
    p.RoundRect({body.x + body.w * 0.15f, body.y + body.h * 0.5f, body.w * 0.7f, body.h * 0.25f},
                s.w * 0.05f, Mul(Rgb(0.3f, 0.45f, 0.6f), t));
}

// Two triangles and an end bar, left to right. The second triangle starts at 0.4 of the width,
// behind the first one's tip at 0.5, and ends at 0.8, just short of the bar at 0.82.
void Skip(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.6f);
    Color c = Mul(Rgb(1, 1, 1), t);
    p.Polygon({{s.x, s.y}, {s.cx(), s.cy()}, {s.x, s.y + s.h}}, c);
    p.Polygon(
        {{s.cx() - s.w * 0.1f, s.y}, {s.x + s.w * 0.8f, s.cy()}, {s.cx() - s.w * 0.1f, s.y + s.h}},
        c);
    p.RoundRect({s.x + s.w * 0.82f, s.y, s.w * 0.16f, s.h}, s.w * 0.05f, c);
}

// The badge is 64% of the square's height and centred in it, with the play triangle on the left
// and the lettering on the right.
void Ad(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.9f);
    Rect badge{s.x, s.y + s.h * 0.18f, s.w, s.h * 0.64f};
    p.RoundRect(badge, s.h * 0.14f, Mul(Rgb(1.0f, 0.85f, 0.2f), t), Mul(Rgb(0.98f, 0.6f, 0.1f), t));
    p.Polygon({{badge.x + badge.w * 0.2f, badge.y + badge.h * 0.22f},
               {badge.x + badge.w * 0.44f, badge.cy()},
               {badge.x + badge.w * 0.2f, badge.y + badge.h * 0.78f}},
              Mul(Rgb(1, 1, 1), t));
    // The text size follows the badge: on a square of side 100 the badge is 64 high and the
    // letters 32. Wrapping is off so that the two letters stay on one line in the narrow space
    // beside the triangle.
    TextOptions o;
    o.size = badge.h * 0.5f;
    o.bold = true;
    o.color = Mul(Rgb(1, 1, 1), t);
    o.wrap = false;
    p.Text("AD", {badge.x + badge.w * 0.42f, badge.y, badge.w * 0.55f, badge.h}, o);
}

// The box ends at 0.6 of the height and the lid starts at 0.55, so they overlap. The vertical
// ribbon crosses both and must follow them. The two bow loops sit at 0.85 with a radius of 0.12,
// so their feet touch the lid's top at 0.75.
void Gift(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.86f);
    Rect box{s.x + s.w * 0.06f, s.y, s.w * 0.88f, s.h * 0.6f};
    Rect lid{s.x, s.y + s.h * 0.55f, s.w, s.h * 0.2f};
    p.RoundRect(box, s.w * 0.06f, Mul(Rgb(0.95f, 0.3f, 0.45f), t), Mul(Rgb(0.8f, 0.18f, 0.35f), t));
    p.RoundRect(lid, s.w * 0.05f, Mul(Rgb(1.0f, 0.42f, 0.55f), t));
    Color rib = Mul(Rgb(1.0f, 0.85f, 0.3f), t);
    p.RoundRect({s.cx() - s.w * 0.08f, s.y, s.w * 0.16f, s.h * 0.75f}, 2, rib);
    p.Ring(s.cx() - s.w * 0.14f, s.y + s.h * 0.85f, s.w * 0.12f, s.w * 0.06f, rib);
    p.Ring(s.cx() + s.w * 0.14f, s.y + s.h * 0.85f, s.w * 0.12f, s.w * 0.06f, rib);
}

// The handles are whole rings drawn before the cup, which hides their inner sides: at the rings'
// height the cup's left edge is at about 0.28 of the width, while the left ring reaches to 0.37.
// The stem overlaps the cup above and the base below, so the parts join without gaps.
void Trophy(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.86f);
    Color gold = Mul(Rgb(1.0f, 0.8f, 0.2f), t), dark = Mul(Rgb(0.85f, 0.55f, 0.08f), t);
    p.Ring(s.x + s.w * 0.22f, s.y + s.h * 0.7f, s.w * 0.15f, s.w * 0.05f, dark);
    p.Ring(s.x + s.w * 0.78f, s.y + s.h * 0.7f, s.w * 0.15f, s.w * 0.05f, dark);
    p.Polygon({{s.x + s.w * 0.2f, s.y + s.h * 0.95f},
               {s.x + s.w * 0.8f, s.y + s.h * 0.95f},
               {s.x + s.w * 0.62f, s.y + s.h * 0.42f},
               {s.x + s.w * 0.38f, s.y + s.h * 0.42f}},
              gold);
    p.RoundRect({s.cx() - s.w * 0.06f, s.y + s.h * 0.18f, s.w * 0.12f, s.h * 0.28f}, 2, dark);
    p.RoundRect({s.x + s.w * 0.25f, s.y, s.w * 0.5f, s.h * 0.2f}, s.w * 0.05f, gold, dark);
    p.Symbol(0x2605, s.cx(), s.y + s.h * 0.72f, s.h * 0.3f, Mul(Rgb(1, 0.95f, 0.7f), t), true);
}

// The hands stand at three o'clock: the long one runs 0.6 R up and the short one 0.45 R to the
// right. Both start at the centre and come after the face so that they lie on it.
void ClockIcon(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.9f);
    float R = s.w * 0.5f;
    p.Circle(s.cx(), s.cy(), R, Mul(Rgb(1, 1, 1), t));
    p.Ring(s.cx(), s.cy(), R, R * 0.14f, Mul(Rgb(0.3f, 0.55f, 0.95f), t));
    Color h = Mul(Rgb(0.2f, 0.22f, 0.3f), t);
    p.Line({s.cx(), s.cy()}, {s.cx(), s.cy() + R * 0.6f}, R * 0.12f, h);
    p.Line({s.cx(), s.cy()}, {s.cx() + R * 0.45f, s.cy()}, R * 0.12f, h);
}

// A steering wheel of rim, hub and spokes in one colour. NoMoves draws it again with a grey tint,
// so a change here shows in both icons.
void Moves(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.9f);
    float R = s.w * 0.5f;
    Color c = Mul(Rgb(1, 1, 1), t);
    p.Ring(s.cx(), s.cy(), R * 0.92f, R * 0.2f, c);
    p.Circle(s.cx(), s.cy(), R * 0.22f, c);
    // The spokes point to 90, 210 and 330 degrees, which is straight up and down to either side,
    // 120 degrees apart. They end at 0.8 R, at the rim.
    for (float a : {kPi * 0.5f, kPi * 7 / 6, kPi * 11 / 6})
        p.Line({s.cx(), s.cy()}, {s.cx() + std::cos(a) * R * 0.8f, s.cy() + std::sin(a) * R * 0.8f},
               R * 0.16f, c);
}

// Unlike the sprite painters, this helper expects a rectangle that is already square and a colour
// that is already tinted. The box ends at 0.25 of the width and the horn starts at 0.18, so the
// two overlap.
void Speaker(UiPainter& p, const Rect& s, Color c) {
    p.RoundRect({s.x + s.w * 0.05f, s.cy() - s.h * 0.14f, s.w * 0.2f, s.h * 0.28f}, s.w * 0.03f, c);
    p.Polygon({{s.x + s.w * 0.18f, s.cy() - s.h * 0.14f},
               {s.x + s.w * 0.45f, s.cy() - s.h * 0.36f},
               {s.x + s.w * 0.45f, s.cy() + s.h * 0.36f},
               {s.x + s.w * 0.18f, s.cy() + s.h * 0.14f}},
              c);
}

void Sound(UiPainter& p, const Rect& r, Color t, bool on) {
    Rect s = r.Square(0.8f);
    Color c = Mul(Rgb(1, 1, 1), t);
    Speaker(p, s, c);
    if (on) {
        // The sound waves are whole rings centred at 0.42 of the width. Clipping away what lies
        // left of 0.55 leaves their right-hand arcs and keeps them off the speaker. The matching
        // Unclip ends the clip before anything else is drawn.
        p.Clip({s.x + s.w * 0.55f, s.y, s.w, s.h});
        p.Ring(s.x + s.w * 0.42f, s.cy(), s.w * 0.22f, s.w * 0.07f, c);
        p.Ring(s.x + s.w * 0.42f, s.cy(), s.w * 0.4f, s.w * 0.07f, c);
        p.Unclip();
    } else {
        // Muted: a red cross takes the place of the waves. Its strokes span 0.32 of the side both
        // across and up, so they meet at right angles.
        Color x = Mul(Rgb(1.0f, 0.35f, 0.3f), t);
        p.Line({s.x + s.w * 0.6f, s.cy() - s.h * 0.16f}, {s.x + s.w * 0.92f, s.cy() + s.h * 0.16f},
               s.w * 0.09f, x);
        p.Line({s.x + s.w * 0.6f, s.cy() + s.h * 0.16f}, {s.x + s.w * 0.92f, s.cy() - s.h * 0.16f},
               s.w * 0.09f, x);
    }
}

// Strikes out an icon from lower left to upper right; Music and Vibration use it for their off
// states. The dark line is 0.12 wide and the red one over it 0.07, which leaves a dark border of
// 0.025 on each side to set it off from white symbols. It must be drawn after the icon.
void Slash(UiPainter& p, const Rect& s, Color t) {
    p.Line({s.x + s.w * 0.12f, s.y + s.h * 0.12f}, {s.x + s.w * 0.88f, s.y + s.h * 0.88f},
           s.w * 0.12f, Mul(Rgb(0.2f, 0.2f, 0.25f, 0.9f), t));
    p.Line({s.x + s.w * 0.12f, s.y + s.h * 0.12f}, {s.x + s.w * 0.88f, s.y + s.h * 0.88f},
           s.w * 0.07f, Mul(Rgb(1.0f, 0.35f, 0.3f), t));
}

void Music(UiPainter& p, const Rect& r, Color t, bool on) {
    Rect s = r.Square(0.86f);
    // `s` is already square, so the two scales multiply: the note is drawn at 0.86 * 0.85, about
    // 0.73 of the icon's shorter side.
    SymbolIcon(p, s, 0x266B, Mul(Rgb(1, 1, 1), t), 0.85f);
    if (!on) Slash(p, s, t);
}

void Vibration(UiPainter& p, const Rect& r, Color t, bool on) {
    Rect s = r.Square(0.86f);
    Color c = Mul(Rgb(1, 1, 1), t);
    Rect phone{s.cx() - s.w * 0.17f, s.y + s.h * 0.1f, s.w * 0.34f, s.h * 0.8f};
    p.RoundRect(phone, s.w * 0.07f, c);
    p.RoundRect(phone.Inset(s.w * 0.05f), s.w * 0.04f, Mul(Rgb(0.3f, 0.5f, 0.8f), t));
    // Two upright strokes on each side of the phone, 0.27 and 0.37 of the width from the centre.
    // The phone's half width is 0.17, so the nearer stroke stands clear of it.
    for (float sx : {-1.0f, 1.0f})
        for (int i = 0; i < 2; ++i) {
            float x = s.cx() + sx * (s.w * 0.27f + s.w * 0.1f * float(i));
            p.Line({x, s.cy() - s.h * 0.15f}, {x, s.cy() + s.h * 0.15f}, s.w * 0.05f, c);
        }
    if (!on) Slash(p, s, t);
}

// A shield outlined by six corners, clockwise from the top point. The left and right corners are
// mirrored (0.92 with 0.08, 0.85 with 0.15), so moving one means moving its partner. The check
// mark goes over it.
void Privacy(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.86f);
    Color c = Mul(Rgb(1, 1, 1), t);
    p.Polygon({{s.cx(), s.y + s.h},
               {s.x + s.w * 0.92f, s.y + s.h * 0.82f},
               {s.x + s.w * 0.85f, s.y + s.h * 0.35f},
               {s.cx(), s.y},
               {s.x + s.w * 0.15f, s.y + s.h * 0.35f},
               {s.x + s.w * 0.08f, s.y + s.h * 0.82f}},
              c);
    p.Symbol(0x2714, s.cx(), s.cy() + s.h * 0.05f, s.h * 0.5f, Mul(Rgb(0.2f, 0.6f, 0.3f), t), true);
}

// The small car of the map seen from above, heading up the picture or, with `right`, to the
// right (the road-progress strip runs across the screen).
void CarTop(UiPainter& p, const Rect& r, Color t, bool right = false) {
    Rect s = r.Square(0.9f);
    // The parts are laid out heading up; heading right turns each a quarter turn clockwise about
    // the square's centre: (u, v) of the square goes to (v, 1 - u).
    auto turn = [&](Rect q) {
        // Heading up needs no change. The turn moves rectangles alone: corner radii and the order
        // of the gradient's colours are the same for both headings.
        if (!right) return q;
        float u = (q.x - s.x) / s.w, v = (q.y - s.y) / s.h, w = q.w / s.w, h = q.h / s.h;
        // The turned rectangle's lower left corner comes from the old lower right one, hence 1 - u
        // - w, and width and height swap. The body, for example, has u = 0.25, v = 0, w = 0.5, h =
        // 1, and becomes x = 0, y = 0.25, width 1 and height 0.5.
        return Rect{s.x + v * s.w, s.y + (1 - u - w) * s.h, h * s.w, w * s.h};
    };
    Rect body{s.cx() - s.w * 0.25f, s.y, s.w * 0.5f, s.h};
    Color dark = Mul(Rgb(0.15f, 0.15f, 0.18f), t);
    // The wheels go under the body. Each spans 0.20 to 0.32 of the width from the centre line and
    // the body reaches 0.25, so 0.07 of every wheel sticks out at the side.
    for (float sx : {-1.0f, 1.0f})
        for (float fy : {0.2f, 0.7f})
            p.RoundRect(turn({s.cx() + sx * s.w * 0.26f - s.w * 0.06f, s.y + s.h * fy, s.w * 0.12f,
                              s.h * 0.16f}),
                        s.w * 0.03f, dark);
    p.RoundRect(turn(body), s.w * 0.14f, Mul(Rgb(1.0f, 0.4f, 0.3f), t),
                Mul(Rgb(0.85f, 0.22f, 0.2f), t));
    // The larger window, nearer the nose, is the windscreen; the smaller one below is the rear
    // window. Both are fractions of the body as it is before turning, so they have to pass through
    // `turn` as well.
    p.RoundRect(
        turn({body.x + body.w * 0.12f, body.y + body.h * 0.55f, body.w * 0.76f, body.h * 0.2f}),
        s.w * 0.04f, Mul(Rgb(0.35f, 0.5f, 0.65f), t));
    p.RoundRect(
        turn({body.x + body.w * 0.12f, body.y + body.h * 0.15f, body.w * 0.76f, body.h * 0.14f}),
        s.w * 0.04f, Mul(Rgb(0.35f, 0.5f, 0.65f), t));
}

// The plate takes the middle 70% of the rectangle's height at full width. For a logo 200 high it
// is 140 high, with corners of 42 and letters of 86.8. The lettering does not wrap, so the
// rectangle must be wide enough for the word at that size.
void Logo(UiPainter& p, const Rect& r, Color t) {
    Rect s{r.x, r.y + r.h * 0.15f, r.w, r.h * 0.7f};
    p.Shadow({s.x, s.y - 10, s.w, s.h}, s.h * 0.3f, 24, Rgb(0, 0, 0, 0.35f * t.a));
    p.RoundRect(s, s.h * 0.3f, Mul(Rgb(1.0f, 0.82f, 0.2f), t), Mul(Rgb(0.98f, 0.55f, 0.1f), t));
    p.RoundRectOutline(s, s.h * 0.3f, 8, Mul(Rgb(1, 1, 1, 0.9f), t));
    TextOptions o;
    o.size = s.h * 0.62f;
    o.bold = true;
    o.wrap = false;
    o.color = Mul(Rgb(1, 1, 1), t);
    o.outline = 0.09f;
    o.outlineColor = Mul(Rgb(0.75f, 0.25f, 0.05f), t);
    o.shadow = true;
    p.Text("OFFRAMP", s, o);
}

}  // namespace

// Draws the icon straight into `r`, with no tint and no entry in the catalogue. It stands between
// two unnamed namespaces, so other files can call it while it still uses the helpers here. CarTop
// needs a tint, and white leaves its colours as they are.
void DrawAppIcon(UiPainter& p, const Rect& r) {
    const Color white = Rgb(1, 1, 1);
    // The page's night blue (web/index.html), edge to edge: launchers cut their own shape.
    // Flat, not a gradient: the icons are in the web page's first download, and flat colour
    // packs to a fraction.
    p.RoundRect(r, 0, Rgb(0.106f, 0.141f, 0.2f));
    Rect s = r.Square(0.8f);
    // A road running up and off the top of the safe circle, its lane marks, and the car on it
    // heading for the exit arrow.
    Rect road{s.cx() - s.w * 0.2f, s.y, s.w * 0.4f, s.h};
    p.RoundRect(road, s.w * 0.06f, Rgb(0.36f, 0.38f, 0.42f), Rgb(0.28f, 0.3f, 0.34f));
    for (float fy : {0.04f, 0.3f})
        p.RoundRect({s.cx() - s.w * 0.015f, s.y + s.h * fy, s.w * 0.03f, s.h * 0.12f}, s.w * 0.015f,
                    Rgb(0.95f, 0.95f, 0.9f, 0.8f));
    // CarTop fits a square to the shorter side, here the width of 0.44, and takes 0.9 of that, so
    // the car is about 0.4 of the safe square long.
    CarTop(p, {s.cx() - s.w * 0.22f, s.y + s.h * 0.08f, s.w * 0.44f, s.h * 0.5f}, white);
    Color arrow = Rgb(1.0f, 0.82f, 0.2f);
    // `aw` is half the arrowhead's width, so the head is as wide as the road. It rises from 0.78
    // to 0.99 of the square's height. The stem ends at 0.79, just inside the head, so no line
    // shows between them.
    float ax = s.cx(), ay = s.y + s.h * 0.78f, aw = s.w * 0.2f;
    p.Polygon({{ax - aw, ay}, {ax + aw, ay}, {ax, ay + aw * 1.05f}}, arrow);
    p.RoundRect({ax - aw * 0.35f, ay - aw * 0.55f, aw * 0.7f, aw * 0.6f}, aw * 0.08f, arrow);
}

namespace {

// A traffic light showing red. It serves as the failure screen's art and, at a smaller size, as
// the light beside the road in TipLight.
void TrafficArt(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.95f);
    Rect house{s.cx() - s.w * 0.22f, s.y, s.w * 0.44f, s.h};
    p.Shadow(house, s.w * 0.12f, 16, Rgb(0, 0, 0, 0.3f * t.a));
    p.RoundRect(house, s.w * 0.12f, Mul(Rgb(0.22f, 0.24f, 0.28f), t),
                Mul(Rgb(0.12f, 0.13f, 0.16f), t));
    float R = s.w * 0.13f;
    // The red lamp gets a translucent halo 1.45 times its radius, drawn first so the lamp covers
    // its middle. At about 0.19 of the width it stays inside the housing's half width of 0.22. The
    // amber and green lamps are dark shades without a halo and so read as switched off.
    p.Circle(house.cx(), s.y + s.h * 0.8f, R * 1.45f, Mul(Rgb(1.0f, 0.2f, 0.15f, 0.35f), t));
    p.Circle(house.cx(), s.y + s.h * 0.8f, R, Mul(Rgb(1.0f, 0.25f, 0.2f), t));
    p.Circle(house.cx(), s.y + s.h * 0.5f, R, Mul(Rgb(0.35f, 0.28f, 0.08f), t));
    p.Circle(house.cx(), s.y + s.h * 0.2f, R, Mul(Rgb(0.08f, 0.3f, 0.12f), t));
}

void NoMoves(UiPainter& p, const Rect& r, Color t) {
    // The grey goes in as the wheel's tint. Moves paints in white, so multiplying gives this grey,
    // and `t` still fades it.
    Moves(p, r, Mul(Rgb(0.55f, 0.6f, 0.7f), t));
    Rect s = r.Square(0.5f);
    // `s` is the middle half of the icon. Its corner plus 1.1 widths puts the red badge at about
    // 0.8 across and 0.25 up in the icon's square, over the wheel's lower right. The radius is
    // about 0.19, so the badge stays within the square.
    p.Circle(s.x + s.w * 1.1f, s.y + s.h * 0.0f, s.w * 0.38f, Mul(Rgb(0.9f, 0.2f, 0.2f), t));
    p.Symbol(0x2716, s.x + s.w * 1.1f, s.y, s.w * 0.4f, Mul(Rgb(1, 1, 1), t), true);
}

// Two triangles, the smaller yellow one over the dark red, leave a red border. The exclamation
// mark's box ends at 0.68 of the height, which keeps the mark in the wide lower part of the
// triangle.
void Warning(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.95f);
    p.Polygon(
        {{s.cx(), s.y + s.h * 0.95f}, {s.x + s.w, s.y + s.h * 0.05f}, {s.x, s.y + s.h * 0.05f}},
        Mul(Rgb(0.6f, 0.15f, 0.1f), t));
    p.Polygon({{s.cx(), s.y + s.h * 0.85f},
               {s.x + s.w * 0.9f, s.y + s.h * 0.1f},
               {s.x + s.w * 0.1f, s.y + s.h * 0.1f}},
              Mul(Rgb(1.0f, 0.8f, 0.15f), t));
    TextOptions o;
    o.size = s.h * 0.5f;
    o.bold = true;
    o.color = Mul(Rgb(0.2f, 0.1f, 0.05f), t);
    p.Text("!", {s.x, s.y + s.h * 0.08f, s.w, s.h * 0.6f}, o);
}
}  // namespace

// [SECTION] Tips

namespace {
// The tips' common ground: a rounded square of grass with a road up its middle. Returns the
// square; `lanes` draws a dashed centre line.
Rect TipGround(UiPainter& p, const Rect& r, Color t, bool lanes = false) {
    // Call this before drawing anything else in a tip, since it fills the whole square. Tips place
    // their parts as fractions of the square returned; the road covers 0.3 to 0.7 of its width, so
    // whatever belongs beside the road starts beyond 0.7.
    Rect s = r.Square(0.96f);
    p.RoundRect(s, s.w * 0.16f, Mul(Rgb(0.55f, 0.8f, 0.45f), t), Mul(Rgb(0.42f, 0.7f, 0.36f), t));
    Rect road{s.cx() - s.w * 0.2f, s.y, s.w * 0.4f, s.h};
    p.RoundRect(road, 0, Mul(Rgb(0.36f, 0.38f, 0.42f), t));
    if (lanes)
        for (float fy : {0.06f, 0.38f, 0.7f})
            p.RoundRect({s.cx() - s.w * 0.012f, s.y + s.h * fy, s.w * 0.024f, s.h * 0.16f}, 0,
                        Mul(Rgb(0.95f, 0.95f, 0.9f), t));
    return s;
}

// A car seen from above in `body`, nose up (or down), in `paint`.
void TipCar(UiPainter& p, const Rect& body, Color paint, Color t, bool down = false) {
    const float w = body.w;
    p.RoundRect(body, w * 0.28f, Mul(paint, t));
    // The windscreen lies towards the nose, which is what shows the car's direction. On a body 100
    // high it spans 58 to 80 with the nose up and 18 to 40 with it down. `paint` is tinted in
    // here, so callers pass the plain colour; a tinted one would be darkened twice.
    const float glassY = down ? body.y + body.h * 0.18f : body.y + body.h * 0.58f;
    p.RoundRect({body.x + w * 0.14f, glassY, w * 0.72f, body.h * 0.22f}, w * 0.1f,
                Mul(Rgb(0.3f, 0.45f, 0.6f), t));
}

// A person seen from above and a little in front: a head over round shoulders.
void TipPerson(UiPainter& p, float cx, float cy, float size, Color shirt, Color t) {
    // (cx, cy) is the middle of the figure, not a corner. The shoulders reach 0.15 of `size` above
    // it and the head starts at 0.08, so the head, drawn last, overlaps them.
    p.RoundRect({cx - size * 0.32f, cy - size * 0.45f, size * 0.64f, size * 0.6f}, size * 0.28f,
                Mul(shirt, t));
    p.Circle(cx, cy + size * 0.32f, size * 0.24f, Mul(Rgb(0.96f, 0.78f, 0.62f), t));
}

void TipCrossing(UiPainter& p, const Rect& r, Color t) {
    Rect s = TipGround(p, r, t);
    // Four stripes, each 0.06 wide and 0.095 apart from start to start, run from 0.18 left of the
    // centre to 0.165 right of it, inside the road's half width of 0.2. The person is drawn after
    // them, and the car stops at 0.4 of the height, short of the stripes at 0.55.
    for (int i = 0; i < 4; ++i)
        p.RoundRect({s.cx() - s.w * 0.18f + s.w * 0.095f * float(i), s.y + s.h * 0.55f, s.w * 0.06f,
                     s.h * 0.2f},
                    0, Mul(Rgb(0.96f, 0.96f, 0.92f), t));
    TipPerson(p, s.cx() + s.w * 0.05f, s.y + s.h * 0.66f, s.w * 0.2f, Rgb(0.9f, 0.3f, 0.3f), t);
    TipCar(p, {s.cx() - s.w * 0.1f, s.y + s.h * 0.08f, s.w * 0.2f, s.h * 0.32f},
           Rgb(0.25f, 0.55f, 0.95f), t);
}

void TipLight(UiPainter& p, const Rect& r, Color t) {
    Rect s = TipGround(p, r, t);
    // The stop line crosses the full width of the road at 0.52 of the height. The car's nose is at
    // 0.44, so it is seen waiting behind the line, with the light on the grass to the right.
    p.RoundRect({s.cx() - s.w * 0.2f, s.y + s.h * 0.52f, s.w * 0.4f, s.h * 0.04f}, 0,
                Mul(Rgb(0.96f, 0.96f, 0.92f), t));
    TrafficArt(p, {s.x + s.w * 0.66f, s.y + s.h * 0.42f, s.w * 0.32f, s.h * 0.52f}, t);
    TipCar(p, {s.cx() - s.w * 0.1f, s.y + s.h * 0.12f, s.w * 0.2f, s.h * 0.32f},
           Rgb(0.3f, 0.75f, 0.4f), t);
}

void TipDoubleRoad(UiPainter& p, const Rect& r, Color t) {
    Rect s = TipGround(p, r, t, true);
    // The left lane's car drives up and the right lane's comes down. Both cars and arrows are
    // centred 0.11 of the width from the middle line. Each arrow lies ahead of its own car, so the
    // arrows and the `down` flag have to agree.
    TipCar(p, {s.cx() - s.w * 0.175f, s.y + s.h * 0.14f, s.w * 0.13f, s.h * 0.26f},
           Rgb(0.95f, 0.6f, 0.2f), t);
    TipCar(p, {s.cx() + s.w * 0.045f, s.y + s.h * 0.6f, s.w * 0.13f, s.h * 0.26f},
           Rgb(0.65f, 0.4f, 0.9f), t, true);
    const Color arrow = Mul(Rgb(1, 1, 1), t);
    const float a = s.w * 0.06f;
    p.Polygon({{s.cx() - s.w * 0.11f - a, s.y + s.h * 0.5f},
               {s.cx() - s.w * 0.11f + a, s.y + s.h * 0.5f},
               {s.cx() - s.w * 0.11f, s.y + s.h * 0.5f + a * 1.4f}},
              arrow);
    p.Polygon({{s.cx() + s.w * 0.11f - a, s.y + s.h * 0.5f},
               {s.cx() + s.w * 0.11f, s.y + s.h * 0.5f - a * 1.4f},
               {s.cx() + s.w * 0.11f + a, s.y + s.h * 0.5f}},
              arrow);
}

// A red cross on white, centred at (cx, cy).
void TipCross(UiPainter& p, float cx, float cy, float size, Color t) {
    // Draws just the two red bars. The white behind them comes from the caller: the van in
    // TipEmergency, a white disc in TipPatient.
    p.RoundRect({cx - size * 0.12f, cy - size * 0.4f, size * 0.24f, size * 0.8f}, 0,
                Mul(Rgb(0.9f, 0.15f, 0.15f), t));
    p.RoundRect({cx - size * 0.4f, cy - size * 0.12f, size * 0.8f, size * 0.24f}, 0,
                Mul(Rgb(0.9f, 0.15f, 0.15f), t));
}

void TipEmergency(UiPainter& p, const Rect& r, Color t) {
    Rect s = TipGround(p, r, t);
    Rect van{s.cx() - s.w * 0.13f, s.y + s.h * 0.2f, s.w * 0.26f, s.h * 0.5f};
    // The blue and red glows are drawn before the van, which covers their middles and leaves the
    // light showing around its front corners.
    p.Circle(van.x + van.w * 0.2f, van.y + van.h * 0.92f, s.w * 0.12f,
             Mul(Rgb(0.3f, 0.5f, 1.0f, 0.45f), t));
    p.Circle(van.x + van.w * 0.8f, van.y + van.h * 0.92f, s.w * 0.12f,
             Mul(Rgb(1.0f, 0.25f, 0.2f, 0.45f), t));
    TipCar(p, van, Rgb(0.97f, 0.97f, 0.97f), t);
    // The cross sits at 35% of the van's length, below the windscreen that starts at 58%, so the
    // two do not overlap.
    TipCross(p, van.cx(), van.y + van.h * 0.35f, van.w * 0.7f, t);
}

void TipTaxi(UiPainter& p, const Rect& r, Color t) {
    Rect s = TipGround(p, r, t);
    Rect car{s.cx() - s.w * 0.1f, s.y + s.h * 0.16f, s.w * 0.2f, s.h * 0.34f};
    TipCar(p, car, Rgb(1.0f, 0.82f, 0.15f), t);
    // The dark roof sign lies just behind the windscreen, from 32% to 46% of the car's length. The
    // passenger stands at 0.8 of the width, on the grass beyond the road's edge at 0.7.
    p.RoundRect({car.x + car.w * 0.2f, car.y + car.h * 0.32f, car.w * 0.6f, car.h * 0.14f},
                car.w * 0.05f, Mul(Rgb(0.15f, 0.15f, 0.18f), t));
    TipPerson(p, s.x + s.w * 0.8f, s.y + s.h * 0.68f, s.w * 0.2f, Rgb(0.3f, 0.55f, 0.95f), t);
}

void TipPatient(UiPainter& p, const Rect& r, Color t) {
    Rect s = TipGround(p, r, t);
    // The stretcher lies on the grass right of the road, built as white bed, head, then blue
    // blanket. The blanket ends at 66% of the bed's length and leaves the head uncovered.
    Rect bed{s.x + s.w * 0.66f, s.y + s.h * 0.25f, s.w * 0.22f, s.h * 0.5f};
    p.RoundRect(bed, bed.w * 0.2f, Mul(Rgb(0.95f, 0.95f, 0.95f), t));
    p.Circle(bed.cx(), bed.y + bed.h * 0.82f, bed.w * 0.26f, Mul(Rgb(0.96f, 0.78f, 0.62f), t));
    p.RoundRect({bed.x + bed.w * 0.12f, bed.y + bed.h * 0.08f, bed.w * 0.76f, bed.h * 0.58f},
                bed.w * 0.15f, Mul(Rgb(0.45f, 0.7f, 0.95f), t));
    // A white disc as the ground for the red cross. The cross reaches 0.056 of the width from its
    // centre and the disc 0.1, so white shows all round it.
    p.Circle(s.x + s.w * 0.9f, s.y + s.h * 0.86f, s.w * 0.1f, Mul(Rgb(1, 1, 1), t));
    TipCross(p, s.x + s.w * 0.9f, s.y + s.h * 0.86f, s.w * 0.14f, t);
    TipCar(p, {s.cx() - s.w * 0.11f, s.y + s.h * 0.1f, s.w * 0.22f, s.h * 0.4f},
           Rgb(0.97f, 0.97f, 0.97f), t);
}

void TipFire(UiPainter& p, const Rect& r, Color t) {
    Rect s = TipGround(p, r, t);
    Rect house{s.x + s.w * 0.66f, s.y + s.h * 0.4f, s.w * 0.26f, s.h * 0.26f};
    p.RoundRect(house, 0, Mul(Rgb(0.45f, 0.35f, 0.3f), t));
    p.Polygon({{house.x - s.w * 0.02f, house.y + house.h},
               {house.x + house.w + s.w * 0.02f, house.y + house.h},
               {house.cx(), house.y + house.h + s.h * 0.12f}},
              Mul(Rgb(0.3f, 0.22f, 0.2f), t));
    // Three flames, given as the position across the house and the height as a fraction of the
    // tip. They start at 70% of the walls' height and are drawn after the roof, so they burn in
    // front of it. The tallest, 0.3, reaches 0.88 of the square. Each has a yellow core half as
    // wide and 60% as high.
    for (auto [fx, fh] :
         {std::pair{0.25f, 0.22f}, std::pair{0.55f, 0.3f}, std::pair{0.8f, 0.18f}}) {
        const float x = house.x + house.w * fx, y = house.y + house.h * 0.7f;
        p.Polygon({{x - s.w * 0.06f, y}, {x + s.w * 0.06f, y}, {x, y + s.h * fh}},
                  Mul(Rgb(1.0f, 0.55f, 0.1f), t));
        p.Polygon({{x - s.w * 0.03f, y}, {x + s.w * 0.03f, y}, {x, y + s.h * fh * 0.6f}},
                  Mul(Rgb(1.0f, 0.9f, 0.3f), t));
    }
    TipCar(p, {s.cx() - s.w * 0.11f, s.y + s.h * 0.1f, s.w * 0.22f, s.h * 0.44f},
           Rgb(0.88f, 0.16f, 0.14f), t);
}
}  // namespace

// [SECTION] Countdown and map

namespace {
// White bold text on one line, the countdown's lettering.
void WhiteLabel(UiPainter& p, const Rect& box, float size, const char* text, Color t) {
    TextOptions o;
    o.size = size;
    o.bold = true;
    o.wrap = false;
    o.color = Mul(Rgb(1, 1, 1), t);
    p.Text(text, box, o);
}

// Shared by the countdown's digits; registration fixes `digit` for each sprite. The lettering
// comes last, over the dark disc and its white rim.
void TimerDigit(UiPainter& p, const Rect& r, Color t, const char* digit) {
    Rect s = r.Square(0.95f);
    float R = s.w * 0.5f;
    p.Circle(s.cx(), s.cy(), R, Mul(Rgb(0.12f, 0.13f, 0.16f, 0.92f), t));
    p.Ring(s.cx(), s.cy(), R, R * 0.12f, Mul(Rgb(1, 1, 1, 0.85f), t));
    WhiteLabel(p, s, s.h * 0.62f, digit, t);
}

void TimerStop(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.95f);
    // A white octagon under a slightly smaller red one makes the sign's border, 0.06 of the width
    // from corner to corner. Both use the phase pi / 8: it sets the octagon on a flat edge and
    // keeps the border even.
    p.Polygon(RegularPolygon(s.cx(), s.cy(), s.w * 0.52f, 8, kPi / 8), Mul(Rgb(1, 1, 1), t));
    p.Polygon(RegularPolygon(s.cx(), s.cy(), s.w * 0.46f, 8, kPi / 8),
              Mul(Rgb(0.88f, 0.12f, 0.1f), t));
    WhiteLabel(p, s, s.h * 0.3f, "STOP", t);
}

void TimerGo(UiPainter& p, const Rect& r, Color t) {
    Rect s = r.Square(0.95f);
    // The white disc shows as a rim 0.06 of the width wide around the smaller green one.
    p.Circle(s.cx(), s.cy(), s.w * 0.5f, Mul(Rgb(1, 1, 1), t));
    p.Circle(s.cx(), s.cy(), s.w * 0.44f, Mul(Rgb(0.2f, 0.75f, 0.3f), t));
    WhiteLabel(p, s, s.h * 0.4f, "GO", t);
}

void MapRoad(UiPainter& p, const Rect& r, Color t) {
    float rad = std::min(r.w, r.h) * 0.5f;
    p.RoundRect(r, rad, Mul(Rgb(0.36f, 0.38f, 0.44f), t));
    p.RoundRectOutline(r, rad, std::min(r.w, r.h) * 0.08f, Mul(Rgb(0.95f, 0.95f, 0.9f), t));
    // The dashes follow the longer side, so one painter serves roads across and up the screen. A
    // square counts as horizontal.
    bool horizontal = r.w >= r.h;
    float len = horizontal ? r.w : r.h, th = std::min(r.w, r.h) * 0.08f;
    // `th` is the dash's thickness, 8% of the shorter side. Dashes are 4 th long with gaps of 4
    // th, starting 4 th in, and one that would reach the end is left out. On a road of 400 x 50,
    // th is 4, so dashes start at 16, 48 and so on up to 368: twelve of them, with 16 left free at
    // both ends.
    for (float d = th * 4; d + th * 4 < len; d += th * 8) {
        if (horizontal)
            p.RoundRect({r.x + d, r.cy() - th * 0.5f, th * 4, th}, th * 0.5f,
                        Mul(Rgb(1, 0.9f, 0.4f), t));
        else
            p.RoundRect({r.cx() - th * 0.5f, r.y + d, th, th * 4}, th * 0.5f,
                        Mul(Rgb(1, 0.9f, 0.4f), t));
    }
}

// `kind` is 0 for passed and 1 for open; other values draw the current level. The current marker
// fills the whole square while the others take 86% of it, so it stands out by size as well as
// colour.
void Marker(UiPainter& p, const Rect& r, Color t, int kind) {
    Rect s = r.Square(kind == 2 ? 1.0f : 0.86f);
    float R = s.w * 0.5f;
    p.Shadow({s.x, s.y - R * 0.12f, s.w, s.h}, R, R * 0.2f, Rgb(0, 0, 0, 0.3f * t.a));
    if (kind == 0) {  // passed
        p.Circle(s.cx(), s.cy(), R, Mul(Rgb(1, 1, 1), t));
        // The inset of 0.12 R and the radius of 0.88 R belong together: with R = 50 the square
        // shrinks from 100 to 88 and the radius is 44, exactly half, so the shape is a disc inside
        // a white rim. The other two kinds use the same pair.
        p.RoundRect(s.Inset(R * 0.12f), R * 0.88f, Mul(Rgb(0.45f, 0.85f, 0.3f), t),
                    Mul(Rgb(0.22f, 0.62f, 0.18f), t));
    } else if (kind == 1) {  // open
        p.Circle(s.cx(), s.cy(), R, Mul(Rgb(1, 1, 1), t));
        p.RoundRect(s.Inset(R * 0.12f), R * 0.88f, Mul(Rgb(0.45f, 0.7f, 1.0f), t),
                    Mul(Rgb(0.2f, 0.45f, 0.9f), t));
    } else {  // current
        // The yellow halo is a little larger than the marker and goes first, so just its outer
        // edge shows around the white disc.
        p.Circle(s.cx(), s.cy(), R * 1.08f, Mul(Rgb(1, 0.95f, 0.5f, 0.45f), t));
        p.Circle(s.cx(), s.cy(), R, Mul(Rgb(1, 1, 1), t));
        p.RoundRect(s.Inset(R * 0.12f), R * 0.88f, Mul(Rgb(1.0f, 0.85f, 0.25f), t),
                    Mul(Rgb(0.98f, 0.55f, 0.1f), t));
    }
    // The gloss is shared by the three kinds and drawn after whichever face was chosen.
    p.RoundRect({s.x + R * 0.4f, s.cy() + R * 0.25f, R * 1.2f, R * 0.4f}, R * 0.2f,
                Rgb(1, 1, 1, 0.3f * t.a));
}
}  // namespace

// [SECTION] Registration

void RegisterSprites(ArtCatalogue& catalogue) {
    // The painter arrives by value and is moved on into the catalogue, which lets plain functions
    // and lambdas be registered in the same way.
    auto v = [&](const char* name, SpritePainter painter) {
        catalogue.AddSprite(name, std::move(painter));
    };
    using namespace sprite;
    // The names come from `sprite` alone. `mesh` also has a kCoin and a kCar, so opening both
    // namespaces here would make those two ambiguous. Painters that take just the painter,
    // rectangle and tint are passed as they are.
    v(kPanel, Panel);
    v(kPanelDark, PanelDark);
    v(kRibbon, Ribbon);
    // Button needs three colours on top of the usual arguments, so each colour set is fixed in a
    // lambda of the painter's shape. The tint is left to Button, which applies it once.
    v(kButtonGreen, [](UiPainter& p, const Rect& r, Color t) {
        Button(p, r, Rgb(0.5f, 0.88f, 0.32f), Rgb(0.26f, 0.68f, 0.2f), Rgb(0.14f, 0.45f, 0.12f), t);
    });
    v(kButtonBlue, [](UiPainter& p, const Rect& r, Color t) {
        Button(p, r, Rgb(0.4f, 0.74f, 1.0f), Rgb(0.16f, 0.47f, 0.92f), Rgb(0.08f, 0.28f, 0.66f), t);
    });
    v(kButtonRed, [](UiPainter& p, const Rect& r, Color t) {
        Button(p, r, Rgb(1.0f, 0.47f, 0.42f), Rgb(0.88f, 0.22f, 0.22f), Rgb(0.6f, 0.1f, 0.12f), t);
    });
    v(kButtonYellow, [](UiPainter& p, const Rect& r, Color t) {
        Button(p, r, Rgb(1.0f, 0.88f, 0.32f), Rgb(0.98f, 0.66f, 0.12f), Rgb(0.78f, 0.42f, 0.05f),
               t);
    });
    v(kButtonGrey, [](UiPainter& p, const Rect& r, Color t) {
        Button(p, r, Rgb(0.84f, 0.85f, 0.88f), Rgb(0.64f, 0.66f, 0.7f), Rgb(0.42f, 0.44f, 0.5f), t);
    });
    v(kButtonRound, [](UiPainter& p, const Rect& r, Color t) {
        // The round button takes a square with a radius of half its side, so it stays a circle in
        // an oblong rectangle instead of stretching.
        Rect s = r.Square();
        Lit(p, s, s.w * 0.5f, Mul(Rgb(0.4f, 0.74f, 1.0f), t), Mul(Rgb(0.16f, 0.47f, 0.92f), t),
            Mul(Rgb(0.08f, 0.28f, 0.66f), t));
    });
    v(kDim, [](UiPainter& p, const Rect& r, Color t) {
        // The veil covers the rectangle as given, with square corners, so no edge of the screen is
        // left bright.
        p.RoundRect(r, 0, Mul(Rgb(0.02f, 0.03f, 0.08f, 0.62f), t));
    });
    v(kBar, Bar);
    v(kBarFill, BarFill);
    v(kCoin, Coin);
    v(kHeart, Heart);
    v(kStar, [](UiPainter& p, const Rect& r, Color t) { Star(p, r, t, false); });
    v(kStarEmpty, [](UiPainter& p, const Rect& r, Color t) { Star(p, r, t, true); });
    v(kLock, Lock);
    v(kPlay, [](UiPainter& p, const Rect& r, Color t) {
        Rect s = r.Square(0.6f);
        p.Polygon({{s.x + s.w * 0.12f, s.y}, {s.x + s.w, s.cy()}, {s.x + s.w * 0.12f, s.y + s.h}},
                  Mul(Rgb(1, 1, 1), t));
    });
    v(kPause, Pause);
    v(kSettings, [](UiPainter& p, const Rect& r, Color t) {
        SymbolIcon(p, r, 0x2699, Mul(Rgb(1, 1, 1), t), 0.95f);
    });
    v(kHome, Home);
    v(kReplay, [](UiPainter& p, const Rect& r, Color t) {
        SymbolIcon(p, r, 0x21BB, Mul(Rgb(1, 1, 1), t), 0.95f);
    });
    v(kNext, [](UiPainter& p, const Rect& r, Color t) {
        SymbolIcon(p, r, 0x27A4, Mul(Rgb(1, 1, 1), t), 0.8f);
    });
    // A round red button of its own, not just a symbol, so it needs no button sprite behind it.
    v(kClose, [](UiPainter& p, const Rect& r, Color t) {
        Rect s = r.Square();
        Lit(p, s, s.w * 0.5f, Mul(Rgb(1.0f, 0.47f, 0.42f), t), Mul(Rgb(0.88f, 0.22f, 0.22f), t),
            Mul(Rgb(0.6f, 0.1f, 0.12f), t));
        p.Symbol(0x2716, s.cx(), s.cy() + s.h * 0.04f, s.h * 0.5f, Mul(Rgb(1, 1, 1), t), true);
    });
    v(kCheck, [](UiPainter& p, const Rect& r, Color t) {
        SymbolIcon(p, r, 0x2714, Mul(Rgb(1, 1, 1), t), 0.85f);
    });
    v(kPlus, Plus);
    v(kHint, Hint);
    v(kFly, Fly);
    v(kSkip, Skip);
    v(kAd, Ad);
    v(kGift, Gift);
    v(kTrophy, Trophy);
    v(kClock, ClockIcon);
    v(kMoves, Moves);
    v(kSoundOn, [](UiPainter& p, const Rect& r, Color t) { Sound(p, r, t, true); });
    v(kSoundOff, [](UiPainter& p, const Rect& r, Color t) { Sound(p, r, t, false); });
    v(kMusicOn, [](UiPainter& p, const Rect& r, Color t) { Music(p, r, t, true); });
    v(kMusicOff, [](UiPainter& p, const Rect& r, Color t) { Music(p, r, t, false); });
    v(kVibrationOn, [](UiPainter& p, const Rect& r, Color t) { Vibration(p, r, t, true); });
    v(kVibrationOff, [](UiPainter& p, const Rect& r, Color t) { Vibration(p, r, t, false); });
    v(kPrivacy, Privacy);
    // CarTop's last parameter has a default, but a default is not part of a function's type, so
    // the upward car needs a lambda too.
    v(kCar, [](UiPainter& p, const Rect& r, Color t) { CarTop(p, r, t); });
    v(kCarRight, [](UiPainter& p, const Rect& r, Color t) { CarTop(p, r, t, true); });
    v(kLogo, Logo);
    v(kPedestrianHit, Warning);
    v(kRedLight, TrafficArt);
    v(kNoMoves, NoMoves);
    v(kTipCrossing, TipCrossing);
    v(kTipLight, TipLight);
    v(kTipDoubleRoad, TipDoubleRoad);
    v(kTipEmergency, TipEmergency);
    v(kTipTaxi, TipTaxi);
    v(kTipPatient, TipPatient);
    v(kTipFire, TipFire);
    v(kTimerStop, TimerStop);
    v(kTimerGo, TimerGo);
    // The countdown has one sprite for each digit from 1 to 4. A longer count needs a further name
    // in names.h and a line here.
    v(kTimer1, [](UiPainter& p, const Rect& r, Color t) { TimerDigit(p, r, t, "1"); });
    v(kTimer2, [](UiPainter& p, const Rect& r, Color t) { TimerDigit(p, r, t, "2"); });
    v(kTimer3, [](UiPainter& p, const Rect& r, Color t) { TimerDigit(p, r, t, "3"); });
    v(kTimer4, [](UiPainter& p, const Rect& r, Color t) { TimerDigit(p, r, t, "4"); });
    v(kMapRoad, MapRoad);
    // The numbers are Marker's `kind` values and must match its branches.
    v(kMarkerDone, [](UiPainter& p, const Rect& r, Color t) { Marker(p, r, t, 0); });
    v(kMarkerOpen, [](UiPainter& p, const Rect& r, Color t) { Marker(p, r, t, 1); });
    v(kMarkerCurrent, [](UiPainter& p, const Rect& r, Color t) { Marker(p, r, t, 2); });
}

}  // namespace offramp::game::art
