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

// The screen the game draws to, in reference pixels. The reference screen is 1080 x 1920; a
// taller phone keeps the width and grows the height (1080 x 2400 at 20:9), a wider screen keeps
// the height and grows the width (1440 x 1920 on a 3:4 tablet), so the interface is laid out
// for the whole screen at one scale. The headless runner picks it (`--screen`); the windowed
// front ends follow their window.
namespace Screen {
inline constexpr int kReferenceWidth = 1080;
inline constexpr int kReferenceHeight = 1920;
// The tallest and the widest portrait shapes the game lays out for (9:21 and 3:4); a window
// beyond them shows the nearest one, letterboxed.
inline constexpr float kTallestAspect = 9.0f / 21.0f;
inline constexpr float kWidestAspect = 3.0f / 4.0f;
int width();
int height();
void SetSize(int width, int height);
struct Size {
    int width, height;
};
// The reference screen for a window or drawable of this shape.
Size ReferenceFor(int pixelWidth, int pixelHeight);
}  // namespace Screen

// A rectangle on the screen in reference pixels: bottom-left corner, width, height.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    // How far `p` lies outside the rectangle (0 inside).
    float DistanceTo(Vec2 p) const;
};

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
    // The screen rectangle that holds an oriented world box (its eight corners projected).
    ScreenRect BoxOnScreen(Vec3 center, Vec3 halfExtents, Quat rotation) const;

    void DumpState(Json& objectJson) const override;
};

}  // namespace offramp
