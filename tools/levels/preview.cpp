// The level preview (preview.h): a level drawn top-down into a PNG.
#include "tools/levels/preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace offramp::tools {

using namespace game::level;

namespace {

struct Rgb {
    unsigned char r, g, b;
};

// The game's body colours of the route kinds (level_builder.cpp), so the preview reads the same.
Rgb RouteRgb(RouteKind k) {
    // No default case: a value outside the five kinds falls through to the white at the end.
    switch (k) {
        case RouteKind::Straight:
            return {56, 128, 237};
        case RouteKind::Left:
            return {51, 191, 89};
        case RouteKind::Right:
            return {250, 153, 31};
        case RouteKind::UTurnLeft:
            return {153, 77, 217};
        case RouteKind::UTurnRight:
            return {230, 56, 64};
    }
    return {255, 255, 255};
}

// Serves both as a pixel position and as a direction; y grows downward, as in the image rows.
struct P {
    float x, y;
};
P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
P operator*(P a, float s) {
    return {a.x * s, a.y * s};
}

// An RGB raster, three bytes per pixel, rows from the top with no padding, which is the layout the
// PNG writer is given at the end. It starts black, and there is no blending: whatever is drawn
// later covers what was there.
class Canvas {
   public:
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w * h * 3), 0) {}
    int width() const { return w_; }
    int height() const { return h_; }
    // Every shape writes through here, and pixels outside the canvas are dropped, so shapes may
    // overhang the edge without checking their own bounds.
    void Put(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        unsigned char* p = &px_[size_t((y * w_ + x) * 3)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
    // Rounds outward, so a partly covered pixel is filled: x from 10.2 to 12.5 paints columns 10,
    // 11 and 12. Whole-number edges exclude the far one, so 32 to 48 paints 32 to 47 and
    // neighbouring tiles don't overlap.
    void Rect(float x0, float y0, float x1, float y1, Rgb c) {
        for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
            for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) Put(x, y, c);
    }
    // A pixel belongs to the disc when its centre, half a pixel in from its corner, lies within
    // `r` of `m`.
    void Circle(P m, float r, Rgb c) {
        for (int y = int(m.y - r); y <= int(m.y + r); ++y)
            for (int x = int(m.x - r); x <= int(m.x + r); ++x)
                if ((x + 0.5f - m.x) * (x + 0.5f - m.x) + (y + 0.5f - m.y) * (y + 0.5f - m.y) <=
                    r * r)
                    Put(x, y, c);
    }
    // A segment `width` pixels thick.
    void Line(P a, P b, float width, Rgb c) {
        const float h = width * 0.5f;
        const P d = b - a;
        // The floor keeps a zero-length segment from dividing by zero; it then comes out as a dot
        // `width` across.
        const float len2 = std::max(d.x * d.x + d.y * d.y, 1e-6f);
        for (int y = int(std::min(a.y, b.y) - h - 1); y <= int(std::max(a.y, b.y) + h + 1); ++y)
            for (int x = int(std::min(a.x, b.x) - h - 1); x <= int(std::max(a.x, b.x) + h + 1);
                 ++x) {
                P p{x + 0.5f, y + 0.5f};
                // Position along the segment of the point nearest to the pixel centre. Clamping to
                // 0..1 measures pixels past an end from that end, which rounds the ends and closes
                // the corners where two arrow strokes meet.
                float t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f);
                P q = a + d * t;
                if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) <= h * h) Put(x, y, c);
            }
    }
    void Triangle(P a, P b, P c, Rgb col) {
        // Twice the signed area of p, q, r; the sign tells on which side of the line p-q the point
        // r lies.
        auto edge = [](P p, P q, P r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        float area = edge(a, b, c);
        if (std::fabs(area) < 1e-6f) return;
        for (int y = int(std::min({a.y, b.y, c.y})); y <= int(std::max({a.y, b.y, c.y})); ++y)
            for (int x = int(std::min({a.x, b.x, c.x})); x <= int(std::max({a.x, b.x, c.x})); ++x) {
                P p{x + 0.5f, y + 0.5f};
                // Dividing by the signed area makes inside weights non-negative for either
                // winding, so callers may give the corners in any order.
                float w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area,
                      w2 = edge(a, b, p) / area;
                if (w0 >= 0 && w1 >= 0 && w2 >= 0) Put(x, y, col);
            }
    }
    // A quadrilateral given corner by corner.
    void Quad(P a, P b, P c, P d, Rgb col) {
        // Both halves share the diagonal a-c, and edge pixels count as inside, so no seam shows.
        // The corners must follow the outline, and the shape must be convex.
        Triangle(a, b, c, col);
        Triangle(a, c, d, col);
    }
    const unsigned char* data() const { return px_.data(); }

   private:
    int w_, h_;
    std::vector<unsigned char> px_;
};

// The canvas size, CellPx, the pedestrian points and the length of the run-out all depend on this.
constexpr int kMargin = 2;  // cells of run-out around the board

P HeadingDir(Heading h) {
    // Unit vectors in image space, so north is -y here although cell y grows northward.
    switch (h) {
        case Heading::North:
            return {0, -1};
        case Heading::East:
            return {1, 0};
        case Heading::South:
            return {0, 1};
        case Heading::West:
            return {-1, 0};
    }
    return {0, -1};
}

// Pixel centre of a cell (which may lie off the board).
P CellPx(const LevelFile& f, Cell c, int s) {
    // Flips y: row 0 of the level is the bottom row of the board. With height 10 and s = 32, cell
    // (0, 0) is centred at x = 2.5 * 32 = 80, y = 11.5 * 32 = 368.
    return {(float(c.x + kMargin) + 0.5f) * float(s),
            (float(f.height - 1 - c.y + kMargin) + 0.5f) * float(s)};
}

// The roof arrow in the car's frame: `fw` forward, `rt` right, `len` its length in pixels.
void Arrow(Canvas& cv, P m, P fw, P rt, float len, RouteKind k, Rgb col) {
    const float w = std::max(2.0f, len * 0.13f);
    const float head = len * 0.28f;
    // Maps fractions of `len`, forward and to the right, to pixels, so each shape below is
    // independent of heading and scale.
    auto at = [&](float f, float r) { return m + fw * (f * len) + rt * (r * len); };
    // The head's base sits at `end` and its point lies `head` further along `dir`, which must be a
    // unit vector. For Straight the point reaches 0.2 + 0.28 = 0.48 of `len`, balancing the tail
    // at -0.45.
    auto tip = [&](P end, P dir) {
        P side{-dir.y, dir.x};
        cv.Triangle(end + dir * head, end + side * (head * 0.7f), end - side * (head * 0.7f), col);
    };
    switch (k) {
        case RouteKind::Straight:
            cv.Line(at(-0.45f, 0), at(0.2f, 0), w, col);
            tip(at(0.2f, 0), fw);
            break;
        case RouteKind::Left:
        case RouteKind::Right: {
            // The sign mirrors one shape for both turns: -1 puts the side arm on the car's left.
            const float s = k == RouteKind::Left ? -1.0f : 1.0f;
            cv.Line(at(-0.45f, 0), at(0.1f, 0), w, col);
            cv.Line(at(0.1f, 0), at(0.1f, 0.22f * s), w, col);
            tip(at(0.1f, 0.22f * s), rt * s);
            break;
        }
        case RouteKind::UTurnLeft:
        case RouteKind::UTurnRight: {
            // For a left U-turn s is -1: the stroke goes up on the right, crosses to the left and
            // comes back, with the head pointing to the rear.
            const float s = k == RouteKind::UTurnLeft ? -1.0f : 1.0f;
            cv.Line(at(-0.25f, -0.2f * s), at(0.3f, -0.2f * s), w, col);
            cv.Line(at(0.3f, -0.2f * s), at(0.3f, 0.2f * s), w, col);
            cv.Line(at(0.3f, 0.2f * s), at(-0.1f, 0.2f * s), w, col);
            tip(at(-0.1f, 0.2f * s), fw * -1.0f);
            break;
        }
    }
}

// A hazard's cell, from a "cell": [x, y] field, if it has one.
bool HazardCell(const nlohmann::json& h, Cell& c) {
    // `c` is written only on success. The cell isn't checked against the board; one far outside is
    // simply clipped by the canvas.
    if (!h.is_object() || !h.contains("cell")) return false;
    const auto& v = h["cell"];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        return false;
    c = {v[0].get<int>(), v[1].get<int>()};
    return true;
}

}  // namespace

// Paints back to front: ground, road, run-outs, cars, then hazards, so the order of the blocks
// decides what stays visible. `s` is the pixels per cell, and `error` is set only when the write
// fails.
bool WritePreview(const PlannedLevel& level, const std::string& path, int s, std::string& error) {
    const LevelFile& f = level.file;
    s = std::clamp(s, 8, 128);
    // A 10 by 12 board at s = 32 gives (10 + 4) * 32 = 448 by (12 + 4) * 32 = 512 pixels.
    Canvas cv((f.width + 2 * kMargin) * s, (f.height + 2 * kMargin) * s);
    const Rgb grass{104, 166, 88}, verge{92, 150, 78}, asphalt{64, 66, 72}, runout{88, 90, 96},
        mark{215, 215, 200}, white{250, 250, 250}, dark{30, 30, 34}, red{214, 40, 40};
    cv.Rect(0, 0, float(cv.width()), float(cv.height()), verge);
    cv.Rect(float(kMargin * s), float(kMargin * s), float((kMargin + f.width) * s),
            float((kMargin + f.height) * s), grass);
    auto tile = [&](Cell c, Rgb col) {
        P m = CellPx(f, c, s);
        cv.Rect(m.x - s * 0.5f, m.y - s * 0.5f, m.x + s * 0.5f, m.y + s * 0.5f, col);
    };
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.IsRoad({x, y})) tile({x, y}, asphalt);
    // Where routes leave the board, the road runs on, with a mark at the end point.
    for (const PlannedRoute& r : level.routes) {
        // Starts at k = 0, so the exit cell itself takes the run-out colour too.
        for (int k = 0; k <= kMargin - 1; ++k) tile(Step(r.exit, r.exitHeading, k), runout);
        P m = CellPx(f, r.exit, s);
        P d = HeadingDir(r.exitHeading);
        P side{-d.y, d.x};
        cv.Line(m - d * (s * 0.45f) - side * (s * 0.45f), m - d * (s * 0.45f) + side * (s * 0.45f),
                std::max(2.0f, s * 0.08f), mark);
    }

    for (const CarSpec& c : f.cars) {
        // `cell` is the rear end of the car and the front lies length - 1 cells ahead; the middle
        // of the two is the centre, also for a one-cell car, where they coincide.
        P back = CellPx(f, c.cell, s), front = CellPx(f, Step(c.cell, c.heading, c.length - 1), s);
        P m = (back + front) * 0.5f;
        // Screen y grows downward: the right of a car facing north (0, -1) is +x.
        P fw = HeadingDir(c.heading), rt{-fw.y, fw.x};
        // Leaves 0.08 of a cell free at each end, so cars standing nose to tail stay apart: length
        // 2 at s = 32 gives 29.44, a body of about 59 of 64 pixels.
        const float halfLen = (float(c.length) - 0.16f) * 0.5f * s;
        const float halfWid = (c.length > 1 || c.kind == CarKind::Bulldozer ? 0.34f : 0.3f) * s;
        auto corner = [&](float a, float b) { return m + fw * a + rt * b; };
        const float o = std::max(1.0f, s * 0.05f);
        // The outline is a larger quad under the body; only its rim of `o` pixels remains, so it
        // has to be drawn first.
        cv.Quad(corner(halfLen + o, -halfWid - o), corner(halfLen + o, halfWid + o),
                corner(-halfLen - o, halfWid + o), corner(-halfLen - o, -halfWid - o),
                IsEmergency(c.kind) ? white : dark);
        cv.Quad(corner(halfLen, -halfWid), corner(halfLen, halfWid), corner(-halfLen, halfWid),
                corner(-halfLen, -halfWid), RouteRgb(c.route));
        // Windscreen at the front, so the heading reads even without the arrow.
        cv.Quad(corner(halfLen - s * 0.08f, -halfWid * 0.7f),
                corner(halfLen - s * 0.08f, halfWid * 0.7f),
                corner(halfLen - s * 0.2f, halfWid * 0.7f),
                corner(halfLen - s * 0.2f, -halfWid * 0.7f), dark);
        if (IsEmergency(c.kind)) {
            P q = m - fw * (halfLen * 0.55f);
            cv.Line(q - fw * (s * 0.12f), q + fw * (s * 0.12f), s * 0.08f, red);
            cv.Line(q - rt * (s * 0.12f), q + rt * (s * 0.12f), s * 0.08f, red);
        }
        // Drawn last, over the body and any red cross. Longer cars carry the arrow 0.3 of a cell
        // ahead of the centre.
        Arrow(cv, m + fw * (c.length > 1 ? s * 0.3f : 0), fw, rt, float(s) * 0.8f, c.route, white);
    }

    // Hazards where the file places them by cell.
    const HazardSpecs& h = f.hazards;
    // Entries without a valid "cell" are skipped silently, so such a hazard doesn't appear in the
    // picture.
    auto each = [&](const nlohmann::json& list, auto draw) {
        for (const auto& e : list) {
            Cell c;
            if (HazardCell(e, c)) draw(CellPx(f, c, s), e);
        }
    };
    each(h.signalVolumes, [&](P m, const nlohmann::json&) {
        cv.Line(m - P{s * 0.4f, 0}, m + P{s * 0.4f, 0}, s * 0.12f, red);
    });
    // Pedestrians: the walk (a closed loop of points in cell units) and the walker at its start.
    for (const auto& e : h.pedestrians) {
        if (!e.is_object() || !e.contains("path") || !e["path"].is_array()) continue;
        // Malformed points are dropped and their neighbours joined directly. The conversion must
        // match CellPx, but takes fractions: a point (3, 4) falls on the centre of cell (3, 4).
        std::vector<P> pts;
        for (const auto& v : e["path"])
            if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
                pts.push_back({(v[0].get<float>() + kMargin + 0.5f) * s,
                               (float(f.height - 1) - v[1].get<float>() + kMargin + 0.5f) * s});
        const Rgb yellow{250, 220, 60};
        // The second condition adds the closing segment from three points up: four points draw k =
        // 0 to 3, the last back to point 0. Two points draw a single line, and fewer draw none.
        for (size_t k = 0; k + 1 < pts.size() || (pts.size() > 2 && k + 1 == pts.size()); ++k)
            cv.Line(pts[k], pts[(k + 1) % pts.size()], std::max(1.0f, s * 0.05f), yellow);
        // Needed before pts[0]; a path with one usable point still shows its walker.
        if (pts.empty()) continue;
        cv.Circle(pts[0], s * 0.2f, dark);
        cv.Circle(pts[0], s * 0.15f, yellow);
    }
    each(h.lights, [&](P m, const nlohmann::json&) {
        // Kept in the cell's upper right corner; both lamps are painted, as the picture shows no
        // state of the light.
        cv.Rect(m.x + s * 0.25f, m.y - s * 0.45f, m.x + s * 0.45f, m.y - s * 0.05f, dark);
        cv.Circle(m + P{s * 0.35f, -s * 0.35f}, s * 0.07f, red);
        cv.Circle(m + P{s * 0.35f, -s * 0.15f}, s * 0.07f, Rgb{60, 220, 80});
    });
    each(h.patients, [&](P m, const nlohmann::json&) {
        cv.Circle(m, s * 0.3f, white);
        cv.Line(m - P{s * 0.18f, 0}, m + P{s * 0.18f, 0}, s * 0.1f, red);
        cv.Line(m - P{0, s * 0.18f}, m + P{0, s * 0.18f}, s * 0.1f, red);
    });
    each(h.hurdles, [&](P m, const nlohmann::json&) {
        // Four blocks of 0.2 cell, red first, span -0.4 to 0.4 around the centre.
        for (int k = 0; k < 4; ++k)
            cv.Rect(m.x - s * 0.4f + k * s * 0.2f, m.y - s * 0.1f, m.x - s * 0.2f + k * s * 0.2f,
                    m.y + s * 0.1f, k % 2 ? white : red);
    });
    each(h.coinVolumes, [&](P m, const nlohmann::json&) {
        cv.Circle(m, s * 0.18f, Rgb{150, 110, 10});
        cv.Circle(m, s * 0.14f, Rgb{250, 200, 40});
    });

    // The last argument is the row stride in bytes, equal to width * 3 because rows have no
    // padding. The call returns 0 on failure.
    if (!stbi_write_png(path.c_str(), cv.width(), cv.height(), 3, cv.data(), cv.width() * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace offramp::tools
