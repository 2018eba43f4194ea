// The engine: scenes, the frame clock, physics, input, timed sequences, delayed calls and
// tweens, advanced one frame at a time by RunFrame in one documented order.
//
// One Engine exists at a time (Engine::Current()); game code reaches its parts through the
// free functions of each module (Time::, Input::, SceneManager::, Instantiate, ...). Backends
// create it, call RunFrame from their loop, and hook rendering in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/runtime/coroutine.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"

namespace offramp {

class TweenManager;
class BoxCollider;
class Camera;

// Member-function calls by name after a scaled delay, cancelled with their component.
class DelayedCalls {
   public:
    void Add(Component* owner, std::string method, double fireAt);
    void Cancel(const Component* owner, std::string_view method);
    bool Has(const Component* owner, std::string_view method) const;
    // Fires calls that are due, in the order they were made; calls added meanwhile wait.
    void Tick(double scaledTime);

   private:
    struct Call {
        ObjectId owner;
        Component* component;
        std::string method;
        double fireAt;
        uint64_t seq;
    };
    std::vector<Call> calls_;
    uint64_t nextSeq_ = 0;
};

class Engine {
   public:
    struct Config {
        uint64_t seed = 1;
    };

    Engine();
    explicit Engine(const Config& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine in use; aborts with a message naming the fix when none exists, in every build
    // type.
    static Engine& Current();
    static bool Exists();

    // Advances one frame of `realDelta` seconds, in this order:
    //   1. apply a pending scene load
    //   2. deliver SDK callbacks queued for the main thread
    //   3. input, and taps on colliders
    //   4. physics step with its trigger and collision reports
    //   5. Start of components that have not started
    //   6. Update
    //   7. timed sequences and delayed calls
    //   8. tweens
    //   9. LateUpdate
    //  10. render
    //  11. end-of-frame destruction
    void RunFrame(double realDelta);

    // Replaces the active scene at once with a fresh build of `buildIndex` (the runner's
    // `load` and `boot`, and pending loads at the start of a frame). False if unregistered.
    bool LoadSceneNow(int buildIndex);

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    Scene& templates() { return *templates_; }
    // Live scenes in hierarchy order for lookups and dumps: the active one, then the persistent.
    std::vector<Scene*> liveScenes() const;

    FrameClock& clock() { return clock_; }
    InputState& input() { return input_; }
    physics::World& physics() { return physics_; }
    CoroutineScheduler& coroutines() { return coroutines_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    TweenManager& tweens() { return *tweens_; }

    // Pending loads requested by SceneManager.
    void RequestLoad(int buildIndex, bool async);
    AsyncOperation* pendingAsync() { return async_.get(); }
    bool HasPendingLoad() const { return pendingLoad_ >= 0; }

    // Called at the render stage (the window backend draws here).
    std::function<void()> onRender;
    // Called at the end of every frame (the runner flushes journals here).
    std::function<void()> onEndOfFrame;
    // Called after each scene build, before its hooks run, to let the app add objects.
    std::function<void(Scene&)> onSceneBuilt;

    // Collider bookkeeping (BoxCollider registers itself).
    void RegisterCollider(BoxCollider* c);
    void UnregisterCollider(BoxCollider* c);
    BoxCollider* ColliderOfBody(physics::BodyId id) const;
    // Objects moved to the persistent scene while their own scene was being built.
    void DeferActivation(GameObject* g) { pendingActivation_.push_back(Ref<GameObject>(g)); }

    // Content placed into the scene during the Start stage that stands for content the scene
    // held from the frame's beginning (a level layout built only when it is chosen): the
    // components under `root` join this frame's Start and Update at their places in the
    // hierarchy, as if the snapshot had been taken with them in it. Outside the Start stage
    // it changes nothing: what is created then runs from the next frame, like anything else.
    void JoinCurrentFrame(GameObject* root);

    // Taps a screen point now: the nearest tappable collider under it gets OnMouseDown; when
    // none is under it, the collider with a tap slop whose box on screen lies nearest within
    // that slop. Returns the object hit, or null.
    GameObject* DispatchTap(Vec2 screenPoint);
    // Taps this object as a finger on its collider would (the keyboard's Enter on the focused
    // car), whatever lies in front of it on screen.
    void TapObject(GameObject* g);

   private:
    BoxCollider* NearestWithinSlop(const Camera& cam, Vec2 screenPoint) const;
    void ApplyPendingLoad();
    void StepPhysics();
    void DispatchContacts();
    void CollectComponents(std::vector<Component*>& out) const;
    void RunStartStage();
    // Rebuilds the snapshot with the joined subtrees; returns the new index of entry `at`.
    size_t MergeJoined(size_t at);
    void FlushDestroyed();

    FrameClock clock_;
    InputState input_;
    physics::World physics_;
    CoroutineScheduler coroutines_;
    DelayedCalls delayed_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<BoxCollider*> colliders_;
    std::unordered_map<physics::BodyId, BoxCollider*> byBody_;
    std::vector<physics::ContactEvent> contactEvents_;
    std::vector<Component*> frameComponents_;
    uint64_t frameComponentsVersion_ = ~uint64_t{0};
    bool inStartStage_ = false;
    std::vector<Ref<GameObject>> joining_;
    std::vector<Ref<GameObject>> pendingActivation_;
    int pendingLoad_ = -1;
    bool pendingIsAsync_ = false;
    int asyncFramesLeft_ = 0;
    std::unique_ptr<AsyncOperation> async_;
};

}  // namespace offramp
