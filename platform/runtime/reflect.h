// Class descriptions: the fields and public operations of game classes, by their own names.
//
// One description per class serves three needs: the state dump (every field under its declared
// name), actions called by name (scene buttons, delayed calls, the runner's `call`), and the
// re-pointing of object handles when an object template is copied. A class describes itself
// once, in a static `Reflect(ClassBuilder<T>&)`:
//
//     static void Reflect(ClassBuilder<GameManager>& c) {
//         c.Instance(&GameManager::Instance);
//         c.Field("noCarMove", &GameManager::noCarMove);
//         c.Action("UpdateMovesCount", &GameManager::UpdateMovesCount);
//     }
//
// Plain structs (a level's `LevelInfo`) may describe themselves the same way to be dumped.
#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/runtime/object.h"

namespace offramp {

// Dumps keep fields in declaration order.
using Json = nlohmann::ordered_json;

class Component;
class GameObject;

// Maps ids of a copied template's objects to their copies, so handles inside a copy point into
// the copy (as a player would expect of a copied car body and its wings).
using RefRemap = std::unordered_map<uint64_t, Object*>;
inline uint64_t RemapKey(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.generation;
}

// Floats print as their shortest decimal form (0.3, not 0.30000001192092896), so dumps read
// the way the values were written and stay byte-identical between runs.
double FloatForJson(float v);

// [SECTION] JSON of field values
std::string NameOfObject(const Object* o);  // object's name, or the owning object's name

class GameObject;
// While one is alive, NameOfObject names game objects through `namer` instead of by their
// bare name: the state dump prints a handle as the name its finder takes ("flyingPopUp#2"),
// so a pointer built from a handle names that object and no other of the same name. Scopes
// nest; the innermost namer serves.
class ScopedHandleNamer {
   public:
    using Namer = std::function<std::string(const GameObject&)>;
    explicit ScopedHandleNamer(Namer namer);
    ~ScopedHandleNamer();
    ScopedHandleNamer(const ScopedHandleNamer&) = delete;
    ScopedHandleNamer& operator=(const ScopedHandleNamer&) = delete;

   private:
    Namer namer_;
    const ScopedHandleNamer* outer_;
    friend std::string NameOfObject(const Object* o);
};

template <class T>
struct JsonOf;  // specialised below; add a specialisation for a new field type

template <class T>
Json ToJson(const T& v) {
    return JsonOf<T>::Get(v);
}

template <>
struct JsonOf<bool> {
    static Json Get(bool v) { return v; }
};
template <>
struct JsonOf<int> {
    static Json Get(int v) { return v; }
};
template <>
struct JsonOf<unsigned> {
    static Json Get(unsigned v) { return v; }
};
template <>
struct JsonOf<long> {
    static Json Get(long v) { return v; }
};
template <>
struct JsonOf<long long> {
    static Json Get(long long v) { return v; }
};
template <>
struct JsonOf<float> {
    static Json Get(float v) { return FloatForJson(v); }
};
template <>
struct JsonOf<double> {
    static Json Get(double v) { return v; }
};
template <>
struct JsonOf<std::string> {
    static Json Get(const std::string& v) { return v; }
};
template <>
struct JsonOf<Vec2> {
    static Json Get(Vec2 v) { return Json::array({FloatForJson(v.x), FloatForJson(v.y)}); }
};
template <>
struct JsonOf<Vec3> {
    static Json Get(Vec3 v) {
        return Json::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z)});
    }
};
template <>
struct JsonOf<Quat> {
    static Json Get(Quat q) {
        return Json::array(
            {FloatForJson(q.x), FloatForJson(q.y), FloatForJson(q.z), FloatForJson(q.w)});
    }
};
template <>
struct JsonOf<Color> {
    static Json Get(Color c) {
        return Json::array(
            {FloatForJson(c.r), FloatForJson(c.g), FloatForJson(c.b), FloatForJson(c.a)});
    }
};
// Handles print as the object's name, or null when empty.
template <class T>
struct JsonOf<Ref<T>> {
    static Json Get(const Ref<T>& r) {
        T* p = r.get();
        return p ? Json(NameOfObject(p)) : Json(nullptr);
    }
};
template <class T>
struct JsonOf<std::vector<T>> {
    static Json Get(const std::vector<T>& v) {
        Json a = Json::array();
        // ToJson<T>: libc++'s vector<bool> hands out a proxy, not a bool.
        for (const auto& e : v) a.push_back(ToJson<T>(e));
        return a;
    }
};
template <class T>
requires std::is_enum_v<T>
struct JsonOf<T> {
    static Json Get(T v) { return static_cast<int>(v); }
};

// [SECTION] Handle remapping
template <class T>
struct RemapOf {
    static void Apply(T&, const RefRemap&) {}
};
template <class T>
struct RemapOf<Ref<T>> {
    static void Apply(Ref<T>& r, const RefRemap& m) {
        auto it = m.find(RemapKey(r.id()));
        if (it != m.end()) r = Ref<T>(static_cast<T*>(it->second));
    }
};
template <class T>
struct RemapOf<std::vector<T>> {
    static void Apply(std::vector<T>& v, const RefRemap& m) {
        for (auto& e : v) RemapOf<T>::Apply(e, m);
    }
};

// [SECTION] Descriptions
// Arguments of an action called by name arrive as text (from a script or a button binding).
using ActionArgs = std::vector<std::string>;

struct FieldInfo {
    std::string name;
    std::function<Json(const void*)> get;
    std::function<void(void*, const RefRemap&)> remap;  // only for fields holding handles
};

struct ActionInfo {
    std::string name;
    int arity = 0;  // 0 or 1
    // Returns false (with a reason) when the argument does not parse.
    std::function<bool(void*, const ActionArgs&, std::string&)> invoke;
};

// The description of one class.
struct ClassInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    // For classes with a static instance: the live instance, or null.
    std::function<Component*()> instance;

    const ActionInfo* FindAction(const std::string& n) const;
    Json Dump(const void* self) const;
};

bool ParseArg(const std::string& text, int& out);
bool ParseArg(const std::string& text, float& out);
bool ParseArg(const std::string& text, bool& out);
inline bool ParseArg(const std::string& text, std::string& out) {
    out = text;
    return true;
}

template <class T>
class ClassBuilder {
   public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A field shown in the dump under `name`.
    template <class F>
    ClassBuilder& Field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.get = [member](const void* self) { return ToJson(static_cast<const T*>(self)->*member); };
        if constexpr (IsHandleField<F>::value) {
            f.remap = [member](void* self, const RefRemap& m) {
                RemapOf<F>::Apply(static_cast<T*>(self)->*member, m);
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A computed value shown in the dump.
    ClassBuilder& Computed(const char* name, std::function<Json(const T&)> get) {
        info_.fields.push_back(
            {name, [get](const void* self) { return get(*static_cast<const T*>(self)); }, {}});
        return *this;
    }

    // A public operation callable by name with no argument.
    ClassBuilder& Action(const char* name, void (T::*fn)()) {
        info_.actions.push_back({name, 0, [fn](void* self, const ActionArgs&, std::string&) {
                                     (static_cast<T*>(self)->*fn)();
                                     return true;
                                 }});
        return *this;
    }

    // A public operation callable by name with one argument (int, float, bool or text).
    template <class A>
    ClassBuilder& Action(const char* name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.actions.push_back(
            {name, 1,
             [fn, n = std::string(name)](void* self, const ActionArgs& args, std::string& error) {
                 Arg value{};
                 if (args.size() != 1 || !ParseArg(args[0], value)) {
                     error = n + " takes one argument";
                     return false;
                 }
                 (static_cast<T*>(self)->*fn)(value);
                 return true;
             }});
        return *this;
    }

    // The class keeps a static instance in `slot`; the dump lists it under /instances.
    template <class S>
    ClassBuilder& Instance(S* slot) {
        info_.instance = [slot]() -> Component* { return slot->get(); };
        return *this;
    }

   private:
    template <class F>
    struct IsHandleField : std::false_type {};
    template <class U>
    struct IsHandleField<Ref<U>> : std::true_type {};
    template <class U>
    struct IsHandleField<std::vector<Ref<U>>> : std::true_type {};

    ClassInfo& info_;
};

// Declares the class's name for descriptions and dumps; put it first in every component class
// and every struct that describes itself.
#define OFFRAMP_CLASS(Name) \
   public:                  \
    static constexpr const char* kClassName = #Name;

// The description of T, built on first use from T::Reflect when T has one.
template <class T>
const ClassInfo& ClassOf() {
    static ClassInfo info = [] {
        ClassInfo i;
        i.name = T::kClassName;
        if constexpr (requires(ClassBuilder<T> & b) { T::Reflect(b); }) {
            ClassBuilder<T> b(i);
            T::Reflect(b);
        }
        return i;
    }();
    return info;
}

// Plain structs that describe themselves dump as objects.
template <class T>
requires requires(ClassBuilder<T>& b) {
    T::Reflect(b);
}
struct JsonOf<T> {
    static Json Get(const T& v) { return ClassOf<T>().Dump(&v); }
};

// Every class description seen so far, by name (classes register when first added to an
// object). The state dump's /instances walks this.
class ClassRegistry {
   public:
    static void Add(const ClassInfo* info);
    static const ClassInfo* Find(const std::string& name);
    static const std::map<std::string, const ClassInfo*>& All();
};

// Extra top-level sections of the state dump that a game module provides (the level in play
// under "/level", say). A provider returns null when it has nothing to show.
class DumpSections {
   public:
    static void Set(const std::string& key, std::function<Json()> provider);
    static const std::map<std::string, std::function<Json()>>& All();
};

}  // namespace offramp
