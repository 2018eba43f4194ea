// PatientScript: a burning site that the emergency vehicle must reach before its moves run
// out.
//
// This is the part level play needs: the static instance, the on-service flag the car sets and
// clears, and the explosion check every move of a special-vehicle level makes. The site's own
// trigger (water when the vehicle arrives) and its set-up belong to the hazards work and join
// this class there.
#pragma once

#include "platform/anim/animator.h"
#include "platform/runtime/game_object.h"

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
    // Explodes the site when the vehicle's moves are used up and it is not under way.
    void CarExplosion();
    // Removes the site (0.5 s after an explosion, 3 s after the fire is out).
    Task DestroyObject();
};

}  // namespace offramp::game
