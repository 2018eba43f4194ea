// Scene objects (game_object.h): hierarchy, active state, transforms and components.
#include "platform/runtime/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"

namespace offramp {

// Implements the scene hierarchy, world poses composed from local ones, and the hooks that run
// when an object's effective active state changes. World getters keep a cached value with a
// pose-clock stamp and recompute it once this transform or an ancestor has a later stamp, so code
// that writes a local pose or parent link must call MarkChanged. World setters convert into the
// parent's space and store only local values. SetActive and SetParent both pass a change of
// effective state to ChangeSubtreeActivation, but only in a live scene.
void ChangeSubtreeActivation(GameObject* top, bool nowActive);

// [SECTION] Transform

Transform* Transform::parent() const {
    return owner_->parent_ ? owner_->parent_->transform() : nullptr;
}

// An equal stamp still counts as unchanged: a change stamped 5 is already in a value cached at
// clock 5, while a parent's next change is stamped 6 and makes that value stale.
bool Transform::UnchangedSince(uint64_t stamp) const {
    for (const GameObject* g = owner_; g; g = g->parent_)
        if (g->transform_.changedAt_ > stamp) return false;
    return true;
}

Vec3 Transform::position() const {
    // Stamp 0 can only mean "never cached", because the clock starts at 1 and only grows.
    if (positionAt_ == 0 || !UnchangedSince(positionAt_)) {
        Transform* p = parent();
        worldPosition_ = p ? p->TransformPoint(localPosition_) : localPosition_;
        positionAt_ = poseClock_;
    }
    return worldPosition_;
}

void Transform::SetPosition(Vec3 pos) {
    Transform* p = parent();
    // Where an ancestor's scale is zero on an axis, the inverse gives 0 there, so the requested
    // position cannot be reached on that axis.
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
    MarkChanged();
}

Quat Transform::rotation() const {
    if (rotationAt_ == 0 || !UnchangedSince(rotationAt_)) {
        Transform* p = parent();
        // The parent's rotation goes on the left, so the local one applies first; normalizing
        // keeps rounding errors from building up along deep chains.
        worldRotation_ = p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
        rotationAt_ = poseClock_;
    }
    return worldRotation_;
}

void Transform::SetRotation(Quat q) {
    Transform* p = parent();
    // Removes the parent's share: under a parent turned 90 degrees about Y, a world turn of 120
    // about Y is stored as 30.
    localRotation_ = p ? (Quat::Inverse(p->rotation()) * q).Normalized() : q.Normalized();
    MarkChanged();
}

Vec3 Transform::lossyScale() const {
    if (scaleAt_ == 0 || !UnchangedSince(scaleAt_)) {
        Transform* p = parent();
        // Scales multiply per axis and ignore rotation, so 2 on a parent's x and 3 here give 6
        // even when this object is turned.
        worldScale_ = p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
        scaleAt_ = poseClock_;
    }
    return worldScale_;
}

Vec3 Transform::TransformPoint(Vec3 pt) const {
    // The order is scale, rotate, then move; InverseTransformPoint undoes these steps in reverse.
    Vec3 local = localRotation_ * Vec3::Scale(localScale_, pt) + localPosition_;
    Transform* p = parent();
    return p ? p->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 pt) const {
    Transform* p = parent();
    // Recursion reaches the root first, so each level receives a point already in its parent's
    // space. With position x 10, scale 2 and no rotation, x 14 becomes 2.
    Vec3 inParent = p ? p->InverseTransformPoint(pt) : pt;
    Vec3 v = Quat::Inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 d = worldPoint - position();
    // A zero offset has no direction, so the rotation stays as it was.
    if (d.SqrMagnitude() == 0.0f) return;
    SetRotation(Quat::LookRotation(d, up));
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return owner_->children_[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view childName) const {
    for (GameObject* c : owner_->children_)
        if (c->name == childName) return c->transform();
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = owner_;
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == self->parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would make every walk up the parents endless.
    for (GameObject* a = np; a; a = a->parent_) {
        if (a == self) {
            Log::Error("Transform.SetParent: '" + self->name +
                       "' cannot become a child of its own descendant '" + np->name + "'");
            return;
        }
    }
    if (np && np->scene_ != self->scene_) {
        Log::Error("Transform.SetParent: '" + self->name + "' and '" + np->name +
                   "' are in different scenes; move the object first");
        return;
    }
    // The active state and world pose must be read before the link changes, since all are derived
    // through the old parent.
    bool wasActive = self->activeInHierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (self->parent_) {
        auto& sib = self->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    } else {
        self->scene_->RemoveRoot(self);
    }
    self->parent_ = np;
    MarkChanged();
    Scene::StructureChanged();
    if (np) {
        np->children_.push_back(self);
    } else {
        self->scene_->AddRoot(self);
    }
    if (worldPositionStays) {
        // The setters convert through the parent now linked, so they must come after the
        // relinking.
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = np ? np->transform()->lossyScale() : Vec3::One();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        // World scale 6 under a parent of scale 2 is stored as 3; a zero parent axis stores 0, and
        // the old world scale is lost there.
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        MarkChanged();
    }
    // Moving under an inactive parent (or out of one) changes the active state like SetActive.
    if (wasActive != self->activeInHierarchy() && self->scene_->isLive())
        ChangeSubtreeActivation(self, !wasActive);
}

// [SECTION] GameObject

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() {
    // Components first, while the object is still whole: their destructors may look at it.
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

namespace {
// Hooks for one object whose active-in-hierarchy state just changed.
void RunActivation(GameObject* g, bool nowActive) {
    // Snapshot: a hook may add components to this object.
    std::vector<Component*> comps;
    for (const auto& c : g->components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!Object::Resolve(c->id())) continue;
        if (nowActive)
            ComponentHooks::Activate(c);
        else
            ComponentHooks::Deactivate(c);
    }
    // Runs after the disable hooks, so coroutines those hooks start on this object are stopped as
    // well. The Exists check matters because Current aborts without an engine.
    if (!nowActive && Engine::Exists()) Engine::Current().coroutines().StopAllOfObject(g->id());
}
}  // namespace

void ChangeSubtreeActivation(GameObject* top, bool nowActive) {
    // Which objects change: those whose own flags are all on between them and `top`.
    std::vector<GameObject*> subtree;
    // Inactive objects must be included: on deactivation the top's own flag is already off, and a
    // filtered walk would return nothing.
    top->CollectDescendants(subtree, true);
    std::vector<GameObject*> changing;
    for (GameObject* g : subtree) {
        bool chainOn = true;
        // Stops short of the top, whose state is known to have changed. An object under a
        // switched-off child was inactive before and stays so, hence it gets no hooks.
        for (GameObject* a = g; a != top; a = a->parent_)
            if (!a->activeSelf_) chainOn = false;
        if (chainOn) changing.push_back(g);
    }
    for (GameObject* g : changing)
        if (Object::Resolve(g->id())) RunActivation(g, nowActive);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    // Stored before the hooks run, so they see the new state. Under an inactive parent only the
    // flag changes.
    activeSelf_ = active;
    if (scene_->isLive() && parentActive) ChangeSubtreeActivation(this, active);
}

void GameObject::CollectDescendants(std::vector<GameObject*>& out, bool includeInactive) const {
    // Tests only this object's own flag, not its ancestors', and an inactive object hides its
    // whole subtree.
    if (!includeInactive && !activeSelf_) return;
    out.push_back(const_cast<GameObject*>(this));
    for (GameObject* c : children_) c->CollectDescendants(out, includeInactive);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before activation, whose hooks may reach the object through it.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Scene::StructureChanged();
    if (scene_->isLive() && activeInHierarchy()) ComponentHooks::Activate(raw);
    return raw;
}

}  // namespace offramp
