// Builds the state dump (state_dump.h) from the live engine: scene, time, prefs, the classes'
// static instances, the objects and their components, sounds, ads, events and the log.
#include "app/host/state_dump.h"

#include <map>
#include <string_view>
#include <unordered_map>

#include "app/host/app_host.h"
#include "platform/audio/audio.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"

namespace offramp {

// Counts how often each raw name has come up so far across all live scenes, not per scene. Three
// objects called Car come out as Car, Car#2 and Car#3, the first in walking order keeping the
// plain name. FindByDumpName repeats this numbering, so a change to the order or the format here
// has to be made there too.
std::vector<std::pair<std::string, GameObject*>> NamedObjects() {
    std::vector<std::pair<std::string, GameObject*>> out;
    std::map<std::string, int> seen;
    for (Scene* s : Engine::Current().liveScenes()) {
        for (GameObject* g : s->AllObjects()) {
            int n = ++seen[g->name];
            out.emplace_back(n == 1 ? g->name : g->name + "#" + std::to_string(n), g);
        }
    }
    return out;
}

GameObject* FindByDumpName(const std::string& name) {
    // Same numbering as NamedObjects(), but only names that can spell `name` are counted: a
    // tap or an expectation runs this every frame on boards of thousands of objects.
    std::map<std::string_view, int> seen;
    for (Scene* s : Engine::Current().liveScenes()) {
        for (GameObject* g : s->AllObjects()) {
            const std::string& n = g->name;
            const bool exact = n == name;
            // The length test demands at least one character after the '#', and it also keeps the
            // index on the same line inside the string. For "Car#2" an object named Car passes,
            // while "Car#" is not a numbered form of it.
            const bool numbered = name.size() > n.size() + 1 && name[n.size()] == '#' &&
                                  name.compare(0, n.size(), n) == 0;
            if (!exact && !numbered) continue;
            const int k = ++seen[n];
            // The first holder of a name answers to the plain name alone, later ones to their
            // number as written by to_string. Looking for "Car#2", the first Car gets k = 1 and is
            // passed over, the second gets k = 2 and is returned. "Car#1" and "Car#02" match no
            // object named Car.
            if (k == 1 ? exact
                       : numbered &&
                             name.compare(n.size() + 1, std::string::npos, std::to_string(k)) == 0)
                return g;
        }
    }
    return nullptr;
}

namespace {
// Keeps each value's stored kind visible in the JSON type: an int 5 becomes the number 5 and a
// text "5" stays a string, which the comparison in a scenario tells apart.
Json PrefsJson(PrefStore& prefs) {
    Json j = Json::object();
    for (const auto& [key, v] : prefs.Entries()) {
        switch (v.kind) {
            case PrefKind::Int:
                j[key] = v.i;
                break;
            case PrefKind::Float:
                j[key] = FloatForJson(v.f);
                break;
            case PrefKind::Text:
                j[key] = v.s;
                break;
        }
    }
    return j;
}

// The dump's names of objects, as NamedObjects() numbers them: from the list a whole dump has
// already made, or else built at the first handle the dump prints, since most dumps (one
// expectation's pointer) print none.
class DumpNames {
   public:
    DumpNames() = default;
    explicit DumpNames(const std::vector<std::pair<std::string, GameObject*>>& named) {
        Fill(named);
    }
    // An object that is not in the snapshot falls back to its raw name, without a number.
    std::string Of(const GameObject& g) {
        if (!built_) Fill(NamedObjects());
        auto it = names_.find(&g);
        return it == names_.end() ? g.name : it->second;
    }

   private:
    // The flag is set even for an empty list, so a game without objects is not walked again at
    // each handle.
    void Fill(const std::vector<std::pair<std::string, GameObject*>>& named) {
        for (auto& [name, object] : named) names_.emplace(object, name);
        built_ = true;
    }
    std::unordered_map<const GameObject*, std::string> names_;
    bool built_ = false;
};

Json RectJson(float x, float y, float w, float h) {
    return Json{{"x", FloatForJson(x)},
                {"y", FloatForJson(y)},
                {"w", FloatForJson(w)},
                {"h", FloatForJson(h)}};
}

// Where a player sees the object, in reference pixels from the bottom left: an interface
// element's box, or its collider's box through the main camera (none without either).
void ScreenRectJson(GameObject* g, const Camera* cam, Json& o) {
    // An interface box wins when the object also has a collider. With neither, or with a collider
    // but no main camera, the key is left out and a pointer to it reads as missing.
    if (auto* r = g->GetComponent<UIRect>()) {
        UIRect::Box b = r->ScreenBox();
        o["screenRect"] = RectJson(b.x, b.y, b.w, b.h);
    } else if (auto* c = g->GetComponent<BoxCollider>(); c && cam) {
        physics::Obb box = c->WorldBox();
        ScreenRect sr = cam->BoxOnScreen(box.center, box.halfExtents, box.rotation);
        o["screenRect"] = RectJson(sr.x, sr.y, sr.w, sr.h);
    }
}

Json ObjectJson(GameObject* g, const Camera* cam) {
    Json o = Json::object();
    o["active"] = g->activeSelf();
    o["activeInHierarchy"] = g->activeInHierarchy();
    o["tag"] = g->tag;
    o["position"] = ToJson(g->transform()->position());
    o["rotation"] = ToJson(g->transform()->eulerAngles());
    o["localScale"] = ToJson(g->transform()->localScale());
    o["parent"] = g->parent() ? Json(NameOfObject(g->parent())) : Json(nullptr);
    // Components write straight into the object's own JSON, beside the keys set above, so a
    // component that uses one of those key names replaces its value.
    for (const auto& c : g->components()) c->DumpState(o);
    ScreenRectJson(g, cam, o);
    return o;
}
}  // namespace

namespace {
// The first two reference tokens of a JSON Pointer, unescaped ("~1" is "/", "~0" is "~").
void PointerHead(const std::string& pointer, std::string& section, std::string& entry) {
    // Reads one token and leaves `pos` on the next '/', which is why the two calls below share
    // `pos` and must run in this order. "/objects/Car~1Red/active" gives the section "objects" and
    // the entry "Car/Red"; the rest is ignored. Where no token starts, the result is empty.
    auto token = [](const std::string& p, size_t& pos) {
        std::string t;
        if (pos >= p.size() || p[pos] != '/') return t;
        ++pos;
        while (pos < p.size() && p[pos] != '/') {
            if (p[pos] == '~' && pos + 1 < p.size()) {
                t += p[pos + 1] == '1' ? '/' : '~';
                pos += 2;
            } else {
                t += p[pos++];
            }
        }
        return t;
    };
    size_t pos = 0;
    section = token(pointer, pos);
    entry = token(pointer, pos);
}
}  // namespace

Json BuildStateDumpFor(AppHost& host, const std::string& pointer) {
    DumpNames names;
    // The namer refers to `names`, so `names` is declared first and outlives it. It has to be in
    // place before any part is built, since handles are printed during the building.
    ScopedHandleNamer namer([&names](const GameObject& g) { return names.Of(g); });
    std::string section, entry;
    PointerHead(pointer, section, entry);
    if (section == "objects" || section == "sounds") {
        Json d = Json::object();
        Json part = Json::object();
        std::vector<std::pair<std::string, GameObject*>> named;
        // A bare section takes all objects. An entry nobody answers to leaves the list empty, so
        // the section comes out as an empty object and the pointer reads as missing.
        if (entry.empty())
            named = NamedObjects();
        else if (GameObject* g = FindByDumpName(entry))
            named.emplace_back(entry, g);
        const Camera* cam = Camera::main();
        for (auto& [name, g] : named) {
            if (section == "objects") {
                part[name] = ObjectJson(g, cam);
            } else if (auto* src = g->GetComponent<AudioSource>()) {
                part[name] = Json{{"playing", src->isPlaying()}, {"paused", src->isPaused()}};
            }
        }
        d[section] = part;
        return d;
    }
    // A bare "/instances" does not stop here. For an entry, an unknown class, a class without an
    // instance function and a null instance all give an empty section.
    if (section == "instances" && !entry.empty()) {
        Json d = Json::object();
        Json inst = Json::object();
        if (const ClassInfo* info = ClassRegistry::Find(entry); info && info->instance)
            if (Component* comp = info->instance()) inst[entry] = info->Dump(comp);
        d["instances"] = inst;
        return d;
    }
    if (auto it = DumpSections::All().find(section); it != DumpSections::All().end()) {
        Json d = Json::object();
        Json v = it->second();
        if (!v.is_null()) d[section] = v;
        return d;
    }
    // Pointers into the remaining built-in sections, such as "/time/frame" or "/prefs/KEY", and
    // the empty pointer get the whole dump.
    return BuildStateDump(host);
}

Json BuildStateDump(AppHost& host) {
    const std::vector<std::pair<std::string, GameObject*>> named = NamedObjects();
    DumpNames names(named);
    ScopedHandleNamer namer([&names](const GameObject& g) { return names.Of(g); });
    Engine& e = host.engine();
    Json d = Json::object();
    Scene* active = e.activeScene();
    d["scene"] = active ? Json{{"index", active->buildIndex()}, {"name", active->name()}}
                        : Json{{"index", -1}, {"name", ""}};
    // The screen the game lays out for, in reference pixels (the screenRects' space).
    d["screen"] = Json{{"width", Screen::width()}, {"height", Screen::height()}};
    const FrameClock& c = e.clock();
    d["time"] = Json{{"frame", c.frameCount},
                     {"time", FloatForJson(float(c.time))},
                     {"realtime", FloatForJson(float(c.realtimeSinceStartup))},
                     {"timeScale", FloatForJson(float(c.timeScale))}};
    d["prefs"] = PrefsJson(host.prefs());

    Json inst = Json::object();
    for (const auto& [name, info] : ClassRegistry::All()) {
        if (!info->instance) continue;
        Component* comp = info->instance();
        if (comp) inst[name] = info->Dump(comp);
    }
    d["instances"] = inst;

    for (const auto& [key, provider] : DumpSections::All()) {
        Json v = provider();
        if (!v.is_null()) d[key] = v;
    }

    Json objects = Json::object();
    Json sounds = Json::object();
    Json mixers = Json::object();
    const Camera* cam = Camera::main();
    for (auto& [name, g] : named) {
        objects[name] = ObjectJson(g, cam);
        if (auto* src = g->GetComponent<AudioSource>())
            sounds[name] = Json{{"playing", src->isPlaying()}, {"paused", src->isPaused()}};
        if (auto* mx = g->GetComponent<AudioMixer>()) {
            Json p = Json::object();
            for (const auto& [k, v] : mx->parameters()) p[k] = FloatForJson(v);
            mixers[name] = p;
        }
    }
    d["objects"] = objects;
    d["sounds"] = sounds;
    d["mixers"] = mixers;

    Json events = Json::array();
    for (const auto& ev : host.services().events().Events()) events.push_back(ev);
    d["events"] = events;
    // What a player would paste: the last text a Share button put on the clipboard.
    d["clipboard"] = host.services().clipboard().Text();
    // The vibrations the game asked for, oldest first (the last few dozen).
    Json haptics = Json::array();
    for (const RecordingHaptics::Entry& h : host.services().haptics().Entries())
        haptics.push_back(Json{{"cue", h.cue}, {"pattern", h.pattern}});
    d["haptics"] = haptics;

    // The most recent lines only: a soak run writes far more than a test reads.
    Json log = Json::array();
    const auto& lines = host.log().lines;
    size_t from = lines.size() > 500 ? lines.size() - 500 : 0;
    for (size_t i = from; i < lines.size(); ++i)
        log.push_back(Json{{"level", LogLevelName(lines[i].level)}, {"text", lines[i].text}});
    d["log"] = log;
    return d;
}

}  // namespace offramp
