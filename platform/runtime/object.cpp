// Engine objects and handles (object.h): ids, resolution and destruction.
#include "platform/runtime/object.h"

#include <cassert>
#include <vector>

namespace offramp {

namespace {
// Process-wide slot table. Generations never repeat for a slot, so a stale id can never
// resolve to a later object that reused the slot.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null id
    std::vector<uint32_t> free;
    size_t live = 0;
};
Registry& Reg() {
    static Registry r;
    return r;
}

ObjectId Register(Object* o) {
    Registry& r = Reg();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    Slot& s = r.slots[index];
    s.object = o;
    s.generation += 1;
    ++r.live;
    return {index, s.generation};
}
}  // namespace

Object::Object() : id_(Register(this)) {}
Object::Object(const Object&, int) : id_(Register(this)) {}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[id_.index];
    assert(s.object == this && "Object registry corrupted: an object was destroyed twice?");
    s.object = nullptr;
    s.generation += 1;  // every Ref to the old generation now reads empty
    r.free.push_back(id_.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) return nullptr;
    Registry& r = Reg();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return Reg().live;
}

}  // namespace offramp
