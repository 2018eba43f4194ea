// ReplaceCar (replace_car.h): swaps each car's placeholder for the painted body of its route colour
// and hands the body's wing parts to the flight.
#include "game/cars/replace_car.h"

#include <array>
#include <string>

#include "game/cars/palettes.h"
#include "game/play/game_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/scene.h"

namespace offramp::game {

namespace {

// Level bands of the shared colour sets.
constexpr int kOwnSetUpTo = 8;
// Each limit is the last level of its band, and SetColor tests them in rising order: level 18 is
// still red, 19 is the first seaGreen, 38 the last purple, and from 39 on the car's `number`
// decides.
constexpr int kRedUpTo = 18;
constexpr int kSeaGreenUpTo = 28;
constexpr int kPurpleUpTo = 38;

// A paint set of five materials, one per route kind in `turn` order, in the chosen palette's
// colours (game/cars/palettes.h).
std::vector<Material> MakeSet(const char* name) {
    // Pick indexes a set by `turn`, so this order has to match kUTurnRight = 0 to kStraight = 4.
    // The text only labels the material; its colour comes from the same index of `colours`.
    static const char* kinds[] = {"U turn Right", "U turn Left", "Left", "Right", "Straight"};
    const std::array<Color, 5>& colours = PaintSetColours(name);
    std::vector<Material> set;
    for (size_t i = 0; i < 5; ++i) set.push_back({std::string(name) + " " + kinds[i], colours[i]});
    return set;
}

// Accepts null, as ChildOf returns it, so the two can be chained over a body that lacks a part.
MeshRenderer* RendererOf(GameObject* g) {
    return g ? g->GetComponent<MeshRenderer>() : nullptr;
}

GameObject* ChildOf(const Ref<GameObject>& g, int i) {
    if (!g) return nullptr;
    Transform* t = g->transform()->GetChild(i);
    return t ? t->gameObject() : nullptr;
}

// The set of colour number `n` (0 purple, 1 seaGreen, 2 red, 3 orange), null for any other.
const std::vector<Material>* SetByNumber(const GameManager& gm, int n) {
    // These numbers don't follow the order of the level bands: red is the first shared band but
    // number 2 here. The pointer leads into the game manager, so a set rebuilt by SetCarPaintSets
    // is seen through the same call.
    switch (n) {
        case 0:
            return &gm.purple;
        case 1:
            return &gm.seaGreen;
        case 2:
            return &gm.red;
        case 3:
            return &gm.orange;
        default:
            return nullptr;
    }
}

}  // namespace

std::vector<Material> OwnCarMaterials() {
    // The route-kind colours the player learns on the first boards.
    return MakeSet("own");
}

// Replaces the sets as a whole in the palette chosen at this moment. Bodies already painted change
// only when their own Repaint runs, which is why RepaintCars calls this first.
void SetCarPaintSets(GameManager& gm) {
    gm.purple = MakeSet("purple");
    gm.red = MakeSet("red");
    gm.seaGreen = MakeSet("seaGreen");
    gm.orange = MakeSet("orange");
}

void ReplaceCar::Reflect(ClassBuilder<ReplaceCar>& c) {
    c.Field("thisCar", &ReplaceCar::thisCar);
    c.Field("carTemplate", &ReplaceCar::carTemplate);
    c.Field("turn", &ReplaceCar::turn);
    c.Field("carMaterials", &ReplaceCar::carMaterials);
    c.Field("oldPosition", &ReplaceCar::oldPosition);
    c.Field("oldScale", &ReplaceCar::oldScale);
    c.Field("oldRotation", &ReplaceCar::oldRotation);
    c.Field("temp", &ReplaceCar::temp);
    c.Field("leftWing", &ReplaceCar::leftWing);
    c.Field("rightWing", &ReplaceCar::rightWing);
    c.Field("number", &ReplaceCar::number);
    c.Field("isSpecialCar", &ReplaceCar::isSpecialCar);
    c.Field("isFireTruck", &ReplaceCar::isFireTruck);
    c.Field("isAmbulance", &ReplaceCar::isAmbulance);
    c.Action("SetColor", &ReplaceCar::SetColor);
    c.Action("GetWings", &ReplaceCar::GetWings);
    c.Action("RandomColors", &ReplaceCar::RandomColors);
}

const Material* ReplaceCar::Pick(const std::vector<Material>& set) const {
    // The result points into `set` and is good only while that vector stays unchanged. With `turn`
    // 4 and a set of four entries the test 4 < 4 fails, so the car gets a warning and null.
    if (turn >= 0 && turn < int(set.size())) return &set[size_t(turn)];
    Log::Warning("ReplaceCar on '" + gameObject()->name + "': route kind " + std::to_string(turn) +
                 " has no entry in a material set of " + std::to_string(set.size()) +
                 " (every set needs one per route kind, 0 to 4); the part keeps its paint");
    return nullptr;
}

// The result is false only when Pick finds no entry for `turn`. A child that is absent or has no
// renderer is skipped, and the result is still true.
bool ReplaceCar::PaintParts(const std::vector<Material>& set) {
    const Material* m = Pick(set);
    if (!m) return false;
    for (int i = 0; i < 3; ++i)
        if (MeshRenderer* r = RendererOf(ChildOf(temp, i))) r->material = *m;
    return true;
}

void ReplaceCar::Start() {
    GameManager* gm = GameManager::Instance.get();
    // Kept for the car's lifetime, so that SetColor goes on using the same set from level 39 on,
    // even after the manager has drawn another number.
    number = gm ? gm->randomNumberForCarColorSelection : 0;
    // The `game::` is needed: inside this class plain `thisCar` means the field, not the marker
    // type.
    auto* marker = GetComponentInChildren<game::thisCar>(true);
    if (!marker) {
        Log::Error("ReplaceCar on '" + gameObject()->name +
                   "': no placeholder carries the thisCar marker; the car keeps its model");
        return;
    }
    thisCar = marker->gameObject();
    oldPosition = thisCar->transform()->position();
    oldRotation = thisCar->transform()->rotation();
    oldScale = thisCar->transform()->localScale();
    // Leaving here keeps the placeholder active and `temp` null, and with a null `temp` both
    // SetColor and Repaint do nothing.
    if (!carTemplate) {
        Log::Error("ReplaceCar on '" + gameObject()->name +
                   "': no carTemplate is set; the car keeps its placeholder model");
        return;
    }
    // The body becomes a child of the car, so it moves with it from now on. The placeholder is
    // switched off only after the body exists.
    temp = Instantiate(carTemplate.get(), oldPosition, oldRotation, transform());
    temp->name = kBodyName;
    temp->transform()->SetLocalScale(oldScale);
    thisCar->SetActive(false);

    // Own paint goes first because SetColor may paint over it. A fire truck on level 12 gets its
    // own material on children 0 and 1, then red on children 0 to 2. An ambulance's own paint is
    // on the body's root, which the band paint doesn't touch.
    PaintOwnParts();
    SetColor();
    temp->tag = "Car";
}

void ReplaceCar::PaintOwnParts() {
    if (isFireTruck) {
        if (const Material* m = Pick(carMaterials))
            for (int i = 0; i < 2; ++i)
                if (MeshRenderer* r = RendererOf(ChildOf(temp, i))) r->material = *m;
    } else if (isAmbulance) {
        if (const Material* m = Pick(carMaterials))
            if (MeshRenderer* r = RendererOf(temp.get())) r->material = *m;
    }
    // Not part of the chain above: a special fire truck gets its own material on children 0 and 1
    // and on the root as well.
    if (isSpecialCar)
        if (const Material* m = Pick(carMaterials))
            if (MeshRenderer* r = RendererOf(temp.get())) r->material = *m;
}

void ReplaceCar::Repaint() {
    if (!temp) return;
    // The own set was built in the former palette's colours, so it is made anew before either
    // paint step reads it.
    carMaterials = OwnCarMaterials();
    PaintOwnParts();
    SetColor();
}

void RepaintCars(Scene& scene) {
    GameManager* gm = GameManager::Instance.get();
    // The shared sets have to be rebuilt before the loop, or cars from level 9 on would be painted
    // in the old palette again.
    if (gm) SetCarPaintSets(*gm);
    for (GameObject* root : scene.roots())
        for (ReplaceCar* paint : root->GetComponentsInChildren<ReplaceCar>(true)) paint->Repaint();
}

void ReplaceCar::SetColor() {
    // A special car keeps what PaintOwnParts gave it; neither the band paint nor the wing lookup
    // below runs for it.
    if (isSpecialCar || !temp) return;
    // Done before the manager is looked up, so the wings are found even without one.
    GetWings();
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    const int level = gm->currentLevel;
    const bool hasChild = temp->transform()->childCount() >= 1;
    if (level <= kOwnSetUpTo) {
        if (hasChild && RendererOf(ChildOf(temp, 0))) PaintParts(carMaterials);
    } else if (level <= kRedUpTo) {
        if (hasChild) PaintParts(gm->red);
    } else if (level <= kSeaGreenUpTo) {
        if (hasChild) PaintParts(gm->seaGreen);
    } else if (level <= kPurpleUpTo) {
        if (hasChild) PaintParts(gm->purple);
    } else if (const std::vector<Material>* set = SetByNumber(*gm, number)) {
        PaintParts(*set);
    }
}

// The wings are two of the three children that PaintParts colours, so the template's child order
// matters to both.
void ReplaceCar::GetWings() {
    leftWing = ChildOf(temp, 1);
    rightWing = ChildOf(temp, 2);
}

void ReplaceCar::RandomColors() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    // Reads the manager's current selection, not this car's `number`. SetNumber comes after the
    // painting, so its result counts for later calls only.
    if (const std::vector<Material>* set = SetByNumber(*gm, gm->randomNumberForCarColorSelection))
        PaintParts(*set);
    gm->SetNumber();
}

}  // namespace offramp::game
