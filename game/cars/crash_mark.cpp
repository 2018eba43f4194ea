// CrashMark (crash_mark.h): the blocker's shell pulses and its ring swells and fades, then both
// are put away.
#include "game/cars/crash_mark.h"

#include <algorithm>

#include "game/art/names.h"
#include "platform/anim/animator.h"
#include "platform/core/fmath.h"
#include "platform/core/presentation.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"

namespace offramp::game {

namespace {
// Shared starting colour of the shell and the ring. Pose rewrites only the alpha, so the red
// itself stays as set here.
constexpr Color kMarkRed{1.0f, 0.16f, 0.12f, 1};
}

void CrashMark::Reflect(ClassBuilder<CrashMark>& c) {
    c.Field("shell", &CrashMark::shell);
    c.Field("ring", &CrashMark::ring);
    c.Field("marked", &CrashMark::marked);
    c.Field("timesMarked", &CrashMark::timesMarked);
    c.Action("Mark", &CrashMark::Mark);
}

// A second crash while the mark still shows restarts it from time zero instead of stacking, yet
// still adds to timesMarked.
void CrashMark::Mark() {
    marked = true;
    timesMarked += 1;
    elapsed_ = 0;
    if (shell) shell->SetActive(true);
    if (ring) ring->SetActive(true);
    // Sets opacity and ring size at once; otherwise both would show the alpha left from the build
    // or from the previous mark's end until the next Update.
    Pose(0);
}

void CrashMark::Update() {
    if (!marked) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= kCrashMarkSeconds)
        End();
    else
        Pose(elapsed_);
}

void CrashMark::Pose(float t) {
    const float k = std::clamp(t / kCrashMarkSeconds, 0.0f, 1.0f);
    if (shell) {
        // Pulses that start bright, so the first frame after the crash already shows the car.
        // Under reduced motion the shell shows steady and only fades.
        const float pulse = Presentation::reducedMotion()
                                ? 1.0f
                                : 0.5f + 0.5f * fm::Cos(k * float(kCrashMarkPulses) * 6.2831853f);
        // The envelope falls to half by the end. With three pulses, k = 0 gives 0.6, k = 1/3 gives
        // 0.6 * 5/6 = 0.5, and the trough at k = 1/6 is held at 0.02.
        if (auto* r = shell->GetComponent<MeshRenderer>())
            r->material.color.a = std::max(0.02f, kCrashMarkShellOpacity * pulse * (1 - 0.5f * k));
    }
    if (ring) {
        // Swells quickly to full size, then fades with the shell.
        const float grow = Presentation::reducedMotion() ? 1.0f : std::min(1.0f, k * 4);
        // The mesh has radius 0.6, so 0.75 / 0.6 = 1.25 is full scale. The ring starts at 0.75
        // (radius 0.45) and reaches 1.25 a quarter of the way through.
        const float s = kCrashMarkRingRadius / 0.6f * (0.6f + 0.4f * grow);  // hint_glow: r 0.6
        ring->transform()->SetLocalScale({s, 1, s});
        if (auto* r = ring->GetComponent<MeshRenderer>())
            r->material.color.a = std::max(0.02f, 0.9f * (1 - k));
    }
}

// Keeps timesMarked, and clearing marked makes Update return early until the next Mark.
void CrashMark::End() {
    marked = false;
    elapsed_ = 0;
    if (shell) shell->SetActive(false);
    if (ring) ring->SetActive(false);
}

CrashMark* AttachCrashMark(Scene& scene, GameObject* car, GameObject* body,
                           const std::string& bodyMesh, Vec3 bodyScale) {
    auto* mark = car->AddComponent<CrashMark>();
    // Parented to the body rather than the car, so the shell follows any movement the body makes
    // on its own.
    GameObject* shell = scene.CreateObject(car->name + ".CrashShell", body);
    auto* shellMesh = shell->AddComponent<MeshRenderer>();
    shellMesh->mesh = bodyMesh;
    shellMesh->material.name = bodyMesh;
    shellMesh->material.color = kMarkRed;
    shellMesh->meshScale = bodyScale * kCrashMarkShellGrowth;
    shellMesh->castsShadow = false;
    // Stays hidden until Mark activates it, as does the ring below.
    shell->SetActive(false);

    GameObject* ring = scene.CreateObject(car->name + ".CrashRing", car);
    ring->transform()->SetLocalPosition({0, 0.025f, 0});
    auto* ringMesh = ring->AddComponent<MeshRenderer>();
    ringMesh->mesh = art::mesh::kHintGlow;
    ringMesh->material.name = art::mesh::kHintGlow;
    ringMesh->material.color = kMarkRed;
    ringMesh->castsShadow = false;
    ring->SetActive(false);

    mark->shell = shell;
    mark->ring = ring;
    return mark;
}

}  // namespace offramp::game
