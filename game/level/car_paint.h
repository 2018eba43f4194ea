// The paint set-up of a built car: its body object gets a ReplaceCar with the body template of
// the car's kind, its route kind and its own material set, and the body's model becomes the
// placeholder (marked `thisCar`) that ReplaceCar swaps for the painted body before the first
// frame. Ordinary cars get the body assembled from parts, whose children 1 and 2 are the wings
// a flight opens; the other kinds keep one mesh and their own paint.
#pragma once

#include "game/level/level_file.h"
#include "platform/core/math.h"

namespace offramp {
class Scene;
class GameObject;
}  // namespace offramp

namespace offramp::game::level {

// The glass cabin of the assembled sedan: light, so the route arrow on its roof shows dark.
inline constexpr Color kCabinColor{0.85f, 0.9f, 0.95f, 1};
// The route arrow on a car's roof: near-black ink, which keeps well over 3 : 1 against the
// light cabin under the board's light (white on it read as nothing, about 1.05 : 1).
inline constexpr Color kRouteArrowColor{0.08f, 0.09f, 0.13f, 1};
// How much larger than its mesh the roof arrow is drawn: big enough to read at a glance on a
// phone, still inside the roof of the narrowest car.
inline constexpr float kRouteArrowScale = 1.2f;
// The height of a vehicle kind's highest part (cargo box, ladder, beacons), where its route
// arrow lies.
float RoofHeight(CarKind kind);
// The route kind's body colour on the first boards (the paint sets of later levels recolour).
Color RouteColor(RouteKind r);

// Sets up the paint of the car whose body (child 2, with the animator and the model's mesh) is
// `body`.
void AttachCarPaint(Scene& scene, const CarSpec& carFile, GameObject* body);

// The renderer's mesh name of a vehicle kind ("car", "taxi", "fire_truck", ...).
const char* VehicleMesh(CarKind kind);

// The body template of a kind, kept in the engine's templates across loads.
GameObject* CarBodyTemplate(CarKind kind);

}  // namespace offramp::game::level
