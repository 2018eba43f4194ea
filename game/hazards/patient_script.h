// The places an emergency vehicle serves: a burning site (`PatientScript`) and a patient calling
// for help (`PatientScriptV2`).
//
// Both are trigger volumes on the vehicle's route that react to the emergency vehicle only (a
// car tagged "Car" whose controller has `ambulance` set). Served, a burning site turns its
// smoke into water and goes 3 s later with the finishing smoke left behind; a patient shows its
// happy sign and goes 2 s later. A burning site also explodes when the level's moves for the
// vehicle run out before the vehicle set off (`CarExplosion`, tried on every move). While the
// level has a special vehicle, each site hands its move-spent indicator to the referee, which
// flashes it on every move.
#pragma once

#include "platform/anim/animator.h"
#include "platform/runtime/game_object.h"

namespace offramp {
class BoxCollider;
}

namespace offramp::game {

class PatientScript : public Component {
    OFFRAMP_CLASS(PatientScript)
   public:
    static inline Ref<PatientScript> Instance;

    Ref<ParticleSystem> fire;
    Ref<ParticleSystem> smoke;
    Ref<ParticleSystem> water;
    Ref<ParticleSystem> explosion;
    Ref<ParticleSystem> completeSmoke;
    bool destroying = false;
    Ref<GameObject> Counter;
    // The emergency vehicle is under way; blocks the explosion.
    bool specialCarOnService = false;

    static void Reflect(ClassBuilder<PatientScript>& c);

    // Claims the instance.
    void Awake() override;
    // Hands `Counter` to the referee when the level has a special vehicle.
    void Start() override;
    // The emergency vehicle arrived: the fire goes out and the site is removed 3 s later.
    void OnTriggerEnter(BoxCollider* other) override;
    // Explodes the site when the vehicle's moves are used up and it is not under way.
    void CarExplosion();
    // Removes the site (0.5 s after an explosion, 3 s after the fire is out).
    Task DestroyObject();
};

class PatientScriptV2 : public Component {
    OFFRAMP_CLASS(PatientScriptV2)
   public:
    Ref<GameObject> help;
    Ref<GameObject> happy;
    Ref<GameObject> Counter;

    static void Reflect(ClassBuilder<PatientScriptV2>& c);

    // Hands `Counter` to the referee when the level has a special vehicle.
    void Start() override;
    // The emergency vehicle arrived: happy sign, siren off, the patient goes 2 s later.
    void OnTriggerEnter(BoxCollider* other) override;
    // Removes the patient 2 s (scaled) later.
    Task DestroyObject();
};

}  // namespace offramp::game
