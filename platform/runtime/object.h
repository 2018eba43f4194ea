// Engine objects and the handles that refer to them.
//
// Every scene object and every component is an `Object` with an id of {index, generation}. The
// id is registered while the object lives; once it is destroyed the slot's generation moves on,
// so every `Ref` to it reads as empty from then on. This is how game code holds other objects:
// "an instance whose object was destroyed counts as none" falls out of the handle, not out of
// checks scattered through the game.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace offramp {

// All-zero is the null id; generations start at 1.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    bool IsNull() const { return generation == 0; }
};

class Object {
   public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // Looks up a live object by id; null once it was destroyed.
    static Object* Resolve(ObjectId id);
    // Number of live objects in the process (leak checks in tests and benchmarks).
    static size_t LiveCount();

   protected:
    // Copies get their own identity; used by the component cloner.
    Object(const Object&, int /*copyTag*/);

   private:
    ObjectId id_;
};

// A handle to an object or component that reads as empty once the object is destroyed.
// It never owns anything.
template <class T>
class Ref {
   public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    // The object, or null when the handle is empty or its object was destroyed.
    T* get() const { return (ptr_ && Object::Resolve(id_) != nullptr) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    ObjectId id() const { return id_; }

   private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace offramp
