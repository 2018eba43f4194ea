// Scenes (scene.h): the objects of a load, their destruction, and the builders by build index.
#include "platform/runtime/scene.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "platform/core/log.h"
#include "platform/runtime/engine.h"

namespace offramp {

// Owns the game objects of a scene and carries them through creation, copying, moving between
// scenes and destruction. objects_ holds ownership, while roots_ and the parent and child pointers
// hold the hierarchy, so code that moves an object must update both. Destroy only marks a subtree;
// FlushDestroyed later runs the hooks, unlinks the objects and frees them. Instantiate builds a
// copy in a staging scene, re-points its handles, and only then hands it to the target scene. A
// separate table maps build indices to scene names and builders.
Scene::Scene(int buildIndex, std::string name, Kind kind)
    : buildIndex_(buildIndex), name_(std::move(name)), kind_(kind) {}

Scene::~Scene() {
    DestroyAll();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    return Adopt(std::move(obj), parent);
}

// Takes ownership and links the object under `parent`, or among the roots when there is none. The
// returned pointer survives growth of objects_, since only the unique_ptrs move. Activation is
// left to the caller or to GoLive.
GameObject* Scene::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    StructureChanged();
    GameObject* raw = object.get();
    raw->scene_ = this;
    raw->parent_ = parent;
    raw->transform()->MarkChanged();
    if (parent)
        parent->children_.push_back(raw);
    else
        roots_.push_back(raw);
    objects_.push_back(std::move(object));
    return raw;
}

// Gives up ownership only: roots_, the parent and child links and scene_ stay as they were, so the
// caller must fix them. Returns null when this scene does not own the object.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    StructureChanged();
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::AddRoot(GameObject* o) {
    roots_.push_back(o);
}

void Scene::RemoveRoot(GameObject* o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
}

// Walks from roots_ rather than objects_, so the order follows the hierarchy and an owned object
// that no root leads to is left out. The result is a snapshot, which callers can loop over while
// the hierarchy changes.
std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (GameObject* r : roots_) r->CollectDescendants(out, true);
    return out;
}

// The first match in hierarchy order wins. Unlike FindObject, this tests neither the active state
// nor the destroy mark.
GameObject* Scene::Find(std::string_view name) const {
    for (GameObject* g : AllObjects())
        if (g->name == name) return g;
    return nullptr;
}

void Scene::GoLive() {
    if (live_ || kind_ == Kind::Templates) return;
    StructureChanged();
    // Set before the first hook runs, so hooks already find the scene live; it also turns a second
    // call into a no-op.
    live_ = true;
    std::vector<GameObject*> roots = roots_;  // a hook may create or move roots
    for (GameObject* r : roots)
        if (Object::Resolve(r->id()) && r->scene() == this) RuntimeAccess::ActivateTree(r);
}

void Scene::DestroyAll() {
    for (GameObject* g : AllObjects()) g->pendingDestroy_ = true;
    // Gets past the early return in FlushDestroyed, which would otherwise skip the marks set
    // directly above.
    ++pendingDestroys_;
    FlushDestroyed();
    // Frees whatever the flush did not take, such as an object that a destroy hook created in this
    // scene.
    objects_.clear();
    roots_.clear();
}

void Scene::FlushDestroyed() {
    // Most frames destroy nothing; only walk the hierarchy when something was marked.
    if (pendingDestroys_ == 0) return;
    // The counter only signals that something was marked; the flags decide what goes.
    pendingDestroys_ = 0;
    std::vector<GameObject*> doomed;
    for (GameObject* g : AllObjects())
        if (g->pendingDestroy_) doomed.push_back(g);
    if (doomed.empty()) return;
    StructureChanged();
    // Hooks first, for the whole set, so OnDestroy can still look at its neighbours.
    if (live_) {
        for (GameObject* g : doomed)
            for (const auto& c : g->components()) ComponentHooks::Destroy(c.get());
    }
    for (GameObject* g : doomed) {
        // Only a surviving parent needs its child list edited. Lists of doomed parents are emptied
        // as a whole below, which saves a search per child.
        if (g->parent_ && !g->parent_->pendingDestroy_) {
            auto& sib = g->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), g), sib.end());
        } else if (!g->parent_) {
            RemoveRoot(g);
        }
    }
    for (GameObject* g : doomed) g->children_.clear();
    // One pass over the owner list: a level start destroys thousands of objects at once, and
    // looking each one up would make that quadratic. Children go before parents, so nothing is
    // deleted while a child still points at it.
    std::vector<std::unique_ptr<GameObject>> going;
    going.reserve(doomed.size());
    // The stable partition keeps the surviving objects in their order of creation or arrival.
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [](const auto& p) { return !p->pendingDestroy_; });
    for (auto it = keep; it != objects_.end(); ++it) going.push_back(std::move(*it));
    objects_.erase(keep, objects_.end());
    std::vector<std::pair<int, size_t>> order;  // (depth, index), deepest first
    order.reserve(going.size());
    for (size_t i = 0; i < going.size(); ++i) {
        int d = 0;
        // Depth is counted through parent_, so all depths must be known before the first object is
        // freed. A root, its child and its grandchild get 0, -1 and -2; the ascending sort then
        // puts the grandchild first, and equal depths keep their order in `going`.
        for (const GameObject* p = going[i]->parent_; p; p = p->parent_) ++d;
        order.push_back({-d, i});
    }
    std::sort(order.begin(), order.end());
    // Freed one by one through `order`, because clearing the vector would not follow depth.
    for (const auto& [negDepth, i] : order) going[i].reset();
    going.clear();
}

// [SECTION] Scene registry

namespace {
struct Registration {
    std::string name;
    SceneRegistry::Builder build;
};
// A function-local static is built on first use, so scenes can be registered from other static
// initialisers.
std::map<int, Registration>& Registrations() {
    static std::map<int, Registration> r;
    return r;
}
}  // namespace

// Registering an index again replaces both its name and its builder.
void SceneRegistry::Register(int buildIndex, std::string name, Builder build) {
    Registrations()[buildIndex] = {std::move(name), std::move(build)};
}
bool SceneRegistry::Has(int buildIndex) {
    return Registrations().count(buildIndex) != 0;
}
// An unknown index yields a shared empty string, so the returned reference is valid either way.
// For a known index it lasts until Clear.
const std::string& SceneRegistry::NameOf(int buildIndex) {
    static const std::string none;
    auto it = Registrations().find(buildIndex);
    return it == Registrations().end() ? none : it->second.name;
}
// Points into the map: registering other indices leaves it valid, Clear does not.
const SceneRegistry::Builder* SceneRegistry::BuilderOf(int buildIndex) {
    auto it = Registrations().find(buildIndex);
    return it == Registrations().end() ? nullptr : &it->second.build;
}
void SceneRegistry::Clear() {
    Registrations().clear();
}

// [SECTION] Object functions

GameObject* RuntimeAccess::CloneTree(const GameObject* src, Scene* into, GameObject* parent,
                                     RefRemap& remap,
                                     std::vector<std::pair<Component*, const Component*>>& comps) {
    // Each object is created before its children, so the recursion always has a finished parent to
    // attach to. `remap` and `comps` are shared by the whole recursion and collect every copied
    // object and component.
    GameObject* copy = into->CreateObject(src->name, parent);
    copy->tag = src->tag;
    copy->SetActive(src->activeSelf());  // scene not notified yet: flag only (see below)
    Transform* t = copy->transform();
    t->SetLocalPosition(src->transform()->localPosition());
    t->SetLocalRotation(src->transform()->localRotation());
    t->SetLocalScale(src->transform()->localScale());
    remap[RemapKey(src->id())] = copy;
    for (const auto& c : src->components()) {
        std::unique_ptr<Component> cc = c->Clone();
        // A component that cannot be copied is dropped and the rest of the tree goes on. It gets
        // no entry in `remap`, so copied handles to it keep pointing at the original.
        if (!cc) {
            Log::Error("Instantiate: component " + c->classInfo().name + " of '" + src->name +
                       "' cannot be copied (it is not copy-constructible)");
            continue;
        }
        remap[RemapKey(c->id())] = cc.get();
        comps.push_back({cc.get(), c.get()});
        copy->components_.push_back(std::move(cc));
        copy->components_.back()->owner_ = copy;
    }
    for (GameObject* child : src->children()) CloneTree(child, into, copy, remap, comps);
    return copy;
}

// Copies are built inactive-to-hooks first (so handles can be re-pointed before any hook
// sees them), then brought to life in one pass.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return RuntimeAccess::Instantiate(original, parent);
}

// The copy goes to the parent's scene, else to the active scene, else to the persistent one.
GameObject* RuntimeAccess::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is missing (an empty template reference?)");
        return nullptr;
    }
    Engine& e = Engine::Current();
    Scene* into = parent ? parent->gameObject()->scene() : e.activeScene();
    if (!into) into = &e.persistentScene();
    RefRemap remap;
    std::vector<std::pair<Component*, const Component*>> comps;
    // Build under a holder scene that is not live, so no hook runs during the copy.
    Scene staging(-1, "staging", Scene::Kind::Templates);
    GameObject* copy = CloneTree(original, &staging, nullptr, remap, comps);
    // Runs after the whole tree is copied, because a handle may point to an object cloned later
    // than its holder. Handles to objects outside the tree have no entry and stay as they are.
    for (auto& [c, src] : comps)
        for (const auto& f : c->classInfo().fields)
            if (f.remap) f.remap(c, remap);
    // Move the copied tree into its scene.
    std::vector<GameObject*> tree = staging.AllObjects();
    std::vector<std::unique_ptr<GameObject>> owned;
    // Release leaves the links inside the tree intact, so only owner and scene_ have to change.
    for (GameObject* g : tree) owned.push_back(staging.Release(g));
    // Release does not touch roots_. With the copy still listed, the staging destructor would walk
    // the moved tree and mark it for destruction.
    staging.roots_.clear();
    for (auto& o : owned) {
        o->scene_ = into;
        into->objects_.push_back(std::move(o));
    }
    Scene::StructureChanged();
    copy->parent_ = nullptr;
    copy->transform()->MarkChanged();
    if (parent) {
        copy->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(copy);
        // A copy under a parent keeps its local pose relative to that parent, as authored.
    } else {
        into->roots_.push_back(copy);
    }
    // In a scene that is not live yet, the copy waits for GoLive to activate it along with the
    // other roots.
    if (into->isLive()) ActivateTree(copy);
    return copy;
}

void RuntimeAccess::ActivateTree(GameObject* root) {
    std::vector<GameObject*> tree;
    root->CollectDescendants(tree, true);
    for (GameObject* g : tree) {
        if (!Object::Resolve(g->id()) || !g->activeInHierarchy()) continue;
        // The component list is copied first, since a hook may add components and so change the
        // list being walked. The active state is tested again before each component, because an
        // earlier hook may have switched the object off.
        std::vector<Component*> comps;
        for (const auto& c : g->components()) comps.push_back(c.get());
        for (Component* c : comps)
            if (Object::Resolve(c->id()) && g->activeInHierarchy()) ComponentHooks::Activate(c);
    }
}

// Only position and rotation are replaced; the local scale still comes from the original.
GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation,
                        Transform* parent) {
    GameObject* g = Instantiate(original, parent);
    if (!g) return nullptr;
    // Placing after the hooks matches what a caller observes next; Awake rarely reads the pose.
    g->transform()->SetPosition(position);
    g->transform()->SetRotation(rotation);
    return g;
}

void Destroy(GameObject* object) {
    RuntimeAccess::MarkDestroyed(object);
}

// Marks the whole subtree, which lets FlushDestroyed treat each child of a doomed object as doomed
// too. The objects stay alive, and handles to them still resolve, until that flush. Null is
// ignored.
void RuntimeAccess::MarkDestroyed(GameObject* object) {
    if (!object) return;
    std::vector<GameObject*> sub;
    object->CollectDescendants(sub, true);
    for (GameObject* g : sub) g->pendingDestroy_ = true;
    // Marking an object twice counts it twice, which is harmless because the counter is only
    // compared with zero.
    object->scene()->pendingDestroys_ += sub.size();
}

void DontDestroyOnLoad(GameObject* object) {
    RuntimeAccess::DontDestroyOnLoad(object);
}

void RuntimeAccess::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '" + object->name +
                     "' has a parent");
        return;
    }
    Engine& e = Engine::Current();
    Scene* from = object->scene();
    Scene* to = &e.persistentScene();
    if (from == to) return;
    std::vector<GameObject*> tree;
    object->CollectDescendants(tree, true);
    // Release below changes ownership only, so the root entry has to be removed by hand.
    from->RemoveRoot(object);
    for (GameObject* g : tree) {
        auto owned = from->Release(g);
        owned->scene_ = to;
        to->objects_.push_back(std::move(owned));
    }
    to->roots_.push_back(object);
    Scene::StructureChanged();
    // A scene that has not gone live has not activated this object, and its GoLive will no longer
    // find it among the roots. The engine is therefore asked to activate it later.
    if (!from->isLive()) e.DeferActivation(object);
}

// Searches the live scenes in the engine's order and returns the first match, passing over
// inactive objects and those marked for destruction.
GameObject* FindObject(std::string_view name) {
    for (Scene* s : Engine::Current().liveScenes())
        for (GameObject* g : s->AllObjects())
            if (g->name == name && g->activeInHierarchy() && !g->IsPendingDestroy()) return g;
    return nullptr;
}

std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : Engine::Current().liveScenes())
        for (GameObject* g : s->AllObjects())
            if (g->tag == tag && g->activeInHierarchy() && !g->IsPendingDestroy()) out.push_back(g);
    return out;
}

void SceneManager::LoadScene(int buildIndex) {
    Engine::Current().RequestLoad(buildIndex, false);
}

AsyncOperation* SceneManager::LoadSceneAsync(int buildIndex) {
    Engine& e = Engine::Current();
    e.RequestLoad(buildIndex, true);
    // Read right after the request, so the caller gets the operation the engine now holds as
    // pending.
    return e.pendingAsync();
}

Scene* SceneManager::GetActiveScene() {
    return Engine::Current().activeScene();
}

}  // namespace offramp
