// The engine (engine.h): scene loads, the frame order (RunFrame), physics and tap dispatch, and the
// frame clock. docs/game_flow.md describes the frame as the game sees it.
#include "platform/runtime/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/services/main_thread_queue.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_input.h"

namespace offramp {

namespace {
Engine* gCurrent = nullptr;
}

// [SECTION] Delayed calls

void DelayedCalls::Add(Component* owner, std::string method, double fireAt) {
    calls_.push_back({owner->id(), owner, std::move(method), fireAt, nextSeq_++});
}

void DelayedCalls::Cancel(const Component* owner, std::string_view method) {
    std::erase_if(calls_, [&](const Call& c) {
        return c.owner == owner->id() && (method.empty() || c.method == method);
    });
}

bool DelayedCalls::Has(const Component* owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner == owner->id() && (method.empty() || c.method == method);
    });
}

void DelayedCalls::Tick(double scaledTime) {
    scaledTime += 1e-6;  // as for timed sequences: frame sums and float delays miss by a hair
    std::erase_if(calls_, [](const Call& c) { return !Object::Resolve(c.owner); });
    // Due calls in the order of their due time, then of their request.
    std::vector<Call> due;
    for (const Call& c : calls_)
        if (scaledTime >= c.fireAt) due.push_back(c);
    if (due.empty()) return;
    std::erase_if(calls_, [&](const Call& c) { return scaledTime >= c.fireAt; });
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.fireAt != b.fireAt ? a.fireAt < b.fireAt : a.seq < b.seq;
    });
    for (const Call& c : due) {
        if (!Object::Resolve(c.owner)) continue;  // destroyed by an earlier call
        const ActionInfo* a = c.component->classInfo().FindAction(c.method);
        std::string error;
        if (a) a->invoke(c.component, {}, error);
    }
}

// [SECTION] Engine

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(const Config& config)
    : tweens_(std::make_unique<TweenManager>()),
      templates_(std::make_unique<Scene>(-1, "Templates", Scene::Kind::Templates)),
      persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad", Scene::Kind::Persistent)) {
    if (gCurrent) {
        std::fprintf(stderr,
                     "Engine: a second engine was created while one exists; destroy the first "
                     "engine before creating another\n");
        std::abort();
    }
    gCurrent = this;
    Random::Global().Seed(config.seed);
    persistent_->GoLive();
}

Engine::~Engine() {
    if (active_) active_->DestroyAll();
    persistent_->DestroyAll();
    templates_->DestroyAll();
    active_.reset();
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        std::fprintf(stderr,
                     "Engine::Current(): no engine exists. Create an offramp::Engine (the "
                     "backends and test fixtures do) before using the runtime.\n");
        std::abort();
    }
    return *gCurrent;
}

bool Engine::Exists() {
    return gCurrent != nullptr;
}

std::vector<Scene*> Engine::liveScenes() const {
    std::vector<Scene*> s;
    if (active_) s.push_back(active_.get());
    s.push_back(persistent_.get());
    return s;
}

bool Engine::LoadSceneNow(int buildIndex) {
    const SceneRegistry::Builder* build = SceneRegistry::BuilderOf(buildIndex);
    if (!build) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // The flush before the old scene goes lets its objects' pending work finish cleanly.
    if (active_) {
        active_->DestroyAll();
        active_.reset();
    }
    pendingLoad_ = -1;
    async_.reset();
    active_ = std::make_unique<Scene>(buildIndex, SceneRegistry::NameOf(buildIndex));
    (*build)(*active_);
    if (onSceneBuilt) onSceneBuilt(*active_);
    active_->GoLive();
    // Objects the builder marked to survive scene changes went to the persistent scene before
    // their own scene went live; they wake now, with it.
    std::vector<Ref<GameObject>> waking;
    waking.swap(pendingActivation_);
    for (const Ref<GameObject>& r : waking)
        if (GameObject* g = r.get()) RuntimeAccess::ActivateTree(g);
    return true;
}

void Engine::RequestLoad(int buildIndex, bool async) {
    if (!SceneRegistry::Has(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build settings");
        return;
    }
    pendingLoad_ = buildIndex;
    pendingIsAsync_ = async;
    if (async) {
        async_ = std::make_unique<AsyncOperation>();
        async_->buildIndex = buildIndex;
        // A background load takes a few frames; the scene is swapped at the start of a frame.
        asyncFramesLeft_ = 3;
    } else {
        async_.reset();
    }
}

void Engine::ApplyPendingLoad() {
    if (pendingLoad_ < 0) return;
    if (pendingIsAsync_ && async_) {
        if (asyncFramesLeft_ > 0) {
            --asyncFramesLeft_;
            async_->progress = std::min(0.9f, async_->progress + 0.3f);
            return;
        }
        if (!async_->allowSceneActivation) {
            async_->progress = 0.9f;
            return;
        }
    }
    int index = pendingLoad_;
    // Keep the operation object alive for callers that poll it across the swap.
    std::unique_ptr<AsyncOperation> op = std::move(async_);
    LoadSceneNow(index);
    if (op) {
        op->progress = 1;
        op->isDone = true;
        async_ = std::move(op);
    }
}

void Engine::RegisterCollider(BoxCollider* c) {
    colliders_.push_back(c);
    byBody_[c->body_] = c;
}

void Engine::UnregisterCollider(BoxCollider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    byBody_.erase(c->body_);
}

BoxCollider* Engine::ColliderOfBody(physics::BodyId id) const {
    auto it = byBody_.find(id);
    return it == byBody_.end() ? nullptr : it->second;
}

void Engine::StepPhysics() {
    double dt = clock_.deltaTime;
    for (BoxCollider* c : colliders_) {
        GameObject* g = c->gameObject();
        physics::BodyDesc d;
        d.box = c->WorldBox();
        d.isTrigger = c->isTrigger;
        d.enabled = c->enabled() && g->activeInHierarchy() && !g->IsPendingDestroy() &&
                    g->scene()->isLive();
        d.acceptsTaps = c->acceptsTaps;
        Vec3 p = g->transform()->position();
        if (c->hasLastPosition_ && dt > 0) d.velocity = (p - c->lastPosition_) / float(dt);
        c->lastPosition_ = p;
        c->hasLastPosition_ = true;
        d.user = (uint64_t(g->id().index) << 32) | g->id().generation;
        physics_.Update(c->body_, d);
    }
    contactEvents_.clear();
    physics_.Step(contactEvents_);
}

void Engine::DispatchContacts() {
    for (const physics::ContactEvent& ev : contactEvents_) {
        BoxCollider* ca = ColliderOfBody(ev.a);
        BoxCollider* cb = ColliderOfBody(ev.b);
        if (!ca || !cb) continue;
        Ref<BoxCollider> ra(ca), rb(cb);
        auto deliver = [&](Ref<BoxCollider> self, Ref<BoxCollider> other,
                           const std::vector<physics::ContactPoint>& pts, Vec3 relVel) {
            if (!self || !other) return;
            GameObject* g = self->gameObject();
            if (!g->activeInHierarchy()) return;
            std::vector<Component*> comps;
            for (const auto& c : g->components()) comps.push_back(c.get());
            Collision col;
            if (!ev.trigger) {
                col.gameObject = other->gameObject();
                col.collider = other.get();
                col.transform = other->transform();
                for (const auto& p : pts) col.contacts.push_back({p.point, p.normal});
                col.relativeVelocity = relVel;
            }
            for (Component* c : comps) {
                if (!Object::Resolve(c->id()) || !c->isActiveAndEnabled() || !other) continue;
                if (ev.trigger)
                    c->OnTriggerEnter(other.get());
                else
                    c->OnCollisionEnter(col);
            }
        };
        deliver(ra, rb, ev.pointsForA, ev.relativeVelocityForA);
        deliver(rb, ra, ev.pointsForB, -ev.relativeVelocityForA);
    }
}

GameObject* Engine::DispatchTap(Vec2 screenPoint) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    // Bodies must reflect where things are now, not at the last physics step.
    for (BoxCollider* c : colliders_) {
        const physics::BodyDesc* d = physics_.Get(c->body_);
        if (!d) continue;
        physics::BodyDesc nd = *d;
        GameObject* g = c->gameObject();
        nd.box = c->WorldBox();
        nd.enabled = c->enabled() && g->activeInHierarchy() && !g->IsPendingDestroy() &&
                     g->scene()->isLive();
        nd.acceptsTaps = c->acceptsTaps;
        nd.isTrigger = c->isTrigger;
        physics_.Update(c->body_, nd);
    }
    Ray ray = cam->ScreenPointToRay(screenPoint);
    physics::RayHit hit;
    BoxCollider* c = nullptr;
    if (physics_.Raycast(ray.origin, ray.direction, cam->farClipPlane, hit))
        c = ColliderOfBody(hit.body);
    else
        c = NearestWithinSlop(*cam, screenPoint);
    if (!c) return nullptr;
    TapObject(c->gameObject());
    return c->gameObject();
}

void Engine::TapObject(GameObject* g) {
    std::vector<Component*> comps;
    for (const auto& comp : g->components()) comps.push_back(comp.get());
    for (Component* comp : comps)
        if (Object::Resolve(comp->id()) && comp->isActiveAndEnabled()) comp->OnMouseDown();
}

BoxCollider* Engine::NearestWithinSlop(const Camera& cam, Vec2 screenPoint) const {
    BoxCollider* best = nullptr;
    float bestDistance = 0;
    for (BoxCollider* c : colliders_) {
        if (c->tapSlop <= 0 || !c->acceptsTaps || !c->enabled()) continue;
        const GameObject* g = c->gameObject();
        if (!g->activeInHierarchy() || g->IsPendingDestroy() || !g->scene()->isLive()) continue;
        const physics::Obb box = c->WorldBox();
        const float d =
            cam.BoxOnScreen(box.center, box.halfExtents, box.rotation).DistanceTo(screenPoint);
        // Ties go to the earlier collider, so the same press always picks the same car.
        if (d <= c->tapSlop && (!best || d < bestDistance)) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

void Engine::CollectComponents(std::vector<Component*>& out) const {
    out.clear();
    for (Scene* s : liveScenes())
        for (GameObject* g : s->AllObjects())
            for (const auto& c : g->components())
                if (c->hasFrameHooks()) out.push_back(c.get());
}

void Engine::RunStartStage() {
    inStartStage_ = true;
    for (size_t i = 0; i < frameComponents_.size(); ++i) {
        Component* c = frameComponents_[i];
        if (Object::Resolve(c->id()) && c->isActiveAndEnabled() && ComponentHooks::Awoken(c) &&
            !ComponentHooks::Started(c)) {
            ComponentHooks::RunStart(c);
            if (!joining_.empty()) i = MergeJoined(i);
        }
    }
    inStartStage_ = false;
    joining_.clear();
}

void Engine::JoinCurrentFrame(GameObject* root) {
    if (inStartStage_ && root) joining_.emplace_back(root);
}

size_t Engine::MergeJoined(size_t at) {
    const Component* current = frameComponents_[at];
    std::unordered_set<const Component*> keep(frameComponents_.begin(), frameComponents_.end());
    std::vector<GameObject*> joined;
    auto collect = [&](auto&& self, GameObject* g) -> void {
        joined.push_back(g);
        for (GameObject* child : g->children()) self(self, child);
    };
    for (const Ref<GameObject>& root : joining_)
        if (root) collect(collect, root.get());
    joining_.clear();
    for (GameObject* g : joined)
        for (const auto& c : g->components())
            if (c->hasFrameHooks()) keep.insert(c.get());
    std::vector<Component*> all;
    CollectComponents(all);
    std::vector<Component*> merged;
    merged.reserve(keep.size());
    size_t currentAt = all.size();
    for (Component* c : all) {
        if (!keep.count(c)) continue;
        if (c == current) currentAt = merged.size();
        merged.push_back(c);
    }
    // The component whose Start placed the content has left the live scenes: keep the
    // snapshot's order and let the joined components follow it.
    if (currentAt == all.size()) {
        std::unordered_set<const Component*> had(frameComponents_.begin(), frameComponents_.end());
        for (GameObject* g : joined)
            for (const auto& c : g->components())
                if (c->hasFrameHooks() && !had.count(c.get())) frameComponents_.push_back(c.get());
        return at;
    }
    frameComponents_ = std::move(merged);
    return currentAt;
}

void Engine::FlushDestroyed() {
    if (active_) active_->FlushDestroyed();
    persistent_->FlushDestroyed();
    templates_->FlushDestroyed();
}

void Engine::RunFrame(double realDelta) {
    // The clock first: everything in this frame sees the same delta.
    clock_.frameCount += 1;
    clock_.unscaledDeltaTime = realDelta;
    clock_.realtimeSinceStartup += realDelta;
    clock_.deltaTime = std::min(realDelta, clock_.maximumDeltaTime) * clock_.timeScale;
    clock_.time += clock_.deltaTime;

    // 1. A pending scene load replaces the scene before anything of the old one runs again.
    ApplyPendingLoad();

    // 2. SDK callbacks reach game state on this thread only.
    MainThreadQueue::Instance().Drain();

    // 3. Input: a press goes to the interface first (a button over a car takes the press),
    //    and only presses the interface leaves alone tap the colliders; a button clicks when
    //    its finger lifts on it.
    for (Vec2 press : input_.BeginFrame())
        if (!UIInput::HandlePress(press)) DispatchTap(press);
    UIInput::Update();

    // 4. Physics with its contact reports.
    StepPhysics();
    DispatchContacts();

    // 5-6. Start, then Update, over a snapshot: what is created now runs next frame. The
    //      snapshot is rebuilt only when objects or components came or went.
    if (frameComponentsVersion_ != Scene::StructureVersion() || frameComponents_.empty()) {
        CollectComponents(frameComponents_);
        frameComponentsVersion_ = Scene::StructureVersion();
    }
    RunStartStage();
    for (Component* c : frameComponents_)
        if (Object::Resolve(c->id()) && c->isActiveAndEnabled() && ComponentHooks::Started(c))
            c->Update();

    // 7. Timed sequences and delayed calls.
    coroutines_.Tick(clock_.time, clock_.realtimeSinceStartup, clock_.frameCount);
    delayed_.Tick(clock_.time);

    // 8. Tweens.
    tweens_->Tick(clock_.deltaTime, clock_.unscaledDeltaTime);

    // 9. LateUpdate.
    for (Component* c : frameComponents_)
        if (Object::Resolve(c->id()) && c->isActiveAndEnabled() && ComponentHooks::Started(c))
            c->LateUpdate();

    // 10. Render.
    if (onRender) onRender();

    // 11. Destruction last: anything processed this frame may still expect the object.
    FlushDestroyed();
    // Components destroyed above must not stay in the snapshot (their memory is gone).
    if (frameComponentsVersion_ != Scene::StructureVersion()) frameComponents_.clear();
    if (onEndOfFrame) onEndOfFrame();
}

// [SECTION] Time

float Time::deltaTime() {
    return float(Engine::Current().clock().deltaTime);
}
float Time::unscaledDeltaTime() {
    return float(Engine::Current().clock().unscaledDeltaTime);
}
float Time::time() {
    return float(Engine::Current().clock().time);
}
float Time::realtimeSinceStartup() {
    return float(Engine::Current().clock().realtimeSinceStartup);
}
float Time::timeScale() {
    return float(Engine::Current().clock().timeScale);
}
void Time::SetTimeScale(float scale) {
    Engine::Current().clock().timeScale = std::max(0.0f, scale);
}
uint64_t Time::frameCount() {
    return Engine::Current().clock().frameCount;
}
int Time::targetFrameRate() {
    return Engine::Current().clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Current().clock().targetFrameRate = fps;
}
int Time::vSyncCount() {
    return Engine::Current().clock().vSyncCount;
}
void Time::SetVSyncCount(int count) {
    Engine::Current().clock().vSyncCount = count;
}
double Time::workSliceSeconds() {
    return Engine::Current().clock().workSliceSeconds;
}
void Time::SetWorkSliceSeconds(double seconds) {
    Engine::Current().clock().workSliceSeconds = std::max(0.0, seconds);
}

}  // namespace offramp
