// CarSmoothPathFollow2D: the road-progress strip of the level map. When the object is enabled
// the road image fills up to the mark of `levelNo`; then a small car drives a smooth curve
// through the waypoints (their x and y) and stops at waypoint `carStopAt`.
//
// The curve is a Catmull-Rom segment from waypoint p1 to p2 (p0 and p3 shape it). Its point is
// taken at 0.47 of the spline's x and 0.5 of its y: the spline's sum is twice the point, and the
// x factor is 0.47 by design, so the car's track runs slightly inside the waypoints' x. The
// car steps towards that point at `speed`, turns its own up axis along its travel, and the
// curve parameter advances at `speed` over the segment's length. The car stops when it
// completes the segment into waypoint `carStopAt` (the first one, into waypoint 2, when
// `carStopAt` is 2 or less).
//
// `levelNo` is set to 1 on every enable, so index 1 of `fillValues` and `CarStopValues` must
// exist. Fewer than four waypoints is a scene error: it is logged and the car stays where it is.
#pragma once

#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {
class Image;
}

namespace offramp::game {

class CarSmoothPathFollow2D : public Component {
    OFFRAMP_CLASS(CarSmoothPathFollow2D)
   public:
    // The road image whose fill amount (0 to 1) shows the progress.
    Ref<Image> RoadFill;
    // The car's path points; only their x and y are used.
    std::vector<Ref<GameObject>> waypoints;
    // Travel speed in world units per second, also the pace of the curve parameter.
    float speed = 5;
    // Position on the current curve segment, 0 to 1.
    float t = 0;
    // The four waypoints of the current segment; the car travels from p1 towards p2.
    int p0 = 0, p1 = 0, p2 = 0, p3 = 0;
    // The car has reached its stop.
    bool end = false;
    // Waypoint index at which the car stops.
    int carStopAt = 0;
    // Index into the two tables below; set to 1 whenever the object is enabled.
    int levelNo = 0;
    // Fill amount of RoadFill per index.
    std::vector<float> fillValues;
    // Stop waypoint per index.
    std::vector<int> CarStopValues;
    // The fill animation has finished and the car may move.
    bool startCar = false;

    // Seconds the road takes to fill.
    static constexpr float kFillSeconds = 0.5f;
    // Scale of the spline's sum in x and in y (see the file comment).
    static constexpr float kCurveScaleX = 0.47f;
    static constexpr float kCurveScaleY = 0.5f;

    static void Reflect(ClassBuilder<CarSmoothPathFollow2D>& c);

    // Sets the stop and starts the road fill.
    void OnEnable() override;
    // Checks the waypoints and sets up the first segment.
    void Start() override;
    // Drives the car along the curve until its stop.
    void Update() override;

    // The curve point at `u` for the points a..d (x and y), scaled as described above.
    static Vec2 CurvePoint(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float u);

   private:
    void SetSegment(int k);
    Vec2 Waypoint(int index, bool& ok) const;

    bool pathReady_ = false;
};

}  // namespace offramp::game
