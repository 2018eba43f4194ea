// Animators and particle effects (animator.h): the parameters and play state the game sets and
// the state dump shows.
#include "platform/anim/animator.h"

#include <atomic>

#include "platform/runtime/engine.h"

namespace offramp {

// Animator and effect state lives in plain members that the DumpState methods write out as JSON. A
// particle effect stores only its start on the engine's real-time clock and works out on request
// whether it still plays, so nothing here has to run each frame.
void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    // Looks the name up without the index operator, so a name that was never set reads as false
    // and adds no entry.
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
    triggers_.push_back(name);
    lastTriggerTime_ = Engine::Current().clock().realtimeSinceStartup;
}

void Animator::DumpState(Json& o) const {
    Json b = Json::object();
    for (const auto& [k, v] : bools_) b[k] = v;
    o["animator"] = Json{{"bools", b}, {"triggers", triggers_}};
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    startTime_ = Engine::Current().clock().realtimeSinceStartup;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    if (looping) return true;
    // With duration 1, an effect started at 10 s still plays at 10.9 s and has ended at 11 s,
    // though playing_ stays true until Stop.
    return Engine::Current().clock().realtimeSinceStartup - startTime_ < duration;
}

void ParticleSystem::DumpState(Json& o) const {
    o["particles"] = Json{{"playing", isPlaying()}};
}

void MeshRenderer::DumpState(Json& o) const {
    o["material"] = material.name;
}

void MeshGroup::Add(Part part) {
    static std::atomic<uint64_t> revisions{0};
    parts_.push_back(std::move(part));
    // One counter serves all groups, so no two Add calls give the same revision, and 0 is left to
    // groups without parts.
    revision_ = ++revisions;
}

void MeshGroup::DumpState(Json& o) const {
    o["meshGroup"] = Json{{"parts", parts_.size()}};
}

}  // namespace offramp
