// The paint set-up of a built car (car_paint.h): its body template, colour and wing parts by route
// kind and vehicle.
#include "game/level/car_paint.h"

#include <string>

#include "game/art/names.h"
#include "game/cars/replace_car.h"
#include "game/level/level_routes.h"
#include "platform/anim/animator.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"

namespace offramp::game::level {

namespace {

int TurnOf(RouteKind r) {
    switch (r) {
        case RouteKind::UTurnRight:
            return ReplaceCar::kUTurnRight;
        case RouteKind::UTurnLeft:
            return ReplaceCar::kUTurnLeft;
        case RouteKind::Left:
            return ReplaceCar::kLeft;
        case RouteKind::Right:
            return ReplaceCar::kRight;
        case RouteKind::Straight:
            return ReplaceCar::kStraight;
    }
    return ReplaceCar::kStraight;
}

GameObject* Part(Scene& s, const char* name, GameObject* parent, const char* mesh, Vec3 at,
                 bool shadow = false) {
    GameObject* g = s.CreateObject(name, parent);
    g->transform()->SetLocalPosition(at);
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.name = mesh;
    r->castsShadow = shadow;
    return g;
}

// The sedan assembled from parts: body 0, left wing 1, right wing 2 (folded along the sides,
// hinged near the middle), then cabin and wheels, which keep their own colours.
GameObject* BuildSedan(Scene& t, const std::string& name) {
    GameObject* root = t.CreateObject(name);
    Part(t, "body", root, art::mesh::kCarBody, {0, 0, 0}, true);
    Part(t, "leftWing", root, art::mesh::kWing, {-0.2f, 0.2f, 0.2f});
    Part(t, "rightWing", root, art::mesh::kWing, {0.2f, 0.2f, 0.2f});
    GameObject* cabin = Part(t, "cabin", root, art::mesh::kCabin, {0, 0.2f, 0});
    cabin->GetComponent<MeshRenderer>()->material.color = kCabinColor;
    const Vec3 wheels[] = {{-0.21f, 0.08f, 0.28f},
                           {0.21f, 0.08f, 0.28f},
                           {-0.21f, 0.08f, -0.28f},
                           {0.21f, 0.08f, -0.28f}};
    for (const Vec3& w : wheels) Part(t, "wheel", root, art::mesh::kWheel, w);
    return root;
}

}  // namespace

// A car's colour tells its route kind: the first boards' own set (the paint sets of later
// levels recolour it).
Color RouteColor(RouteKind r) {
    return OwnCarMaterials()[size_t(TurnOf(r))].color;
}

float RoofHeight(CarKind k) {
    switch (k) {
        case CarKind::Car:
        case CarKind::Taxi:
            return kCarHeight;  // above the cabin and the taxi's sign
        case CarKind::Ambulance:
            return 0.47f;  // the rear box and its beacons
        case CarKind::FireTruck:
            return 0.41f;  // the ladder and the cab's beacons
        case CarKind::Bulldozer:
            return 0.57f;  // the cab roof's beacon
        case CarKind::Truck:
            return 0.52f;  // the cargo box's roof edge
    }
    return kCarHeight;
}

const char* VehicleMesh(CarKind k) {
    switch (k) {
        case CarKind::Car:
            return art::mesh::kCar;
        case CarKind::Taxi:
            return art::mesh::kTaxi;
        case CarKind::Ambulance:
            return art::mesh::kAmbulance;
        case CarKind::FireTruck:
            return art::mesh::kFireTruck;
        case CarKind::Bulldozer:
            return art::mesh::kBulldozer;
        case CarKind::Truck:
            return art::mesh::kTruck;
    }
    return art::mesh::kCar;
}

GameObject* CarBodyTemplate(CarKind kind) {
    Scene& templates = Engine::Current().templates();
    const std::string name = std::string("carBody ") + CarKindName(kind);
    if (GameObject* existing = templates.Find(name)) return existing;
    if (kind == CarKind::Car) return BuildSedan(templates, name);
    GameObject* root = templates.CreateObject(name);
    auto* r = root->AddComponent<MeshRenderer>();
    r->mesh = VehicleMesh(kind);
    r->material.name = r->mesh;
    return root;
}

void AttachCarPaint(Scene& scene, const CarSpec& carFile, GameObject* body) {
    auto* model = body->GetComponent<MeshRenderer>();
    if (!model) return;
    // The built model becomes the placeholder: its mesh moves to a marked child, and the body
    // object keeps the animator that shakes and lifts whatever body it holds.
    GameObject* placeholder = scene.CreateObject(carFile.id + ".model", body);
    auto* moved = placeholder->AddComponent<MeshRenderer>();
    moved->mesh = model->mesh;
    moved->material = model->material;
    moved->castsShadow = model->castsShadow;
    // The length stretch rides on the placeholder's scale, which the new body takes over.
    placeholder->transform()->SetLocalScale(model->meshScale);
    placeholder->AddComponent<game::thisCar>();
    model->SetEnabled(false);

    auto* paint = body->AddComponent<ReplaceCar>();
    paint->carTemplate = CarBodyTemplate(carFile.kind);
    paint->turn = TurnOf(carFile.route);
    paint->carMaterials = OwnCarMaterials();
    // Only ordinary cars fly; every other kind keeps its own paint and grows no wings.
    paint->isSpecialCar = carFile.kind != CarKind::Car;
    paint->isAmbulance = carFile.kind == CarKind::Ambulance;
}

}  // namespace offramp::game::level
