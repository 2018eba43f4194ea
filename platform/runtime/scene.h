// Scenes: the objects of one loaded build index, plus the registry of scene builders.
//
// A scene is built by a C++ builder (game/scenes/) that creates its objects and components;
// hooks run only once the build is complete and the scene goes live, in hierarchy order, so
// builders may wire references in any order. The engine also keeps two special scenes: the
// persistent one (objects that survive scene changes) and the template library (object
// templates that are copied at run time and never run themselves).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {

// Internal access for the object functions below (copying, moving between scenes).
struct RuntimeAccess {
    static GameObject* CloneTree(const GameObject* src, Scene* into, GameObject* parent,
                                 RefRemap& remap,
                                 std::vector<std::pair<Component*, const Component*>>& comps);
    static GameObject* Instantiate(const GameObject* original, Transform* parent);
    static void DontDestroyOnLoad(GameObject* object);
    static void MarkDestroyed(GameObject* object);
    // Runs creation and enable hooks for every active object of the tree (hierarchy order).
    static void ActivateTree(GameObject* root);
};

class Scene {
   public:
    enum class Kind { Regular, Persistent, Templates };

    Scene(int buildIndex, std::string name, Kind kind = Kind::Regular);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    // Hooks run for objects of a live scene; templates never go live.
    bool isLive() const { return live_; }

    // Creates an object (active) under `parent`, or at the root.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Root objects in creation order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object, depth first in hierarchy order.
    std::vector<GameObject*> AllObjects() const;
    // First object with the name in hierarchy order (active or not), or null.
    GameObject* Find(std::string_view name) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Runs the creation and enable hooks of every active object (end of the scene's build).
    void GoLive();
    // Changes whenever any scene gains or loses an object or component or an object moves in
    // the hierarchy: the engine rebuilds its per-frame component list only then.
    static uint64_t StructureVersion() { return structureVersion_; }
    static void StructureChanged() { ++structureVersion_; }
    // Disables and destroys every object now (scene unload, engine shutdown).
    void DestroyAll();

   private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;
    friend struct RuntimeAccess;
    GameObject* Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void AddRoot(GameObject* o);
    void RemoveRoot(GameObject* o);
    // Deletes objects whose destruction was requested (end of frame).
    void FlushDestroyed();

    static inline uint64_t structureVersion_ = 0;
    int buildIndex_;
    std::string name_;
    Kind kind_;
    bool live_ = false;
    size_t pendingDestroys_ = 0;  // objects marked since the last flush
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

// Builders for the scenes of the app, by build index (0 splash, 1 menu, 2 gameplay).
class SceneRegistry {
   public:
    using Builder = std::function<void(Scene&)>;
    static void Register(int buildIndex, std::string name, Builder build);
    static bool Has(int buildIndex);
    static const std::string& NameOf(int buildIndex);
    static const Builder* BuilderOf(int buildIndex);
    // Removes every registration (tests register scenes of their own).
    static void Clear();
};

// A background scene load in progress.
struct AsyncOperation {
    int buildIndex = -1;
    float progress = 0;  // 0..0.9 while loading, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
};

// [SECTION] Object functions game code calls
// Copies a template (or any object) with its children and components into the active scene,
// under `parent` when given. Handles inside the copy that pointed into the original point into
// the copy. The copy's hooks run at once when it is active.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
// Requests destruction at the end of the frame (children go with it).
void Destroy(GameObject* object);
// Marks a root object (and its children) to survive scene changes.
void DontDestroyOnLoad(GameObject* object);
// First active object with the name in the live scenes, or null.
GameObject* FindObject(std::string_view name);
// Every active object with the tag in the live scenes.
std::vector<GameObject*> FindObjectsWithTag(std::string_view tag);

namespace SceneManager {
// Loads a scene by build index at the start of the next frame.
void LoadScene(int buildIndex);
// Loads a scene in the background; it replaces the current one a few frames later.
AsyncOperation* LoadSceneAsync(int buildIndex);
// The scene in play.
Scene* GetActiveScene();
}  // namespace SceneManager

}  // namespace offramp
