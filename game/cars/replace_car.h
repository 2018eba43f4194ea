// Car paint and wings. Cars are authored with a placeholder model; before the first frame each
// car's ReplaceCar puts a fresh body from its template in the placeholder's place and paints
// it. The paint tells the car's route kind (one material per kind) and follows the level: the
// first band of levels uses the car's own set, the next bands one shared colour set each, and
// from index 39 on the set drawn for the level. The same step finds the two wing parts that a
// flying car opens.
//
// `thisCar` marks the placeholder model; `CHANGEcAR` is a marker nothing refers to. Field and
// class names are the game design's own, letter for letter.
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/runtime/game_object.h"

namespace offramp::game {

class GameManager;
}  // namespace offramp::game
namespace offramp {
class Scene;
}
namespace offramp::game {

// The placeholder model's marker; no fields, no behaviour.
class thisCar : public Component {
    OFFRAMP_CLASS(thisCar)
   public:
    static void Reflect(ClassBuilder<thisCar>&) {}
};

// A marker of the level content that nothing refers to.
class CHANGEcAR : public Component {
    OFFRAMP_CLASS(CHANGEcAR)
   public:
    static void Reflect(ClassBuilder<CHANGEcAR>&) {}
};

class ReplaceCar : public Component {
    OFFRAMP_CLASS(ReplaceCar)
   public:
    // Route kinds as `turn` numbers them, each an index into every material set.
    static constexpr int kUTurnRight = 0, kUTurnLeft = 1, kLeft = 2, kRight = 3, kStraight = 4;
    // The name every created body is given.
    static constexpr const char* kBodyName = "Sedan Car Yellow";

    // [SECTION] Fields, in the design's declaration order
    Ref<GameObject> thisCar;
    Ref<GameObject> carTemplate;
    // "0: U turn Rigght, 1: U turn left, 2: Left, 3: Right, 4: Straight"
    int turn = 0;
    std::vector<Material> carMaterials;
    Vec3 oldPosition;
    Vec3 oldScale;
    Quat oldRotation;
    Ref<GameObject> temp;
    Ref<GameObject> leftWing;
    Ref<GameObject> rightWing;
    int number = 0;
    bool isSpecialCar = false;
    bool isFireTruck = false;
    bool isAmbulance = false;

    static void Reflect(ClassBuilder<ReplaceCar>& c);

    // Creates the body in the placeholder's place and paints it.
    void Start() override;
    // Paints the body's three parts from the set of the level's band.
    void SetColor();
    // Takes the body's children 1 and 2 as the wing parts.
    void GetWings();
    // Repaints with the colour set now selected on the game manager and draws a new selection.
    void RandomColors();

    // [SECTION] Ours
    // Paints the body again from the sets of the palette now chosen (the player changed it).
    void Repaint();

   private:
    // The own material of the special kinds, before the paint by level band.
    void PaintOwnParts();
    // Gives children 0, 1 and 2 of the body entry `turn` of `set`; false when a part is missing.
    bool PaintParts(const std::vector<Material>& set);
    // Entry `turn` of `set`, or null (with a warning) when the set is too short.
    const Material* Pick(const std::vector<Material>& set) const;
};

// The four shared colour sets (purple, red, seaGreen, orange), five route kinds each, as the
// gameplay scene gives them to its GameManager.
void SetCarPaintSets(GameManager& gm);
// The car's own set: the route-kind colours of the first levels.
std::vector<Material> OwnCarMaterials();
// Repaints every car of `scene` in the palette now chosen.
void RepaintCars(Scene& scene);

}  // namespace offramp::game
