// A small app for the economy and audio tests: the real app set-up (engine, preference store
// in memory, manual wall clock, device culture, log in memory) and one test scene, driven frame
// by frame as the headless runner drives the game.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/host/app_host.h"
#include "platform/core/clock.h"
#include "platform/core/culture.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/engine.h"

namespace offramp::testing {

class GameAppTest : public ::testing::Test {
   protected:
    static constexpr int kTestScene = 99;

    void TearDown() override {
        host.reset();
        SceneRegistry::Clear();
    }

    // Starts the app under `culture` with a store holding `bytes` (what an earlier run left).
    void StartApp(const std::string& culture = "en-US", const std::string& bytes = {}) {
        host.reset();
        AppOptions o;
        o.culture = culture;
        o.manualClockStart = ManualWallClock::DefaultStart();
        o.logToConsole = false;
        auto s = std::make_unique<MemoryPrefStorage>(bytes);
        storage = s.get();
        o.storage = std::move(s);
        host = std::make_unique<AppHost>(std::move(o));
        ASSERT_TRUE(host->ok()) << host->error();
    }

    // Builds and loads the test scene; no frame runs, so stored values set next act before
    // any before-first-frame hook.
    void LoadScene(std::function<void(Scene&)> build) {
        SceneRegistry::Register(kTestScene, "TestScene", std::move(build));
        ASSERT_TRUE(host->engine().LoadSceneNow(kTestScene));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Frame(1.0 / 60.0);
    }

    PrefStore& prefs() { return host->prefs(); }
    ManualWallClock& clock() { return *host->manualClock(); }
    DateTime now() { return WallClock::Current().Now(); }

    // The store as it stands on "disk", read back by a fresh store.
    std::unique_ptr<PrefStore> Stored() {
        return std::make_unique<PrefStore>(std::make_unique<MemoryPrefStorage>(storage->bytes));
    }

    // Whether a line containing `text` was logged at `level`.
    bool Logged(LogLevel level, const std::string& text) {
        for (const auto& l : host->log().lines)
            if (l.level == level && l.text.find(text) != std::string::npos) return true;
        return false;
    }
    int CountLogged(const std::string& text) {
        int n = 0;
        for (const auto& l : host->log().lines)
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<AppHost> host;
    MemoryPrefStorage* storage = nullptr;  // owned by the host's store
};

}  // namespace offramp::testing
