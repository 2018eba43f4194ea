// Class descriptions (reflect.h): the registry of classes and their fields and actions by name.
#include "platform/runtime/reflect.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/component.h"
#include "platform/runtime/game_object.h"

namespace offramp {

// Turns field values and object handles into the JSON of a state dump, reads action arguments back
// from text, and keeps the process-wide tables of class descriptions and dump sections. A dump
// runs through ClassInfo::Dump, whose getters call FloatForJson for floats and NameOfObject for
// handles. The name a handle gets depends on one shared pointer, set and restored by nested
// ScopedHandleNamer scopes. Both tables are filled by name first and then read through their
// lookup functions.
double FloatForJson(float v) {
    if (!std::isfinite(v)) return 0.0;  // JSON has no NaN or infinity; dumps show 0
    char buf[32];
#if defined(__EMSCRIPTEN__)
    // The web toolchain's C++ library has no floating-point to_chars: the fewest significant
    // digits that read back as the same float give the same shortest form.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
#else
    // to_chars writes no terminator, which strtod below needs; the shortest form of a float leaves
    // ample room for it in 32 bytes.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr = '\0';
#endif
    return std::strtod(buf, nullptr);
}

namespace {
const ScopedHandleNamer* gHandleNamer = nullptr;
}  // namespace

ScopedHandleNamer::ScopedHandleNamer(Namer namer) : namer_(std::move(namer)), outer_(gHandleNamer) {
    gHandleNamer = this;
}

// Puts back the namer that was in force before, so scopes must end in reverse order of creation.
ScopedHandleNamer::~ScopedHandleNamer() {
    gHandleNamer = outer_;
}

std::string NameOfObject(const Object* o) {
    const GameObject* g = dynamic_cast<const GameObject*>(o);
    if (!g)
        if (auto* c = dynamic_cast<const Component*>(o)) {
            if (!c->gameObject()) return "";
            // Without a namer a component answers for itself; with one, its owner is named
            // instead.
            if (!gHandleNamer) return c->name();
            g = c->gameObject();
        }
    if (!g) return "";
    return gHandleNamer ? gHandleNamer->namer_(*g) : g->name;
}

const ActionInfo* ClassInfo::FindAction(const std::string& n) const {
    for (const auto& a : actions)
        if (a.name == n) return &a;
    return nullptr;
}

// `self` must point to the class this description was built for, because the getters cast it back
// unchecked. A repeated field name keeps its first position but shows the later value.
Json ClassInfo::Dump(const void* self) const {
    Json j = Json::object();
    for (const auto& f : fields) j[f.name] = f.get(self);
    return j;
}

bool ParseArg(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // The explicit limits matter where long has 64 bits: 3000000000 parses there but does not fit
    // an int. Trailing text such as "12x" fails too, and `out` stays untouched.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseArg(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseArg(const std::string& text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

namespace {
std::map<std::string, const ClassInfo*>& Classes() {
    static std::map<std::string, const ClassInfo*> m;
    return m;
}
}  // namespace

void ClassRegistry::Add(const ClassInfo* info) {
    // emplace keeps the first entry for a name. Only the pointer is stored, so the description
    // must outlive the table.
    Classes().emplace(info->name, info);
}

const ClassInfo* ClassRegistry::Find(const std::string& name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

const std::map<std::string, const ClassInfo*>& ClassRegistry::All() {
    return Classes();
}

namespace {
std::map<std::string, std::function<Json()>>& Sections() {
    static std::map<std::string, std::function<Json()>> m;
    return m;
}
}  // namespace

void DumpSections::Set(const std::string& key, std::function<Json()> provider) {
    Sections()[key] = std::move(provider);
}

const std::map<std::string, std::function<Json()>>& DumpSections::All() {
    return Sections();
}

}  // namespace offramp
