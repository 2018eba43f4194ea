// PadestrainScript (padestrain_script.h): the pedestrian's walk along its loop and what a car that
// runs into it costs.
#include "game/hazards/padestrain_script.h"

#include <algorithm>

#include "game/art/names.h"
#include "game/audio/audiomanager.h"
#include "game/cars/waypoint_manager.h"
#include "game/hazards/level_manager.h"
#include "game/play/game_manager.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"

namespace offramp::game {

namespace {
constexpr float kArrived = 0.01f;
// Divides a unit vector, so the knock is about 0.83 of a unit long.
constexpr float kKnockDivisor = 1.2f;
}  // namespace

void PadestrainScript::Reflect(ClassBuilder<PadestrainScript>& c) {
    c.Field("waypoints", &PadestrainScript::waypoints);
    c.Field("moveSpeed", &PadestrainScript::moveSpeed);
    c.Field("rotationSpeed", &PadestrainScript::rotationSpeed);
    c.Computed("currentWaypointIndex",
               [](const PadestrainScript& p) { return Json(p.currentWaypointIndexState()); });
    c.Field("anim", &PadestrainScript::anim);
    c.Field("stars", &PadestrainScript::stars);
    c.Field("arrow", &PadestrainScript::arrow);
}

void PadestrainScript::Start() {
    anim = GetComponent<Animator>();
    // An empty list leaves the pedestrian standing where the scene put it and keeps waypoints[0]
    // below valid.
    if (waypoints.empty()) return;
    if (waypoints[0]) transform()->SetPosition(waypoints[0]->transform()->position());
    StartCoroutine(MoveToWaypoints());
}

Task PadestrainScript::MoveToWaypoints() {
    while (currentWaypointIndex < int(waypoints.size())) {
        Transform* t = transform();
        const Ref<GameObject>& wp = waypoints[size_t(currentWaypointIndex)];
        const Vec3 target = wp ? wp->transform()->position() : t->position();
        const float dt = Time::deltaTime();
        const Vec3 d = target - t->position();
        // Standing on the target, the look rotation of the zero vector is the identity.
        const Quat look =
            d.Normalized() == Vec3::Zero() ? Quat::Identity() : Quat::LookRotation(d, Vec3::Up());
        t->SetRotation(Quat::Slerp(t->rotation(), look, rotationSpeed * dt));
        t->SetPosition(Vec3::MoveTowards(t->position(), target, moveSpeed * dt));
        if (anim) anim->SetBool(art::anim::kWalk, true);
        if (Vec3::Distance(t->position(), target) < kArrived) {
            if (anim) anim->SetBool(art::anim::kWalk, false);
            // The pause shows where the pedestrian goes next: it turns to face its next point,
            // so one about to step off the verge stands facing the road for that second.
            const int next = (currentWaypointIndex + 1) % int(waypoints.size());
            if (const Ref<GameObject>& n = waypoints[size_t(next)])
                StartCoroutine(TurnToward(n->transform()->position()));
            co_await WaitForSeconds(1);
            currentWaypointIndex = next;
        }
        co_await NextFrame{};
    }
}

Task PadestrainScript::TurnToward(Vec3 target) {
    // Turned within about a third of the pause, the way a person looks before crossing.
    const float until = Time::time() + kTurnTime;
    while (Time::time() < until) {
        Transform* t = transform();
        const Vec3 d = Vec3{target.x - t->position().x, 0, target.z - t->position().z};
        if (d.Normalized() == Vec3::Zero()) co_return;
        t->SetRotation(Quat::Slerp(t->rotation(), Quat::LookRotation(d, Vec3::Up()),
                                   std::min(1.0f, Time::deltaTime() * 3 / kTurnTime)));
        co_await NextFrame{};
    }
}

void PadestrainScript::OnTriggerEnter(BoxCollider* other) {
    if (!other) return;
    GameObject* car = other->gameObject();
    if (!car->CompareTag("Car")) return;
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    // After the level's failure has latched a car that meets a pedestrian changes nothing.
    if (LevelManager* lm = LevelManager::Instance.get(); lm && lm->LevelLost()) return;
    // Counted before the test: a count of 0 becomes 1 and the hit goes on, while 1 from an earlier
    // crash becomes 2 and the contact is dropped.
    gm->signalCount += 1;
    // Only the first hazard contact of the move in progress counts.
    if (gm->signalCount != 1) return;
    if (arrow) Destroy(arrow.get());
    if (stars) stars->Play();
    moveSpeed = 0;
    gm->signalCount = 0;
    Transform* t = transform();
    const Vec3 p = t->position();
    // With the car at (0, 0, 0) and the pedestrian at (3, 0, 4), n is (0.6, 0, 0.8) and the shift
    // about (0.5, 0, 0.67).
    const Vec3 n = (p - car->transform()->position()).Normalized();
    t->SetPosition({p.x + n.x / kKnockDivisor, p.y, p.z + n.z / kKnockDivisor});
    if (anim) anim->SetTrigger(art::anim::kHit);
    auto* controller = car->GetComponent<WaypointManager>();
    if (controller && controller->ambulance)
        if (Audiomanager* a = Audiomanager::Instance.get())
            if (a->ambulanceClip) a->ambulanceClip->Pause();
    if (controller) controller->isMoving = false;
    gm->noCarMove = true;
    // Run on the LevelManager, so the failure sequence does not hang on this pedestrian staying
    // active.
    if (LevelManager* lm = LevelManager::Instance.get())
        lm->StartCoroutine(lm->DelayPadFailCaller());
}

}  // namespace offramp::game
