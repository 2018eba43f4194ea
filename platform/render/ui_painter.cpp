// The interface painter (ui_painter.h): its shapes batched into few draw calls.
#include "platform/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/gl_util.h"
#include "platform/render/render_math.h"

namespace offramp::render {

using namespace gl;

namespace {
// Turns interface shapes and text into one queue of coloured triangles and draws it with a single
// shader. Shape calls append vertices, mostly through Quad, and each vertex carries its own mode
// and shape numbers, so rectangles, shadows, radial fills and glyphs can share one draw call and
// paint over each other in call order. Init has to succeed before drawing; a frame then runs
// Begin, shape calls, and Flush or DrawQueued. Text and symbols also need a font, and take their
// coverage from the atlas texture set with it.
const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec4 a_shape;
attribute vec2 a_param;
uniform mat4 u_mvp;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_shape;
varying vec2 v_param;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    v_param = a_param;
    gl_Position = u_mvp * vec4(a_pos, 0.0, 1.0);
}
)";

// Modes: 0 rounded rectangle (p1 = outline thickness), 1 distance-field glyph (p1 = edge
// softness, p2 = threshold), 2 soft shadow (p1 = blur), 3 radial fill (p1 = amount).
const char* kFragment = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D u_tex;
uniform float u_px;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_shape;
varying vec2 v_param;
float box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float mode = v_shape.w;
    float a = 1.0;
    if (mode < 0.5) {
        float d = box(v_uv, v_shape.xy, v_shape.z);
        if (v_param.x > 0.0) d = abs(d + v_param.x * 0.5) - v_param.x * 0.5;
        a = clamp(0.5 - d / u_px, 0.0, 1.0);
    } else if (mode < 1.5) {
        float s = texture2D(u_tex, v_uv).a;
        a = smoothstep(v_param.y - v_param.x, v_param.y + v_param.x, s);
    } else if (mode < 2.5) {
        float d = box(v_uv, v_shape.xy, v_shape.z);
        a = 1.0 - smoothstep(-v_param.x, v_param.x, d);
    } else {
        float d = box(v_uv, v_shape.xy, v_shape.z);
        a = clamp(0.5 - d / u_px, 0.0, 1.0);
        float ang = atan(v_uv.x, v_uv.y);
        if (ang < 0.0) ang += 6.2831853;
        if (ang > v_param.x * 6.2831853) a = 0.0;
    }
    gl_FragColor = vec4(v_color.rgb, v_color.a * a);
}
)";

// Adding 0.5 rounds to the nearest byte instead of truncating: 0.5 gives 127.5 + 0.5 = 128. The
// clamp keeps values outside 0..1 from overflowing the cast.
uint8_t U8(float v) {
    return uint8_t(Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

bool UiPainter::Init(std::string& error) {
    // The order here matches attribute slots 0 to 4 as DrawQueued fills them; change both
    // together, along with the shader's declarations.
    const char* attrs[] = {"a_pos", "a_uv", "a_color", "a_shape", "a_param"};
    program_ = BuildProgram(kVertex, kFragment, attrs, 5, "interface", error);
    if (!program_) return false;
    uMvp_ = glGetUniformLocation(program_, "u_mvp");
    uTex_ = glGetUniformLocation(program_, "u_tex");
    uPx_ = glGetUniformLocation(program_, "u_px");
    glGenBuffers(1, &vbo_);
    return true;
}

void UiPainter::Shutdown() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (program_) glDeleteProgram(program_);
    // Zeroed names make a second Shutdown skip the deletes.
    vbo_ = program_ = 0;
}

void UiPainter::Begin(float pixelsPerUnit, float width, float height) {
    // The floor keeps 1 / pixelsPerUnit_ finite; that quotient is the width of the soft edge in
    // the shapes and in the shader.
    pixelsPerUnit_ = std::max(0.05f, pixelsPerUnit);
    width_ = width;
    height_ = height;
    verts_.clear();
    // A clip left on by the previous frame ends here, so it can't cut the new frame's shapes.
    clipping_ = false;
    drawCalls_ = 0;
}

void UiPainter::Flush() {
    DrawQueued(0, verts_.size());
    verts_.clear();
}

// Leaves the queue as it was, so a frame can draw [0, mark) and later [mark, queued()). An end
// past the queue is cut back and an empty range costs no draw call.
void UiPainter::DrawQueued(size_t begin, size_t end) {
    end = std::min(end, verts_.size());
    if (begin >= end) return;
    glUseProgram(program_);
    Mat4 mvp = ScreenMatrix(width_, height_);
    glUniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m);
    glUniform1i(uTex_, 0);
    // Size of one device pixel in reference pixels. The shader fades coverage over this width,
    // from half a pixel inside the edge to half a pixel outside.
    glUniform1f(uPx_, 1.0f / pixelsPerUnit_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Only the requested range is uploaded, so vertex `begin` lands at offset 0 and the draw below
    // starts from 0. For [6, 18) that is 12 vertices of 44 bytes, 528 in all.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr((end - begin) * sizeof(Vertex)), &verts_[begin],
                 GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, u));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0 and undoes the scaling in U8.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex, r));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, hw));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, p1));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(end - begin));
    // Enabled arrays are context state; left on, they would carry over into later draws that use
    // other attributes.
    for (GLuint i = 0; i < 5; ++i) glDisableVertexAttribArray(i);
    ++drawCalls_;
}

// Queues one rectangle as two triangles. The u and v values are atlas coordinates for glyphs (mode
// 1) and offsets from the shape's centre for the other modes. The half sizes, radius, mode and
// parameters are the same at all six vertices, so interpolation leaves them constant.
void UiPainter::Quad(const Rect& r0, float u0, float v0, float u1, float v1, Color top,
                     Color bottom, float hw, float hh, float radius, float mode, float p1,
                     float p2) {
    Rect r = r0;
    if (clipping_) {
        // Cut the quad to the clip rectangle, moving its texture coordinates with it.
        float x0 = std::max(r.x, clip_.x), y0 = std::max(r.y, clip_.y);
        float x1 = std::min(r.x + r.w, clip_.x + clip_.w),
              y1 = std::min(r.y + r.h, clip_.y + clip_.h);
        // Also protects the divisions below: a quad of zero width or height always ends here when
        // clipping.
        if (x1 <= x0 || y1 <= y0) return;
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        // Fractions of the original quad that survive, measured from its left and bottom. A quad
        // from 0 to 100 clipped to 25..75 gives 0.25 and 0.75, so u running 0..1 becomes
        // 0.25..0.75.
        float tx0 = (x0 - r.x) / r.w, tx1 = (x1 - r.x) / r.w, ty0 = (y0 - r.y) / r.h,
              ty1 = (y1 - r.y) / r.h;
        float nu0 = lerp(u0, u1, tx0), nu1 = lerp(u0, u1, tx1);
        float nv0 = lerp(v0, v1, ty0), nv1 = lerp(v0, v1, ty1);
        // The gradient is resampled at the cut edges so it doesn't squeeze into the visible part:
        // keeping only the lower half gives ty1 = 0.5 and a top colour midway between the two.
        Color nt{lerp(bottom.r, top.r, ty1), lerp(bottom.g, top.g, ty1), lerp(bottom.b, top.b, ty1),
                 lerp(bottom.a, top.a, ty1)};
        Color nb{lerp(bottom.r, top.r, ty0), lerp(bottom.g, top.g, ty0), lerp(bottom.b, top.b, ty0),
                 lerp(bottom.a, top.a, ty0)};
        // hw, hh and radius stay those of the whole shape, so a clipped corner keeps its curve and
        // the cut itself is straight.
        r = {x0, y0, x1 - x0, y1 - y0};
        u0 = nu0;
        u1 = nu1;
        v0 = nv0;
        v1 = nv1;
        top = nt;
        bottom = nb;
    }
    auto vert = [&](float x, float y, float u, float v, Color c) {
        verts_.push_back(
            {x, y, u, v, U8(c.r), U8(c.g), U8(c.b), U8(c.a), hw, hh, radius, mode, p1, p2});
    };
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    // v0 belongs to the bottom edge, v1 to the top.
    vert(x0, y0, u0, v0, bottom);
    vert(x1, y0, u1, v0, bottom);
    vert(x1, y1, u1, v1, top);
    vert(x0, y0, u0, v0, bottom);
    vert(x1, y1, u1, v1, top);
    vert(x0, y1, u0, v1, top);
}

void UiPainter::RoundRect(const Rect& r, float radius, Color top, Color bottom) {
    if (r.w <= 0 || r.h <= 0) return;
    // A radius over half the shorter side would break the distance formula: 100 x 40 with radius
    // 30 gets 20, a capsule. The size check above keeps the clamp's upper bound positive.
    float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    float m = 1.0f / pixelsPerUnit_;  // one device pixel of margin for the soft edge
    Rect g = r.Inset(-m);
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    float t = (g.h > 0) ? m / g.h : 0;
    Color top2 = top, bottom2 = bottom;
    (void)t;
    // The offsets grow with the margin, so they still measure true distance from the centre. At
    // 0.5 pixels per unit m is 2, and a 100-wide rectangle becomes a 104-wide quad with u from -52
    // to 52.
    Quad(g, -hw - m, -hh - m, hw + m, hh + m, top2, bottom2, hw, hh, rad, 0, 0, 0);
}

void UiPainter::RoundRectOutline(const Rect& r, float radius, float thickness, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    float m = 1.0f / pixelsPerUnit_;
    Rect g = r.Inset(-m);
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // In mode 0 a p1 of zero means filled, so the 0.5 minimum keeps a very thin outline from
    // turning into a solid shape.
    Quad(g, -hw - m, -hh - m, hw + m, hh + m, c, c, hw, hh, rad, 0, std::max(thickness, 0.5f), 0);
}

void UiPainter::Shadow(const Rect& r, float radius, float blur, Color c) {
    float b = std::max(blur, 1.0f);
    // The shader's fade reaches zero at `blur` outside the edge, so growing by 1.5 times that
    // leaves room for the whole fade.
    Rect g = r.Inset(-b * 1.5f);
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    Quad(g, -g.w * 0.5f, -g.h * 0.5f, g.w * 0.5f, g.h * 0.5f, c, c, hw, hh, rad, 2, b, 0);
}

void UiPainter::RadialFill(const Rect& r, float radius, float fill, Color c) {
    if (fill <= 0) return;
    // A full sweep needs no angle test, so it becomes a plain rounded rectangle.
    if (fill >= 1) return RoundRect(r, radius, c);
    float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // The shader measures the angle from the top through the right, so a fill of 0.25 shows the
    // upper right quarter.
    Quad(r, -hw, -hh, hw, hh, c, c, hw, hh, rad, 3, fill, 0);
}

void UiPainter::Polygon(const std::vector<Vec2>& pts, Color c) {
    // Fan from the centroid, each triangle drawn as a flat quad-free triangle: the rectangle
    // mode with a huge box gives solid coverage.
    if (pts.size() < 3) return;
    // The average of the corners lies inside a convex polygon, so the fan covers it without
    // overlap. Four points give four triangles, 12 vertices.
    Vec2 cen{};
    for (Vec2 p : pts) cen += p;
    cen = cen / float(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // The modulo joins the last point back to the first.
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        for (Vec2 p : {cen, a, b})
            verts_.push_back(
                {p.x, p.y, 0, 0, U8(c.r), U8(c.g), U8(c.b), U8(c.a), 1e6f, 1e6f, 0, 0, 0, 0});
    }
}

void UiPainter::Line(Vec2 a, Vec2 b, float thickness, Color c) {
    // A capsule: a rotated rounded rectangle approximated by a polygon strip plus end caps.
    Vec2 d = (b - a).Normalized();
    // Half the thickness, at right angles to the segment; adding and subtracting it gives the four
    // corners of the body.
    Vec2 n{-d.y * thickness * 0.5f, d.x * thickness * 0.5f};
    Polygon({a + n, b + n, b - n, a - n}, c);
    Circle(a.x, a.y, thickness * 0.5f, c);
    Circle(b.x, b.y, thickness * 0.5f, c);
}

void UiPainter::GlyphQuad(const Glyph& g, float penX, float baseline, float size, Color c,
                          bool bold, float threshold) {
    // Glyphs without any width in the atlas draw nothing.
    if (g.u1 <= g.u0) return;
    Rect r{penX + g.x0 * size, baseline + g.y0 * size, (g.x1 - g.x0) * size, (g.y1 - g.y0) * size};
    // One device pixel spans this many distance-field units.
    float texelsPerDevicePixel = (Font::kBakeSize / size) / pixelsPerUnit_;
    // Half a device pixel in distance-field units, so the fade on both sides of the threshold
    // spans about one device pixel. The clamp keeps tiny text from blurring away and huge text
    // from getting a zero-width fade.
    float soft = std::clamp(0.5f * Font::kUnitsPerPixel * texelsPerDevicePixel, 0.004f, 0.25f);
    float thr = threshold - (bold ? 0.0f : 0.0f);
    // v1 goes to the bottom edge and v0 to the top, since Quad takes the bottom first.
    Quad(r, g.u0, g.v1, g.u1, g.v0, c, c, 0, 0, 0, 1, soft, thr);
}

void UiPainter::Symbol(uint32_t cp, float cx, float cy, float size, Color c, bool bold,
                       float outline, Color outlineColor) {
    if (!font_) return;
    const Glyph& g = font_->Find(bold ? FontFace::Bold : FontFace::Regular, cp);
    float w = (g.x1 - g.x0) * size, h = (g.y1 - g.y0) * size;
    // Centres the glyph's own box rather than its advance: GlyphQuad adds x0 * size back, which
    // puts the left edge at cx - w / 2.
    float penX = cx - w * 0.5f - g.x0 * size, base = cy - h * 0.5f - g.y0 * size;
    if (outline > 0) {
        // The outline width goes from em to baked pixels to field units. Lowering the threshold by
        // that much fattens the glyph, and the normal glyph then covers the middle.
        float thr = Font::kEdge - outline * Font::kBakeSize * Font::kUnitsPerPixel;
        GlyphQuad(g, penX, base, size, outlineColor, bold, std::max(0.05f, thr));
    }
    GlyphQuad(g, penX, base, size, c, bold, Font::kEdge);
}

void UiPainter::Text(const std::string& text, const Rect& box, const TextOptions& o) {
    if (!font_ || text.empty()) return;
    std::vector<TextRun> runs =
        o.rich ? ParseRichText(text, o.color, o.size, o.bold) : std::vector<TextRun>{};
    if (!o.rich) {
        size_t i = 0;
        // DecodeUtf8 moves i past each character it reads. Without rich text, tags are ordinary
        // characters.
        while (i < text.size())
            runs.push_back({DecodeUtf8(text, i), o.bold ? FontFace::Bold : FontFace::Regular,
                            o.color, o.size});
    }
    TextBlock block = LayoutText(*font_, runs, box.x, box.y, box.w, box.h, o.align, o.wrap);
    if (o.shadow) {
        // Shadow, outline and fill each run over the whole block in turn, so one letter's outline
        // can't cover its neighbour's fill.
        for (const PlacedGlyph& p : block.glyphs) {
            Color sc{0, 0, 0, 0.35f * p.color.a};
            // At size 48 the shadow falls 2.4 down and 0.72 to the right; below size 40 the drop
            // stays at 2.
            float off = std::max(2.0f, p.size * 0.05f);
            GlyphQuad(*p.glyph, p.x + off * 0.3f, p.y - off, p.size, sc, false,
                      Font::kEdge - 0.12f);
        }
    }
    if (o.outline > 0) {
        float thr =
            std::max(0.05f, Font::kEdge - o.outline * Font::kBakeSize * Font::kUnitsPerPixel);
        for (const PlacedGlyph& p : block.glyphs) {
            Color oc = o.outlineColor;
            // Scaling by the glyph's alpha makes the outline fade together with its text.
            oc.a *= p.color.a;
            GlyphQuad(*p.glyph, p.x, p.y, p.size, oc, false, thr);
        }
    }
    for (const PlacedGlyph& p : block.glyphs)
        GlyphQuad(*p.glyph, p.x, p.y, p.size, p.color, false, Font::kEdge);
}

// Adds up advances only, without wrapping or tag parsing, so markup in the string counts towards
// the width.
float UiPainter::MeasureText(const std::string& text, float size, bool bold) const {
    if (!font_) return 0;
    float w = 0;
    size_t i = 0;
    FontFace face = bold ? FontFace::Bold : FontFace::Regular;
    while (i < text.size()) w += font_->Find(face, DecodeUtf8(text, i)).advance * size;
    return w;
}

}  // namespace offramp::render
