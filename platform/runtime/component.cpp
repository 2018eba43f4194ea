// Components (component.h): enabling, the hooks' bookkeeping, and the timed sequences and delayed
// calls started on them.
#include "platform/runtime/component.h"

#include "platform/core/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"

namespace offramp {

namespace {
// Platform components without a Reflect still need a description to point at.
const ClassInfo& Unnamed() {
    static ClassInfo info{"Component", {}, {}, {}};
    return info;
}
}  // namespace

// Every component starts with the shared empty description, so class_ is never null even if
// BindClass is not called.
Component::Component() : class_(&Unnamed()) {}

// A copy shares the original's settings and class but none of its lifecycle state: it is a
// new component that has not woken, started or been enabled yet.
Component::Component(const Component& other)
    : Object(other, 0),
      class_(other.class_),
      cloner_(other.cloner_),
      enabled_(other.enabled_),
      frameHooks_(other.frameHooks_) {}

Component::~Component() = default;

Transform* Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}

// Turns false as soon as the object is marked for destruction, before OnDisable has necessarily
// run.
bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->IsPendingDestroy();
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Here only the flag changes; Activate reads it when the object becomes active.
    if (!owner_ || !owner_->scene()->isLive() || !owner_->activeInHierarchy() || !awoken_) return;
    // Enabling from inside Awake runs OnEnable at once, and Activate then finds enableCalled_ set
    // and doesn't repeat it.
    if (e && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    } else if (!e && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

CoroutineHandle Component::StartCoroutine(Task task) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     (owner_ ? owner_->name : std::string("?")) + "' is inactive");
        return {};
    }
    return Engine::Current().coroutines().Start(this, std::move(task));
}

void Component::StopCoroutine(CoroutineHandle h) {
    Engine::Current().coroutines().Stop(h);
}

void Component::StopAllCoroutines() {
    Engine::Current().coroutines().StopAll(this);
}

void Component::Invoke(std::string_view method, float delay) {
    const ActionInfo* a = class_->FindAction(std::string(method));
    // The name is checked now, so a misspelt action is reported at the call and not after the
    // delay.
    if (!a || a->arity != 0) {
        Log::Error("Invoke: " + class_->name + " has no action '" + std::string(method) +
                   "' without arguments; declare it with Action() in " + class_->name +
                   "::Reflect");
        return;
    }
    Engine& e = Engine::Current();
    // The due time is absolute: a delay of 1.5 at time 12 falls due at 13.5.
    e.delayedCalls().Add(this, std::string(method), e.clock().time + delay);
}

void Component::CancelInvoke(std::string_view method) {
    Engine::Current().delayedCalls().Cancel(this, method);
}

bool Component::IsInvoking(std::string_view method) const {
    return Engine::Current().delayedCalls().Has(this, method);
}

void Component::DumpState(Json& objectJson) const {
    // A component still on the placeholder description has no fields to show and adds no entry.
    if (class_->fields.empty() && class_->name == "Component") return;
    objectJson[class_->name] = class_->Dump(this);
}

// [SECTION] Hooks

void ComponentHooks::Activate(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have deactivated the object or disabled the component.
    if (c->enabled_ && !c->enableCalled_ && c->owner_->activeInHierarchy() &&
        Object::Resolve(c->id())) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
}

void ComponentHooks::Deactivate(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
}

void ComponentHooks::Destroy(Component* c) {
    // OnDisable must come before OnDestroy. A component that never woke gets neither, since
    // OnEnable can't have run without awoken_ being set.
    Deactivate(c);
    if (c->awoken_) c->OnDestroy();
}

void ComponentHooks::RunStart(Component* c) {
    c->started_ = true;
    c->Start();
}

}  // namespace offramp
