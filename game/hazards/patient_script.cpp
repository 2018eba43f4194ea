// The emergency vehicle's destinations (patient_script.h), one section each: the burning site and
// the patient.
#include "game/hazards/patient_script.h"

#include "game/audio/audiomanager.h"
#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"

namespace offramp::game {

namespace {

// Takes a pointer to member, so one helper can pause any of the manager's sources; a missing
// manager or an unset source is skipped silently.
void PauseSource(Ref<AudioSource> Audiomanager::*source) {
    if (Audiomanager* a = Audiomanager::Instance.get())
        if (AudioSource* s = (a->*source).get()) s->Pause();
}

// The emergency vehicle's controller when `other` belongs to it, else null.
WaypointManager* EmergencyVehicle(BoxCollider* other) {
    // The tag test comes first, so the controller lookup runs only for cars; an ordinary car has
    // `ambulance` false and yields null, which makes both trigger handlers return early.
    if (!other || !other->gameObject()->CompareTag("Car")) return nullptr;
    auto* c = other->gameObject()->GetComponent<WaypointManager>();
    return c && c->ambulance ? c : nullptr;
}

// Both kinds hand their indicator to the referee on levels with a special vehicle.
void HandCounter(const Ref<GameObject>& counter) {
    // Each call overwrites the referee's single Counter, so with several sites the last one to
    // start wins. Without a referee or a current level nothing is handed over.
    GameManager* gm = GameManager::Instance.get();
    LevelInfo* e = gm ? gm->CurrentEntry() : nullptr;
    if (e && !e->SpecialCars.empty()) gm->Counter = counter;
}

}  // namespace

// [SECTION] PatientScript

void PatientScript::Reflect(ClassBuilder<PatientScript>& c) {
    c.Instance(&PatientScript::Instance);
    c.Field("fire", &PatientScript::fire);
    c.Field("smoke", &PatientScript::smoke);
    c.Field("water", &PatientScript::water);
    c.Field("explosion", &PatientScript::explosion);
    c.Field("completeSmoke", &PatientScript::completeSmoke);
    c.Field("destroying", &PatientScript::destroying);
    c.Field("Counter", &PatientScript::Counter);
    c.Field("specialCarOnService", &PatientScript::specialCarOnService);
    c.Action("CarExplosion", &PatientScript::CarExplosion);
}

void PatientScript::Awake() {
    ClaimInstance(Instance, this);
}

void PatientScript::Start() {
    HandCounter(Counter);
}

void PatientScript::OnTriggerEnter(BoxCollider* other) {
    if (!EmergencyVehicle(other)) return;
    if (fire) {
        fire->Stop();
        if (smoke) smoke->Stop();
        Destroy(fire->gameObject());
        if (smoke) Destroy(smoke->gameObject());
    }
    // Independent of the fire above: a site with no fire set still has its smoke stopped and its
    // water started.
    if (water) {
        if (smoke) smoke->Stop();
        water->Play();
    }
    StartCoroutine(DestroyObject());
}

void PatientScript::CarExplosion() {
    if (specialCarOnService) return;
    // A site already removed stays removed; its sequence could not run on a hidden object.
    if (!gameObject()->activeInHierarchy()) return;
    GameManager* gm = GameManager::Instance.get();
    LevelInfo* e = gm ? gm->CurrentEntry() : nullptr;
    // Goes off only once the count is used up: 1 returns here, 0 or less carries on to the
    // explosion.
    if (!e || e->movesForSpecialVehicle > 0) return;
    if (fire) fire->Stop();
    if (smoke) smoke->Stop();
    if (explosion) explosion->Play();
    // Set before the coroutine starts, because DestroyObject reads it once on entry to choose
    // between the 0.5 s and the 3 s ending.
    destroying = true;
    StartCoroutine(DestroyObject());
}

Task PatientScript::DestroyObject() {
    if (destroying) {
        co_await WaitForSeconds(0.5f);
        PauseSource(&Audiomanager::ambulanceClip);
        // Cleared so that a later run takes the served path unless CarExplosion sets the flag
        // again.
        destroying = false;
        gameObject()->SetActive(false);
        co_return;
    }
    co_await WaitForSeconds(3.0f);
    PauseSource(&Audiomanager::WinSound);
    PauseSource(&Audiomanager::ambulanceClip);
    if (water) water->Stop();
    if (completeSmoke) completeSmoke->gameObject()->SetActive(true);
    // The site is hidden, not destroyed, so a later CarExplosion call still finds the object and
    // stops at its activeInHierarchy test.
    gameObject()->SetActive(false);
}

// [SECTION] PatientScriptV2

void PatientScriptV2::Reflect(ClassBuilder<PatientScriptV2>& c) {
    c.Field("help", &PatientScriptV2::help);
    c.Field("happy", &PatientScriptV2::happy);
    c.Field("Counter", &PatientScriptV2::Counter);
}

void PatientScriptV2::Start() {
    HandCounter(Counter);
}

void PatientScriptV2::OnTriggerEnter(BoxCollider* other) {
    if (!EmergencyVehicle(other)) return;
    if (help) help->SetActive(false);
    if (happy) happy->SetActive(true);
    // Served: the level can no longer fail for moves.
    GameManager* gm = GameManager::Instance.get();
    // Marks the first special car of the level, not the one that entered; an empty list or a null
    // first entry is skipped.
    if (LevelInfo* e = gm ? gm->CurrentEntry() : nullptr;
        e && !e->SpecialCars.empty() && e->SpecialCars[0])
        if (auto* vehicle = e->SpecialCars[0]->GetComponent<WaypointManager>())
            vehicle->specialCarMoved = true;
    PauseSource(&Audiomanager::ambulanceClip);
    StartCoroutine(DestroyObject());
}

Task PatientScriptV2::DestroyObject() {
    co_await WaitForSeconds(2.0f);
    // Unlike the burning site, the patient is destroyed outright, so this component goes with it.
    Destroy(gameObject());
}

}  // namespace offramp::game
