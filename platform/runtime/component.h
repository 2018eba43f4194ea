// Components: the behaviour attached to scene objects, and the hooks the engine calls.
//
// Hook order for one component: Awake (when its object is first active in a loaded scene),
// OnEnable (each time it becomes active and enabled), Start (once, before its first Update),
// Update and LateUpdate every frame while active, contact and tap hooks, OnDisable (each time
// it stops being active and enabled), OnDestroy. The whole frame order lives in
// Engine::RunFrame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/coroutine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/reflect.h"

namespace offramp {

class BoxCollider;
class GameObject;
class Transform;
struct Collision;

class Component : public Object {
   public:
    Component();
    ~Component() override;

    // [SECTION] Hooks
    // When the object is created active (or first becomes active).
    virtual void Awake() {}
    // Every time the component becomes active and enabled.
    virtual void OnEnable() {}
    // Every time it stops being active and enabled.
    virtual void OnDisable() {}
    // Once, before the first Update.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Just before the object goes (end of the frame of Destroy, or with its scene).
    virtual void OnDestroy() {}
    // A collider of this object started to overlap a trigger (or, being a trigger, anything).
    virtual void OnTriggerEnter(BoxCollider* other) {}
    // A solid collider of this object started to touch another solid one.
    virtual void OnCollisionEnter(const Collision& collision) {}
    // The player tapped (pressed on) a collider of this object.
    virtual void OnMouseDown() {}

    // [SECTION] Owner
    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    // Enabled flag of this component; changing it runs OnEnable / OnDisable as needed.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // [SECTION] Timed sequences and delayed calls
    // Starts a sequence on this component and runs it up to its first wait. Refused (with a
    // warning) when the object is inactive, as a sequence on an inactive object would never run.
    CoroutineHandle StartCoroutine(Task task);
    void StopCoroutine(CoroutineHandle h);
    void StopAllCoroutines();
    // Calls the action `method` (declared in Reflect) after `delay` seconds of scaled time.
    // An unknown name logs an error naming the class and the action.
    void Invoke(std::string_view method, float delay);
    // Cancels pending delayed calls of `method`, or all of them when empty.
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    // [SECTION] Description
    // The class description (name, fields, actions); platform components without Reflect
    // have an empty one.
    const ClassInfo& classInfo() const { return *class_; }
    // Writes this component's part of the object's state dump. Game classes dump their
    // described fields under their class name; platform components override it.
    virtual void DumpState(Json& objectJson) const;
    // Copies this component for a copy of its object (template instantiation).
    std::unique_ptr<Component> Clone() const { return cloner_(*this); }

    template <class T>
    void BindClass();
    // Whether the class has per-frame hooks (Start, Update or LateUpdate of its own). Only
    // those components enter the frame's hook loops: boards hold thousands of meshes and
    // labels that never run per frame.
    bool hasFrameHooks() const { return frameHooks_; }

   private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend struct ComponentHooks;
    friend struct RuntimeAccess;

    GameObject* owner_ = nullptr;
    const ClassInfo* class_ = nullptr;
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
    bool enabled_ = true;
    bool frameHooks_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since

   protected:
    Component(const Component& other);
};

// Runs lifecycle hooks with their bookkeeping (engine internal).
struct ComponentHooks {
    // The component's object became active: Awake once, then OnEnable if enabled.
    static void Activate(Component* c);
    // The object became inactive: OnDisable if OnEnable ran.
    static void Deactivate(Component* c);
    // The object is going: OnDisable if needed, then OnDestroy if Awake ran.
    static void Destroy(Component* c);
    static bool Started(const Component* c) { return c->started_; }
    static bool Awoken(const Component* c) { return c->awoken_; }
    static void RunStart(Component* c);
};

// Marks a class that keeps one static instance: the first object created claims it; a later
// copy neither replaces it nor is destroyed; an instance whose object was destroyed counts as
// none. Call from Awake:  ClaimInstance(Instance, this);
template <class T>
bool ClaimInstance(Ref<T>& slot, T* self) {
    if (slot) return slot.get() == self;
    slot = Ref<T>(self);
    return true;
}

namespace detail {
template <class T>
std::unique_ptr<Component> CloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(c));
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class T>
void Component::BindClass() {
    class_ = &ClassOf<T>();
    ClassRegistry::Add(class_);
    cloner_ = &detail::CloneAs<T>;
    // A hook the class (or a base between it and Component) declares has a member pointer of
    // that class's type; an inherited no-op has Component's.
    using Hook = void (Component::*)();
    frameHooks_ = !std::is_same_v<decltype(&T::Start), Hook> ||
                  !std::is_same_v<decltype(&T::Update), Hook> ||
                  !std::is_same_v<decltype(&T::LateUpdate), Hook>;
}

}  // namespace offramp
