// Scene objects: name, tag, active flag, hierarchy, transform and components.
//
// A scene owns its objects; everything else holds them through `Ref`. The transform keeps local
// position, rotation and scale; world values are composed through the parent chain on demand,
// which keeps re-parenting and copying trivial (boards are a few hundred objects deep at most).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/runtime/object.h"

namespace offramp {

class Component;
class GameObject;
class Scene;

// Position, rotation and scale of one object relative to its parent.
class Transform {
   public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    // World-space values, composed through the parents.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 lossyScale() const;

    // Values relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkChanged();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        MarkChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        MarkChanged();
    }
    void SetLocalEulerAngles(Vec3 deg) {
        localRotation_ = Quat::Euler(deg);
        MarkChanged();
    }

    // Axes of the object in world space.
    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    // Local point to world, and back.
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    // Local direction to world (rotation only), and back.
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Quat::Inverse(rotation()) * d; }

    // Moves by a world-space offset.
    void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }

    Transform* parent() const;
    int childCount() const;
    // Child by index in hierarchy order; null when out of range.
    Transform* GetChild(int index) const;
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // First direct child with that name, or null.
    Transform* Find(std::string_view childName) const;

    // World values are cached and checked against pose stamps instead of being composed
    // through the parents on every read: most objects stand still, and the physics step reads
    // every collider's pose each frame. A stamp is a reading of one counter that every change
    // of a local pose or a parent advances.
    static uint64_t PoseStamp() { return poseClock_; }
    // True when neither this transform nor any parent has changed since `stamp`.
    bool UnchangedSince(uint64_t stamp) const;
    // Call after changing the local pose or the parent; the setters above do.
    void MarkChanged() { changedAt_ = ++poseClock_; }

   private:
    static inline uint64_t poseClock_ = 1;

    GameObject* owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    uint64_t changedAt_ = 0;
    // Stamps of the cached world values; 0 = not cached. The values are exactly what the
    // composition through the parents gives, so caching changes no result.
    mutable uint64_t positionAt_ = 0, rotationAt_ = 0, scaleAt_ = 0;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_;
};

class GameObject final : public Object {
   public:
    // Objects are made by a scene (Scene::CreateObject) or copied from a template.
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active.
    bool activeInHierarchy() const;
    // Changes the active flag; runs creation, enable and disable hooks as the change requires.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Destruction was requested; the object goes at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Adds a component; on a live active object its creation and enable hooks run at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // First component of type T (or derived), or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // First T on this object or its descendants, depth first; inactive objects are skipped
    // unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }

   private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend void ChangeSubtreeActivation(GameObject* top, bool nowActive);
    friend struct RuntimeAccess;
    Component* AttachComponent(std::unique_ptr<Component> c);
    void CollectDescendants(std::vector<GameObject*>& out, bool includeInactive) const;

    Scene* scene_;
    Transform transform_{this};
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace offramp

#include "platform/runtime/component.h"

namespace offramp {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->template BindClass<T>();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> all;
    CollectDescendants(all, includeInactive);
    std::vector<T*> out;
    for (GameObject* g : all)
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace offramp
