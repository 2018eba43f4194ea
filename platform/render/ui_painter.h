// The 2D painter of the interface: rounded rectangles, outlines, soft shadows, radial fills and
// distance-field text, batched into as few draw calls as possible.
//
// Coordinates are pixels of the reference screen (1080 x 1920 or as Screen sets it), origin bottom
// left, the same space UIRect lays out in and touches arrive in. Shapes are drawn as distance
// fields in the fragment shader, so corners and circles are smooth at any window size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"
#include "platform/render/gl_api.h"
#include "platform/render/text_layout.h"

namespace offramp::render {

struct Rect {
    float x, y, w, h;  // bottom-left corner and size
    float cx() const { return x + w * 0.5f; }
    float cy() const { return y + h * 0.5f; }
    // The rectangle shrunk by `d` on every side (grown for negative d).
    Rect Inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    // A centred square of the shorter side, scaled by `s`.
    Rect Square(float s = 1) const {
        float side = std::min(w, h) * s;
        return {cx() - side * 0.5f, cy() - side * 0.5f, side, side};
    }
    Rect Scaled(float s) const { return {cx() - w * s * 0.5f, cy() - h * s * 0.5f, w * s, h * s}; }
};

struct TextOptions {
    float size = 48;
    Color color{1, 1, 1, 1};
    HAlign align = HAlign::Center;
    bool bold = false;
    bool wrap = true;
    bool rich = true;
    // Outline width in em (0 = none) and its colour; a soft drop shadow below the text.
    float outline = 0;
    Color outlineColor{0, 0, 0, 0.6f};
    bool shadow = false;
};

class UiPainter {
   public:
    bool Init(std::string& error);
    void Shutdown();
    void SetFont(const Font* font, GLuint atlas) {
        font_ = font;
        atlas_ = atlas;
    }
    const Font* font() const { return font_; }

    // Starts a frame; `pixelsPerUnit` is device pixels per reference pixel (for anti-aliasing).
    void Begin(float pixelsPerUnit, float width = 1080, float height = 1920);
    // Draws what was queued.
    void Flush();
    // How many vertices are queued: a mark to draw part of the queue with DrawQueued.
    size_t queued() const { return verts_.size(); }
    // Draws the queued vertices [begin, end) and keeps the queue: a frame whose interface sits
    // on both sides of the 3D passes draws its two parts from one queue.
    void DrawQueued(size_t begin, size_t end);
    // Empties the queue without drawing it.
    void Discard() { verts_.clear(); }
    // The queue as bytes: everything the queued shapes put on screen, for telling whether a
    // frame differs from the last one drawn.
    const uint8_t* queuedBytes() const { return reinterpret_cast<const uint8_t*>(verts_.data()); }
    size_t queuedByteCount() const { return verts_.size() * sizeof(Vertex); }

    // Clipping of later shapes to a rectangle (filled images); Unclip restores the full screen.
    void Clip(const Rect& r) {
        clip_ = r;
        clipping_ = true;
    }
    void Unclip() { clipping_ = false; }

    // Filled rounded rectangle with a vertical gradient (top, bottom).
    void RoundRect(const Rect& r, float radius, Color top, Color bottom);
    void RoundRect(const Rect& r, float radius, Color c) { RoundRect(r, radius, c, c); }
    // Outline of a rounded rectangle, `thickness` inside its edge.
    void RoundRectOutline(const Rect& r, float radius, float thickness, Color c);
    // A soft shadow of a rounded rectangle, blurred by `blur` pixels.
    void Shadow(const Rect& r, float radius, float blur, Color c);
    void Circle(float cx, float cy, float radius, Color c) {
        RoundRect({cx - radius, cy - radius, 2 * radius, 2 * radius}, radius, c);
    }
    void Ring(float cx, float cy, float radius, float thickness, Color c) {
        RoundRectOutline({cx - radius, cy - radius, 2 * radius, 2 * radius}, radius, thickness, c);
    }
    // A rounded rectangle cut to the first `fill` (0..1) of a clockwise sweep from the top.
    void RadialFill(const Rect& r, float radius, float fill, Color c);
    // A convex polygon (anti-aliased by its own edges' width of one pixel).
    void Polygon(const std::vector<Vec2>& points, Color c);
    // A thick line segment with round ends.
    void Line(Vec2 a, Vec2 b, float thickness, Color c);

    // One character centred on (cx, cy) with height `size` em; for symbols and icons.
    void Symbol(uint32_t codepoint, float cx, float cy, float size, Color c, bool bold = true,
                float outline = 0, Color outlineColor = {0, 0, 0, 0.5f});
    // Text in a box.
    void Text(const std::string& text, const Rect& box, const TextOptions& o);
    // Width of a single line of plain text at a size.
    float MeasureText(const std::string& text, float size, bool bold) const;

    int drawCalls() const { return drawCalls_; }

   private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        float hw, hh, radius, mode;
        float p1, p2;
    };
    // No padding: the queue's bytes are exactly its vertices (queuedBytes).
    static_assert(sizeof(Vertex) == 11 * sizeof(float));
    void Quad(const Rect& r, float u0, float v0, float u1, float v1, Color top, Color bottom,
              float hw, float hh, float radius, float mode, float p1, float p2);
    void GlyphQuad(const Glyph& g, float penX, float baseline, float size, Color c, bool bold,
                   float threshold);

    const Font* font_ = nullptr;
    GLuint atlas_ = 0;
    GLuint program_ = 0, vbo_ = 0;
    GLint uMvp_ = -1, uTex_ = -1, uPx_ = -1;
    std::vector<Vertex> verts_;
    float pixelsPerUnit_ = 0.5f, width_ = 1080, height_ = 1920;
    Rect clip_{0, 0, 0, 0};
    bool clipping_ = false;
    int drawCalls_ = 0;
};

}  // namespace offramp::render
