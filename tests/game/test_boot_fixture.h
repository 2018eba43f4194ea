// A small app for the boot, ads and analytics tests: an engine, a preference store in memory,
// the service stand-ins and a log that remembers when each line was written, plus helpers to
// run frames and register stand-in scenes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/services.h"

namespace offramp::game::testing {

// Log lines with the scaled time at which they were written.
class TimedLog : public LogSink {
   public:
    struct Entry {
        LogLevel level;
        std::string text;
        double time;
    };
    void Write(const LogLine& line) override {
        entries.push_back(
            {line.level, line.text, Engine::Exists() ? Engine::Current().clock().time : 0});
    }
    // Lines containing `part`, in order.
    std::vector<Entry> Matching(const std::string& part) const {
        std::vector<Entry> out;
        for (const auto& e : entries)
            if (e.text.find(part) != std::string::npos) out.push_back(e);
        return out;
    }
    size_t Count(const std::string& part) const { return Matching(part).size(); }
    bool Has(LogLevel level, const std::string& text) const {
        for (const auto& e : entries)
            if (e.level == level && e.text == text) return true;
        return false;
    }
    // Index of the first line equal to `text` at or after `from`, or -1.
    int IndexOf(const std::string& text, int from = 0) const {
        for (size_t i = size_t(from); i < entries.size(); ++i)
            if (entries[i].text == text) return int(i);
        return -1;
    }
    std::vector<Entry> entries;
};

class BootTest : public ::testing::Test {
   protected:
    static constexpr double kDt = 1.0 / 60.0;

    BootTest() {
        Log::AddSink(&log);
        SceneRegistry::Clear();
        MainThreadQueue::Instance().Clear();
        prefs = std::make_unique<PrefStore>(std::make_unique<MemoryPrefStorage>());
        PrefStore::SetCurrent(prefs.get());
        services = std::make_unique<StandInServices>();
        Services::Install(services->Bundle());
        engine = std::make_unique<Engine>();
    }
    ~BootTest() override {
        // The game goes before the services it is subscribed to.
        engine.reset();
        MainThreadQueue::Instance().Clear();
        Services::Uninstall();
        services.reset();
        PrefStore::SetCurrent(nullptr);
        prefs.reset();
        SceneRegistry::Clear();
        Log::RemoveSink(&log);
    }

    void Frame() {
        Services::Tick(kDt);
        engine->RunFrame(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs whole frames until `seconds` more of real time have passed.
    void Run(double seconds) { Frames(int(std::lround(seconds / kDt))); }
    double Now() const { return engine->clock().time; }

    // Registers a stand-in scene: `extra` runs inside its builder.
    void RegisterScene(int index, const std::string& name, std::function<void(Scene&)> extra = {}) {
        SceneRegistry::Register(index, name, [extra](Scene& s) {
            if (extra) extra(s);
        });
    }
    int SceneIndex() const {
        return engine->activeScene() ? engine->activeScene()->buildIndex() : -1;
    }

    TestAdNetwork& network() { return services->network(); }
    const std::vector<nlohmann::ordered_json>& events() { return services->events().Events(); }
    // Recorded events whose "name" is `name`.
    std::vector<nlohmann::ordered_json> EventsNamed(const std::string& name) {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& e : events())
            if (e.value("name", "") == name) out.push_back(e);
        return out;
    }

    TimedLog log;
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<StandInServices> services;
    std::unique_ptr<Engine> engine;
};

}  // namespace offramp::game::testing
