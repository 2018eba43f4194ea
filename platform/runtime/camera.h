// Cameras: projection and the conversions between the world and the screen.
//
// The game is laid out for a portrait 1080 x 1920 reference screen; screen points are in
// pixels of the current screen (origin bottom left, as touch positions arrive), so the same
// level reads the same on every window size.
#pragma once

#include "platform/core/math.h"
#include "platform/runtime/component.h"

namespace offramp {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// The screen the game draws to; the headless backend keeps the reference size.
namespace Screen {
inline constexpr int kReferenceWidth = 1080;
inline constexpr int kReferenceHeight = 1920;
int width();
int height();
void SetSize(int width, int height);
}  // namespace Screen

class Camera : public Component {
    OFFRAMP_CLASS(Camera)
   public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.55f, 0.75f, 0.9f, 1};

    // The first active camera tagged "MainCamera" in the live scenes, or null.
    static Camera* main();

    float aspect() const;
    // World point to screen pixels; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Screen pixels (z = distance from the camera) to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The ray from the camera through a screen point.
    Ray ScreenPointToRay(Vec2 screen) const;

    void DumpState(Json& objectJson) const override;
};

}  // namespace offramp
