// Cameras (camera.h): projections and world-screen conversions.
#include "platform/runtime/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fmath.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"

namespace offramp {

namespace {
// Keeps the current screen size and converts points between the world and that screen. A world
// point is turned into camera space, scaled so the view spans -1..1 on both axes, then mapped to
// pixels; the reverse conversions undo those steps. The size is shared by all cameras, so SetSize
// affects their next conversion at once.
int gWidth = Screen::kReferenceWidth;
int gHeight = Screen::kReferenceHeight;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}
void Screen::SetSize(int width, int height) {
    // At least 1 in each direction, so aspect() and the divisions by screen size can't divide by
    // zero.
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}

Screen::Size Screen::ReferenceFor(int pixelWidth, int pixelHeight) {
    const float aspect =
        std::clamp(float(std::max(pixelWidth, 1)) / float(std::max(pixelHeight, 1)), kTallestAspect,
                   kWidestAspect);
    const float reference = float(kReferenceWidth) / float(kReferenceHeight);
    // Narrower than 1080:1920 keeps the width: 1170 x 2532 has aspect 0.462 and gives 1080 x 2337.
    // Wider keeps the height: 1920 x 1080 is clamped to 0.75 and gives 1440 x 1920.
    if (aspect <= reference) return {kReferenceWidth, int(std::lround(kReferenceWidth / aspect))};
    return {int(std::lround(kReferenceHeight * aspect)), kReferenceHeight};
}

// Searches afresh on each call and returns the first match in scene order, so hold on to the
// result within a loop.
Camera* Camera::main() {
    for (Scene* s : Engine::Current().liveScenes())
        for (GameObject* g : s->AllObjects())
            if (g->tag == "MainCamera" && g->activeInHierarchy())
                if (auto* c = g->GetComponent<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

float Camera::aspect() const {
    return float(Screen::width()) / float(Screen::height());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform* t = transform();
    Vec3 local = Quat::Inverse(t->rotation()) * (world - t->position());
    float nx, ny;
    if (orthographic) {
        // With size 5 and aspect 0.5625, a point 2.8125 to the right gives nx = 1, the right edge.
        nx = local.x / (orthographicSize * aspect());
        ny = local.y / orthographicSize;
    } else {
        float tanHalf = fm::Tan(fieldOfView * kDeg2Rad * 0.5f);
        // Avoids dividing by zero for a point level with the camera; the returned z is still the
        // true one, and is negative behind the camera.
        float z = local.z != 0.0f ? local.z : 1e-6f;
        nx = local.x / (z * tanHalf * aspect());
        ny = local.y / (z * tanHalf);
    }
    return {(nx + 1) * 0.5f * float(Screen::width()), (ny + 1) * 0.5f * float(Screen::height()),
            local.z};
}

// Inverse of WorldToScreenPoint for the same z. In perspective the offset grows with z, so z = 0
// gives the camera's own position for any pixel.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform* t = transform();
    float nx = screen.x / float(Screen::width()) * 2 - 1;
    float ny = screen.y / float(Screen::height()) * 2 - 1;
    Vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        float tanHalf = fm::Tan(fieldOfView * kDeg2Rad * 0.5f);
        local = {nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
    }
    return t->position() + t->rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Transform* t = transform();
    float nx = screen.x / float(Screen::width()) * 2 - 1;
    float ny = screen.y / float(Screen::height()) * 2 - 1;
    Quat r = t->rotation();
    if (orthographic) {
        // Orthographic rays are parallel: the pixel moves the origin, not the direction.
        Vec3 local{nx * orthographicSize * aspect(), ny * orthographicSize, 0};
        return {t->position() + r * local, (r * Vec3::Forward()).Normalized()};
    }
    float tanHalf = fm::Tan(fieldOfView * kDeg2Rad * 0.5f);
    // At depth 1 the offsets are the ray's slopes; normalising then gives the unit length Ray
    // promises.
    Vec3 dir = r * Vec3{nx * tanHalf * aspect(), ny * tanHalf, 1};
    return {t->position(), dir.Normalized()};
}

ScreenRect Camera::BoxOnScreen(Vec3 center, Vec3 halfExtents, Quat rotation) const {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the signs, so i = 5 is +x, -y, +z.
        Vec3 corner{(i & 1) ? halfExtents.x : -halfExtents.x,
                    (i & 2) ? halfExtents.y : -halfExtents.y,
                    (i & 4) ? halfExtents.z : -halfExtents.z};
        Vec3 p = WorldToScreenPoint(center + rotation * corner);
        // The first corner seeds the bounds; otherwise the initial zeros would stretch the
        // rectangle to the screen's origin.
        if (i == 0 || p.x < x0) x0 = p.x;
        if (i == 0 || p.x > x1) x1 = p.x;
        if (i == 0 || p.y < y0) y0 = p.y;
        if (i == 0 || p.y > y1) y1 = p.y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float ScreenRect::DistanceTo(Vec2 p) const {
    // At most one of the outer terms is positive. With x = 100 and w = 50, p.x = 170 gives 20, and
    // inside the span gives 0.
    float dx = std::max({x - p.x, 0.0f, p.x - (x + w)});
    float dy = std::max({y - p.y, 0.0f, p.y - (y + h)});
    return std::sqrt(dx * dx + dy * dy);
}

void Camera::DumpState(Json& objectJson) const {
    objectJson["camera"] = Json{{"orthographic", orthographic},
                                {"orthographicSize", FloatForJson(orthographicSize)},
                                {"fieldOfView", FloatForJson(fieldOfView)}};
}

}  // namespace offramp
