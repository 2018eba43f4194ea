#include "app/host/state_dump.h"

#include <map>

#include "app/host/app_host.h"
#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"

namespace offramp {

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
    for (auto& [n, g] : NamedObjects())
        if (n == name) return g;
    return nullptr;
}

namespace {
Json PrefsJson(PrefStore& prefs) {
    Json j = Json::object();
    for (const auto& [key, v] : prefs.Entries()) {
        switch (v.kind) {
            case PrefKind::Int: j[key] = v.i; break;
            case PrefKind::Float: j[key] = FloatForJson(v.f); break;
            case PrefKind::Text: j[key] = v.s; break;
        }
    }
    return j;
}

Json ObjectJson(GameObject* g) {
    Json o = Json::object();
    o["active"] = g->activeSelf();
    o["activeInHierarchy"] = g->activeInHierarchy();
    o["tag"] = g->tag;
    o["position"] = ToJson(g->transform()->position());
    o["rotation"] = ToJson(g->transform()->eulerAngles());
    o["localScale"] = ToJson(g->transform()->localScale());
    o["parent"] = g->parent() ? Json(g->parent()->name) : Json(nullptr);
    for (const auto& c : g->components()) c->DumpState(o);
    return o;
}
}  // namespace

Json BuildStateDump(AppHost& host) {
    Engine& e = host.engine();
    Json d = Json::object();
    Scene* active = e.activeScene();
    d["scene"] = active ? Json{{"index", active->buildIndex()}, {"name", active->name()}}
                        : Json{{"index", -1}, {"name", ""}};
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
    for (auto& [name, g] : NamedObjects()) {
        objects[name] = ObjectJson(g);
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
