// CarSmoothPathFollow2D (car_smooth_path_follow_2d.h): the map's progress strip, driven along its
// path up to the current level.
#include "game/menu/car_smooth_path_follow_2d.h"

#include <cmath>
#include <string>

#include "platform/core/fmath.h"
#include "platform/core/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"

namespace offramp::game {

// Two preparations must both finish before the car moves. OnEnable looks up the stop and the fill
// amount and starts the road fill, whose completion sets startCar, while Start checks the waypoint
// count and sets pathReady_. From then on Update evaluates the curve at t, steps the car towards
// that point, advances t and switches segments through SetSegment until end is set.
void CarSmoothPathFollow2D::Reflect(ClassBuilder<CarSmoothPathFollow2D>& c) {
    c.Field("RoadFill", &CarSmoothPathFollow2D::RoadFill);
    c.Field("waypoints", &CarSmoothPathFollow2D::waypoints);
    c.Field("speed", &CarSmoothPathFollow2D::speed);
    c.Field("t", &CarSmoothPathFollow2D::t);
    c.Field("p0", &CarSmoothPathFollow2D::p0);
    c.Field("p1", &CarSmoothPathFollow2D::p1);
    c.Field("p2", &CarSmoothPathFollow2D::p2);
    c.Field("p3", &CarSmoothPathFollow2D::p3);
    c.Field("end", &CarSmoothPathFollow2D::end);
    c.Field("carStopAt", &CarSmoothPathFollow2D::carStopAt);
    c.Field("levelNo", &CarSmoothPathFollow2D::levelNo);
    c.Field("fillValues", &CarSmoothPathFollow2D::fillValues);
    c.Field("CarStopValues", &CarSmoothPathFollow2D::CarStopValues);
    c.Field("startCar", &CarSmoothPathFollow2D::startCar);
}

void CarSmoothPathFollow2D::OnEnable() {
    levelNo = 1;
    // Both tables are checked before either is read, so each needs at least two entries. Returning
    // here also skips the fill, whose completion is what lets the car go.
    if (levelNo >= int(CarStopValues.size()) || levelNo >= int(fillValues.size())) {
        Log::Error("CarSmoothPathFollow2D on '" + name() +
                   "': fillValues and CarStopValues need an entry at index " +
                   std::to_string(levelNo) + "; the road stays as it is");
        return;
    }
    carStopAt = CarStopValues[size_t(levelNo)];
    Image* road = RoadFill.get();
    if (!road) {
        Log::Error("CarSmoothPathFollow2D on '" + name() +
                   "': RoadFill is not set; the road cannot fill");
        return;
    }
    Ref<CarSmoothPathFollow2D> self(this);
    Tweens::FillAmount(road, fillValues[size_t(levelNo)], kFillSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (CarSmoothPathFollow2D* car = self.get()) car->startCar = true;
        });
}

void CarSmoothPathFollow2D::Start() {
    if (waypoints.size() < 4) {
        Log::Error("At least 4 waypoints are needed for a smooth path with Catmull-Rom splines.");
        return;
    }
    // The first segment uses waypoints 0, 1, 2 and 3, so the car heads from waypoint 1 to 2 and
    // waypoint 0 only shapes the curve.
    SetSegment(1);
    pathReady_ = true;
}

void CarSmoothPathFollow2D::SetSegment(int k) {
    // Clamping repeats the end points where the curve runs out of neighbours: with five waypoints,
    // k = 3 gives 2, 3, 4, 4.
    int last = int(waypoints.size()) - 1;
    p0 = Clamp(k - 1, 0, last);
    p1 = Clamp(k, 0, last);
    p2 = Clamp(k + 1, 0, last);
    p3 = Clamp(k + 2, 0, last);
}

Vec2 CarSmoothPathFollow2D::Waypoint(int index, bool& ok) const {
    GameObject* w =
        index >= 0 && index < int(waypoints.size()) ? waypoints[size_t(index)].get() : nullptr;
    if (!w) {
        // The flag is only ever lowered, so a caller can set it once, look up several waypoints
        // and test it at the end.
        ok = false;
        return {};
    }
    Vec3 p = w->transform()->position();
    return {p.x, p.y};
}

Vec2 CarSmoothPathFollow2D::CurvePoint(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float u) {
    float u2 = u * u, u3 = u2 * u;
    auto sum = [&](float pa, float pb, float pc, float pd) {
        // At u = 0 the sum is 2 * pb and at u = 1 it is 2 * pc, hence the scale near one half. For
        // a coordinate of 4 at the segment's start, y comes out as 4 and x as 3.76.
        return 2 * pb + (pc - pa) * u + (2 * pa - 5 * pb + 4 * pc - pd) * u2 +
               (-pa + 3 * pb - 3 * pc + pd) * u3;
    };
    return {kCurveScaleX * sum(a.x, b.x, c.x, d.x), kCurveScaleY * sum(a.y, b.y, c.y, d.y)};
}

void CarSmoothPathFollow2D::Update() {
    // Without a valid path (the waypoint error) the car stays put rather than reading
    // waypoints that are not there.
    if (end || !startCar || !pathReady_) return;
    bool ok = true;
    Vec2 a = Waypoint(p0, ok), b = Waypoint(p1, ok), c = Waypoint(p2, ok), d = Waypoint(p3, ok);
    if (!ok) return;  // a waypoint was destroyed; nothing to drive towards

    Vec2 point = CurvePoint(a, b, c, d, t);
    Transform* car = transform();
    Vec3 here = car->position();
    // The step is capped at speed times the frame time, so the car trails the curve point when
    // that is further away and never passes it.
    Vec2 moved = Vec2::MoveTowards({here.x, here.y}, point, speed * Time::deltaTime());
    car->SetPosition({moved.x, moved.y, 0});
    // Atan2 measures from the x axis, but the car points along its up axis, hence the 90 degrees
    // less: travel straight to the right gives -90.
    float angle = fm::Atan2(point.y - moved.y, point.x - moved.x) * kRad2Deg - 90;
    car->SetEulerAngles({0, 0, angle});

    // The straight distance stands in for the curve's length. At speed 5 and length 10, t grows by
    // 0.01 in a 0.02 s frame, so the segment takes about two seconds.
    float length = Vec2::Distance(b, c);
    // Two waypoints on the same spot make an empty segment: it is done at once.
    t = length > 0 ? t + speed * Time::deltaTime() / length : 1;
    if (t >= 1) {
        t = 0;
        int k = p1 + 1;
        // Here k is the waypoint just reached. With carStopAt 4 the segments into 2 and 3 carry
        // on, and the one into 4 ends the drive.
        if (k >= carStopAt) end = true;
        SetSegment(k);
    }
}

}  // namespace offramp::game
