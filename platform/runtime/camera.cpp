#include "platform/runtime/camera.h"

#include <cmath>

#include "platform/core/fmath.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"

namespace offramp {

namespace {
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
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}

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
        nx = local.x / (orthographicSize * aspect());
        ny = local.y / orthographicSize;
    } else {
        float tanHalf = fm::Tan(fieldOfView * kDeg2Rad * 0.5f);
        float z = local.z != 0.0f ? local.z : 1e-6f;
        nx = local.x / (z * tanHalf * aspect());
        ny = local.y / (z * tanHalf);
    }
    return {(nx + 1) * 0.5f * float(Screen::width()), (ny + 1) * 0.5f * float(Screen::height()),
            local.z};
}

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
        Vec3 local{nx * orthographicSize * aspect(), ny * orthographicSize, 0};
        return {t->position() + r * local, (r * Vec3::Forward()).Normalized()};
    }
    float tanHalf = fm::Tan(fieldOfView * kDeg2Rad * 0.5f);
    Vec3 dir = r * Vec3{nx * tanHalf * aspect(), ny * tanHalf, 1};
    return {t->position(), dir.Normalized()};
}

void Camera::DumpState(Json& objectJson) const {
    objectJson["camera"] = Json{{"orthographic", orthographic},
                                {"orthographicSize", FloatForJson(orthographicSize)},
                                {"fieldOfView", FloatForJson(fieldOfView)}};
}

}  // namespace offramp
