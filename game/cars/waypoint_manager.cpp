// WaypointManager (waypoint_manager.h), in the order of a car's life: set-up, the tap, the drive,
// the crash and the drive back, the special courses. docs/game_flow.md follows a tap through it.
#include "game/cars/waypoint_manager.h"

#include <algorithm>

#include "game/art/names.h"
#include "game/audio/audiomanager.h"
#include "game/audio/haptics.h"
#include "game/cars/camera_nudge.h"
#include "game/cars/crash_mark.h"
#include "game/cars/replace_car.h"
#include "game/hazards/level_manager.h"
#include "game/hazards/patient_script.h"
#include "game/play/game_manager.h"
#include "game/play/show.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {
// Distances in world units. StepToward lands exactly on a target closer than its step, so even the
// tight 0.01 for recorded points is met.
constexpr float kWaypointReached = 0.1f;
constexpr float kRecordedPointReached = 0.01f;
constexpr float kHomeReached = 0.1f;
constexpr float kFacingDistance = 0.01f;
// Replaces `rotspeed` for a car with an empty `carsList`. At 60 frames a second the turn factor is
// 100 / 60, about 1.67, which is past the 1 that stands for the whole turn.
constexpr float kFreeCarTurnRate = 100.0f;
}  // namespace

void WaypointManager::Reflect(ClassBuilder<WaypointManager>& c) {
    c.Field("carCollected", &WaypointManager::carCollected);
    c.Field("anim", &WaypointManager::anim);
    c.Field("carsList", &WaypointManager::carsList);
    c.Field("carsList2", &WaypointManager::carsList2);
    c.Field("waypoints", &WaypointManager::waypoints);
    c.Field("visitedWaypoints", &WaypointManager::visitedWaypoints);
    c.Field("visitedRotations", &WaypointManager::visitedRotations);
    c.Field("currentWaypointIndex", &WaypointManager::currentWaypointIndex);
    c.Field("speed", &WaypointManager::speed);
    c.Field("speedMulti", &WaypointManager::speedMulti);
    c.Field("rotspeed", &WaypointManager::rotspeed);
    c.Field("threshold", &WaypointManager::threshold);
    c.Field("initialSpeed", &WaypointManager::initialSpeed);
    c.Field("isReturning", &WaypointManager::isReturning);
    c.Field("isMoving", &WaypointManager::isMoving);
    c.Field("canmove", &WaypointManager::canmove);
    c.Field("ambulance", &WaypointManager::ambulance);
    c.Field("buldozer", &WaypointManager::buldozer);
    c.Field("canPick", &WaypointManager::canPick);
    c.Field("hurdel1", &WaypointManager::hurdel1);
    c.Field("hurdel2", &WaypointManager::hurdel2);
    c.Field("hurdel3", &WaypointManager::hurdel3);
    c.Field("initialLevelCars", &WaypointManager::initialLevelCars);
    c.Field("truck", &WaypointManager::truck);
    c.Field("hinttedCar", &WaypointManager::hinttedCar);
    c.Field("hinted", &WaypointManager::hinted);
    c.Field("initialPosition", &WaypointManager::initialPosition);
    c.Field("initialRotation", &WaypointManager::initialRotation);
    c.Field("gameManager", &WaypointManager::gameManager);
    c.Field("Arrow", &WaypointManager::Arrow);
    c.Field("CoinParticles", &WaypointManager::CoinParticles);
    c.Field("shineHint", &WaypointManager::shineHint);
    c.Field("ambulanceCount", &WaypointManager::ambulanceCount);
    c.Field("SimpleCar", &WaypointManager::SimpleCar);
    c.Field("particles", &WaypointManager::particles);
    c.Field("FlyingCar", &WaypointManager::FlyingCar);
    c.Field("specialCarMoved", &WaypointManager::specialCarMoved);
    c.Field("flyAnimator", &WaypointManager::flyAnimator);
    c.Field("sedanCar", &WaypointManager::sedanCar);
    c.Field("leftWing", &WaypointManager::leftWing);
    c.Field("rightWing", &WaypointManager::rightWing);
    c.Field("openWings", &WaypointManager::openWings);
    c.Field("lastCollisionPosition", &WaypointManager::lastCollisionPosition);
    c.Field("offsetCollisionPoint", &WaypointManager::offsetCollisionPoint);
    c.Field("contactPoint", &WaypointManager::contactPoint);
    c.Field("localRelativeVelocity", &WaypointManager::localRelativeVelocity);

    c.Action("MoveAlongPath", &WaypointManager::MoveAlongPath);
    c.Action("UpdateState", &WaypointManager::UpdateState);
    c.Action("CarDestroy", &WaypointManager::CarDestroy);
    c.Action("CallingCorotine", &WaypointManager::CallingCorotine);
    c.Action("ReturnToStart", &WaypointManager::ReturnToStart);
    c.Action("SetWings", &WaypointManager::SetWings);
    c.Action("SwapCar", &WaypointManager::SwapCar);
}

// Can still return null when neither reference is set, so callers test the result.
GameManager* WaypointManager::Manager() const {
    if (GameManager* g = gameManager.get()) return g;
    return GameManager::Instance.get();
}

// [SECTION] Set-up

void WaypointManager::Awake() {
    // FlyMyCar empties `carsList`; this copy keeps the list as it was at set-up.
    carsList2 = carsList;
}

void WaypointManager::Start() {
    flyAnimator = GetComponent<Animator>();
    if (canPick) {
        Transform* t = transform();
        // The parts are found by position: child 0 is the particles, 1 the coin particles, 2 the
        // simple car. Reordering the children of a `canPick` car would swap them without any
        // message.
        if (Transform* c = t->GetChild(0)) particles = c->gameObject();
        if (Transform* c = t->GetChild(1)) CoinParticles = c->gameObject();
        if (Transform* c = t->GetChild(2)) SimpleCar = c->gameObject();
        Show(shineHint, true);
    }
    GameManager* gm = GameManager::Instance.get();
    if (ambulance && gm) {
        // The manager gets this car's label before UpdateAmbulanceCount is called.
        gm->ambulanceCount = ambulanceCount;
        if (LevelInfo* e = gm->CurrentEntry(); e && !e->SpecialCars.empty())
            gm->UpdateAmbulanceCount();
    }
    anim = GetComponentInChildren<Animator>();
    if (!waypoints.empty() && waypoints[0])
        transform()->SetPosition(waypoints[0]->transform()->position());
    // ReturnToStart ends at this stored point, so moving waypoint 0 later does not move the car's
    // home. Without a waypoint 0 the car's home is where it stands.
    initialPosition = (!waypoints.empty() && waypoints[0]) ? waypoints[0]->transform()->position()
                                                           : transform()->position();
    initialRotation = transform()->rotation();
    // `speed` grows during a drive, so the starting value is kept for ReturnToStart to restore.
    initialSpeed = speed;
    gameManager = gm;
    if (ambulance && ambulanceCount && gm)
        if (LevelInfo* e = gm->CurrentEntry())
            ambulanceCount->text = std::to_string(e->movesForSpecialVehicle);
}

// [SECTION] Tap

void WaypointManager::OnMouseDown() {
    // The tests run from general to special: all cars locked, this car already driving, a flight,
    // then a blocked car (non-empty `carsList`) or a free one. At most one of flight, removal by
    // `pick` and drive comes out of a tap.
    GameManager* gm = Manager();
    if (Log::Missing(gm, "GameManager (the car's or the instance)")) return;
    if (gm->noCarMove) {
        // Design-given log line, kept as written.
        Log::Info("Here");
        return;
    }
    if (isMoving || isReturning) return;
    LevelInfo* e = gm->CurrentEntry();
    if (Log::Missing(e, "level entry in play")) return;
    GameObject* car = gameObject();

    // A tap that meets these conditions ends inside this block, whether the car flies or is
    // refused, and SpendMove is not called for it.
    if (gm->canFly && e->currentMission >= 1 && e->movesForSpecialVehicle >= 1) {
        if (!ambulance && !buldozer && !truck) {
            StartCoroutine(FlyMyCar());
        } else {
            if (LevelManager* lm = LevelManager::Instance.get()) Show(lm->flyingBtnPanel, false);
            gm->canFly = false;
            // The player learns why nothing flew (nothing is spent).
            gm->RefuseFlight(ambulance  ? "An emergency vehicle can't fly"
                             : buldozer ? "A bulldozer can't fly"
                                        : "A truck can't fly");
        }
        return;
    }
    if (ambulance) {
        // ReturnToStart lowers both flags again when the vehicle is driven back.
        if (PatientScript* p = PatientScript::Instance.get()) p->specialCarOnService = true;
        specialCarMoved = true;
        Log::Info("Special Car :: True");
    }
    Audiomanager* audio = Audiomanager::Instance.get();
    if (!carsList.empty()) {
        if (gm->pick) {
            // Design-given log line, kept as written.
            Log::Info("Fired from Here");
            gm->TakeCarAway(car);
            return;
        }
        // One blocked car at a time: it sets `isCarMoving` below and is turned away here while
        // another holds it. A free car neither tests nor sets the flag.
        if (gm->isCarMoving) return;
        isMoving = true;
        gm->isCarMoving = true;
        // The car already stands on waypoint 0, so the first frame of the drive counts it as
        // reached and records it. The parking place thus becomes the first recorded point of the
        // way back.
        currentWaypointIndex = 0;
        gm->SpendMove(car);
        if (audio) audio->PlayMoveSound();
        // Marks this car as the one that was sent: its own OnCollisionEnter then does nothing, and
        // ReturnToStart reports it to the manager when it is home.
        canmove = true;
        Show(shineHint, false);
        if (!e->SpecialCars.empty()) gm->UpdateAmbulanceCount();
        return;
    }
    // From here on `carsList` is empty, so nothing stands in the way and `isCarMoving` is not
    // consulted.
    if (gm->pick) {
        gm->TakeCarAway(car);
    } else {
        if (hinted) Show(gm->glowTemplate, false);
        isMoving = true;
        if (audio) audio->PlayMoveSound();
        canmove = true;
        // A free car passes through everything solid: it can never crash.
        if (auto* col = GetComponent<BoxCollider>()) col->isTrigger = true;
        gm->SpendMove(car);
        Show(shineHint, false);
        if (!e->SpecialCars.empty()) gm->UpdateAmbulanceCount();
    }
    // Reached only by a tap on a car with a free route. A flight that was armed but didn't meet
    // the conditions above is dropped here.
    gm->canFly = false;
}

// [SECTION] Drive

void WaypointManager::Update() {
    // The forward drive and the drive back exclude each other, and `isReturning` wins when both
    // flags are set.
    if (isMoving && !isReturning) MoveAlongPath();
    if (isReturning) ReturnToStart();
    if (openWings) {
        // Set again in each frame while `openWings` holds, so a turn given to the wings in between
        // doesn't last.
        if (leftWing) leftWing->transform()->SetLocalEulerAngles({0, 90, 0});
        if (rightWing) rightWing->transform()->SetLocalEulerAngles({0, -90, 0});
    }
}

void WaypointManager::StepToward(Vec3 target, float step) {
    Transform* t = transform();
    t->SetPosition(Vec3::MoveTowards(t->position(), target, step));
}

void WaypointManager::MoveAlongPath() {
    GameManager* gm = Manager();
    LevelInfo* e = gm ? gm->CurrentEntry() : nullptr;
    const int count = int(waypoints.size());
    if (gm && e && (e->CarCount <= 1 || (ambulance && carsList.empty()))) {
        // The last car is on its way: nothing may interrupt it any more.
        if (gm->settingButton)
            if (auto* b = gm->settingButton->GetComponent<Button>(); b && b->enabled())
                b->SetEnabled(false);
        Show(gm->hintButton, false);
        Show(gm->flyingButton, false);
    }
    // On the leg to the last waypoint but one (index 4 of 6) the speed is put back to 5 in each
    // frame, so the bulldozer holds a nearly steady pace there. Once the index moves on, it speeds
    // up again by 5 per second.
    if (buldozer && currentWaypointIndex == count - 2) {
        speed = 5;
        speedMulti = 5;
    }
    Show(particles, true);
    // An ambulance stops when the last waypoint becomes its target. Clearing `isMoving` keeps
    // later frames from starting the coroutine again; the rest of this frame still runs and makes
    // one more step.
    if (currentWaypointIndex == count - 1 && ambulance) {
        isMoving = false;
        specialCarMoved = true;
        StartCoroutine(CanMoveNowforAmbulance());
    }
    if (currentWaypointIndex < count) {
        if (ambulance) {
            specialCarMoved = true;
            // Locks taps on all cars while the ambulance drives. ReturnToStart lifts the lock only
            // if the vehicle has moves left.
            if (gm) gm->noCarMove = true;
        }
        const Ref<GameObject>& wp = waypoints[size_t(currentWaypointIndex)];
        // An empty waypoint reference makes the car's own position the target, so the point counts
        // as reached at once and the drive goes on to the next.
        const Vec3 target = wp ? wp->transform()->position() : transform()->position();
        const float dt = Time::deltaTime();
        // Speed rises before the step is taken. With the defaults and a frame of 0.02 s it goes
        // from 6.5 to 6.64, and the car moves about 0.133 units.
        speed += speedMulti * dt;
        StepToward(target, speed * dt);
        if (Vec3::Distance(transform()->position(), target) < kWaypointReached) {
            // Records where the car really is, up to 0.1 short of the waypoint, so that the way
            // back follows the path driven. Both lists grow together and are cleared together.
            visitedWaypoints.push_back(transform()->position());
            visitedRotations.push_back(transform()->rotation());
            currentWaypointIndex += 1;
        }
        RotateTowards(target);
    } else {
        isMoving = false;
    }
}

void WaypointManager::RotateTowards(Vec3 targetPosition) {
    Transform* t = transform();
    const Vec3 d = targetPosition - t->position();
    const Vec3 u = d.Normalized();
    // A zero offset has no direction to look in. The distance test after it also stops the turning
    // very close to the point, where a tiny offset could swing the heading about.
    if (u == Vec3::Zero()) return;
    if (d.Magnitude() <= kFacingDistance) return;
    // The height is dropped from the direction so that the car stays level on a route that climbs.
    const Quat look = Quat::LookRotation({u.x, 0, u.z}, Vec3::Up());
    const float rate = carsList.empty() ? kFreeCarTurnRate : rotspeed;
    t->SetRotation(Quat::Slerp(t->rotation(), look, Time::deltaTime() * rate));
}

void WaypointManager::UpdateState() {
    // Lets the drive run from the current waypoint index. No move is spent and `canmove` stays as
    // it is, unlike with a tap.
    isMoving = true;
}

void WaypointManager::CarDestroy() {
    // Only switches the object off; the manager isn't told, so the level's car count is not
    // changed by this call.
    gameObject()->SetActive(false);
}

// [SECTION] Crash and drive back

void WaypointManager::OnCollisionEnter(const Collision& collision) {
    // A car sent by a tap never handles its own crashes; the car it runs into does.
    if (canmove) return;
    WaypointManager* other =
        collision.gameObject ? collision.gameObject->GetComponent<WaypointManager>() : nullptr;
    // Contacts with anything that isn't a car, such as scenery, end here without sound or effect.
    if (!other) return;
    if (PrefStore::Current().GetInt("_Vibration", 1) == 1)
        if (Audiomanager* a = Audiomanager::Instance.get()) a->PlayHitSound();
    Buzz(HapticCue::Crash);
    // front() below needs at least one contact.
    if (collision.contacts.empty()) return;
    const ContactPoint& first = collision.contacts.front();
    Transform* t = transform();
    // Point and velocity are stored in this car's own space, so they read the same whichever way
    // the car is parked.
    contactPoint = t->InverseTransformPoint(first.point);
    localRelativeVelocity = t->InverseTransformDirection(collision.relativeVelocity);
    DetermineCollisionSide(collision);
    GameManager* gm = Manager();
    if (gm) {
        // OnTriggerEnter charges a move for a red signal only while this count is 0, so after a
        // crash red signals are counted without costing a move until the count is reset.
        gm->signalCount += 1;
        if (GameObject* effect = gm->collisionParticles.get())
            Instantiate(effect, first.point, Quat::Identity());
        if (Camera* cam = Camera::main())
            if (auto* nudge = cam->GetComponent<CameraNudge>()) nudge->Nudge();
    }
    // This car was in the way: show it, so the player sees why the move failed.
    if (auto* mark = GetComponent<CrashMark>()) mark->Mark();
    isMoving = false;
    // Taken before HandleCollision, so it holds the place of the impact whatever the manager then
    // does with the other car. The call comes last, when all the crash fields are filled.
    lastCollisionPosition = other->transform()->position();
    if (gm) gm->HandleCollision(this, other);
}

void WaypointManager::DetermineCollisionSide(const Collision& collision) {
    Transform* t = transform();
    for (const ContactPoint& contact : collision.contacts) {
        // In the car's own space the largest component of the normal names the side. (0.9, 0.1,
        // 0.3) is an x hit and sets kFrontLeft. The comparisons are strict, so a tie such as (0.7,
        // 0, 0.7) falls to the last branch and sets kBack. A y hit is only logged. Each contact is
        // handled on its own, so one crash can set several triggers.
        const Vec3 n = t->InverseTransformDirection(contact.normal);
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        if (ax > ay && ax > az) {
            if (n.x > 0) {
                Log::Info("Collision on the RIGHT side of the static object.");
                if (anim) anim->SetTrigger(art::anim::kFrontLeft);
            } else {
                Log::Info("Collision on the LEFT side of the static object.");
                if (anim) anim->SetTrigger(art::anim::kFrontRight);
            }
        } else if (ay > ax && ay > az) {
            Log::Info(n.y > 0 ? "Collision on the TOP side of the static object."
                              : "Collision on the BOTTOM side of the static object.");
        } else if (anim) {
            anim->SetTrigger(n.z > 0 ? art::anim::kBack : art::anim::kFront);
        }
    }
}

Task WaypointManager::StartReturnToStartCoRoutine(float t) {
    isMoving = false;
    // During this wait the car is neither moving nor returning; for a sent car `canmove` alone
    // keeps UnderWay() true.
    co_await WaitForSeconds(t);
    isReturning = true;
    // The points are driven newest first. With three recorded the index runs 2, 1, 0 and then -1,
    // which selects the final leg home in ReturnToStart. With none recorded, index 0 is already
    // out of range and the car heads straight home.
    currentWaypointIndex = visitedWaypoints.empty() ? 0 : int(visitedWaypoints.size()) - 1;
}

void WaypointManager::CallingCorotine(float t) {
    StartCoroutine(StartReturnToStartCoRoutine(t));
}

// Works in two stages, one step per frame: back through the recorded points, then on to
// `initialPosition`. Only the frame that arrives there passes the distance test below and resets
// the car for its next tap.
void WaypointManager::ReturnToStart() {
    GameManager* gm = Manager();
    if (ambulance && PatientScript::Instance) {
        PatientScript::Instance->specialCarOnService = false;
        specialCarMoved = false;
        Log::Info("Special Car :: False");
    }
    Show(particles, false);
    const float dt = Time::deltaTime();
    const int recorded = int(visitedWaypoints.size());
    if (currentWaypointIndex >= 0 && currentWaypointIndex <= recorded - 1) {
        const Vec3 target = visitedWaypoints[size_t(currentWaypointIndex)];
        // Speeds up from whatever speed the car had when it stopped; the final leg keeps the speed
        // reached here.
        speed += speedMulti * dt;
        StepToward(target, speed * dt);
        // The car's back is turned to the point it heads for, so it reverses along its path.
        RotateAwayFrom(target);
        if (Vec3::Distance(transform()->position(), target) < kRecordedPointReached)
            currentWaypointIndex -= 1;
        return;
    }
    StepToward(initialPosition, speed * dt);
    if (Vec3::Distance(transform()->position(), initialPosition) >= kHomeReached) return;

    // Snaps the last stretch of under 0.1 units, so that repeated crashes can't make the parking
    // place drift.
    transform()->SetPosition(initialPosition);
    transform()->SetRotation(initialRotation);
    isReturning = false;
    currentWaypointIndex = 0;
    speed = initialSpeed;
    // The next drive must start with empty lists, or its way back would also lead through the
    // points of this one.
    visitedWaypoints.clear();
    visitedRotations.clear();
    if (canmove && gm) {
        // Home again before the decision: it must see this car parked, not on its way.
        canmove = false;
        gm->SentCarHome();
    }
    if (ambulance) {
        specialCarMoved = false;
        Log::Info("Special Car :: False");
        LevelInfo* e = gm ? gm->CurrentEntry() : nullptr;
        // Undoes the lock that MoveAlongPath sets for an ambulance. With no moves left for the
        // vehicle the lock stays on.
        if (gm && e && e->movesForSpecialVehicle >= 1) gm->noCarMove = false;
        if (gm) gm->Temp();
    }
}

void WaypointManager::RotateAwayFrom(Vec3 targetPosition) {
    Transform* t = transform();
    // The direction runs from the point to the car, the reverse of RotateTowards. A car exactly on
    // the point gives zero and keeps its heading.
    const Vec3 u = (t->position() - targetPosition).Normalized();
    if (u == Vec3::Zero()) return;
    const Quat look = Quat::LookRotation({u.x, 0, u.z}, Vec3::Up());
    t->SetRotation(Quat::Slerp(t->rotation(), look, Time::deltaTime() * rotspeed));
}

// [SECTION] Special courses

Task WaypointManager::CanMoveNowforAmbulance() {
    co_await WaitForSeconds(3.0f);
    isMoving = true;
    GameManager* gm = Manager();
    // The level entry is emptied before CarsRemove is called, so the manager already finds a car
    // count of 0 and no special cars during the removal.
    if (LevelInfo* e = gm ? gm->CurrentEntry() : nullptr) {
        if (!e->SpecialCars.empty()) e->SpecialCars.erase(e->SpecialCars.begin());
        e->CarCount = 0;
        e->SpecialCars.clear();
    }
    if (gm) gm->CarsRemove(gameObject());
    // With the flag off, MoveAlongPath no longer stops at the last waypoint, and the car can drive
    // the final leg during the next three seconds. Left on, the stop would begin again on the next
    // frame.
    ambulance = false;
    co_await WaitForSeconds(3.0f);
    ambulance = true;
    // Looked up afresh, because the manager may have gone during the wait.
    if (GameManager* g = Manager()) g->Temp();
}

Task WaypointManager::FlyMyCar() {
    GameManager* gm = Manager();
    PrefStore& prefs = PrefStore::Current();
    // Has to come before `openWings`, since Update turns the parts that this call fetches.
    SetWings();
    openWings = true;
    if (anim) anim->SetBool(art::anim::kFly, true);
    // An empty list means a free route, so from now on the car counts as unblocked.
    carsList.clear();
    if (gm) gm->noCarMove = true;
    // The stored use is spent at take-off, not on landing. The level's own counter, `amountOfFly`,
    // follows in SwapCar after the flight.
    prefs.SetInt("Flying", prefs.GetInt("Flying") - 1);
    if (prefs.GetInt("flyingTutorial") == 0) {
        // The first flight ends the tutorial: its steps go, and the plate with them, which had
        // stayed up empty and dark.
        if (gm) {
            gm->ShowFlyingTutorialLine(GameManager::kNoFlyingLine);
            Show(gm->flyingTutorial, false);
        }
        prefs.SetInt("flyingTutorial", 1);
    }
    co_await WaitForSeconds(2.0f);
    // The pointer from before the wait may be stale, so the manager is fetched again. Without one
    // the coroutine ends before any score or removal.
    gm = Manager();
    if (LevelManager* lm = LevelManager::Instance.get()) Show(lm->flyingBtnPanel, false);
    if (Log::Missing(gm, "GameManager (the car's or the instance)")) co_return;
    // Ends the tap lock that was set at take-off and held for the two seconds of the flight.
    gm->noCarMove = false;
    gm->signalCount = 0;
    {
        // The flight's second point and coin count before the removal, whose pass stores the
        // score: a flown last car stores both points, in the same write as the pass.
        PrefStore::Batch landing(prefs);
        // A car already marked as collected gets no points or coins here, but is still removed.
        if (!carCollected) {
            gm->AddScore();
            gm->GameCoins();
        }
        gm->CarsRemove(gameObject());
    }
    gm->shineActivated = false;
    gm->isCarMoving = false;
    // No wait follows, so the remaining steps run in this same pass although the car is now
    // inactive.
    gameObject()->SetActive(false);
    gm->Temp();
    SwapCar();
    gm->DisableFlying();
    gm->UpdateTextForPowerUps();
}

void WaypointManager::SwapCar() {
    GameManager* gm = Manager();
    // Keeps the level's counter from going below zero; at 0 the label is left alone too.
    if (!gm || gm->amountOfFly <= 0) return;
    gm->amountOfFly -= 1;
    if (gm->flyAmountText) gm->flyAmountText->text = std::to_string(gm->amountOfFly);
}

void WaypointManager::OnTriggerEnter(BoxCollider* other) {
    GameManager* gm = Manager();
    if (!other || !gm) return;
    GameObject* o = other->gameObject();
    if (o->CompareTag("RedSignals")) {
        gm->signalOcure = true;
        // Judged by the count before this signal. From 0 the car pays a move and the count goes
        // back to 0, so the next red signal costs a move again. From 1, after a crash or a green
        // signal, the count only rises to 2.
        const int before = gm->signalCount;
        gm->signalCount += 1;
        if (before == 0) {
            gm->SpendMove(gameObject());
            gm->signalCount = 0;
        }
    }
    // Unlike red, a green signal leaves its count standing, and it fails the level only when the
    // entry's `currentMission` is 0.
    if (o->CompareTag("GreenSignals")) {
        gm->signalOcure = true;
        gm->signalCount += 1;
        LevelInfo* e = gm->CurrentEntry();
        if (e && e->currentMission == 0) gm->FailForMoves();
    }
}

}  // namespace offramp::game
