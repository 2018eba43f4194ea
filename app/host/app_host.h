// The app's set-up, shared by every front end: the engine, the preference store in the data
// folder, the wall clock, the device culture, the service stand-ins, the engine log and the
// game's scenes. The headless runner, the desktop window and the web page differ only in how
// they drive frames and draw; everything a player's progress depends on is made here, once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/culture.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/engine.h"
#include "platform/services/services.h"

namespace offramp {

struct AppOptions {
    // Folder of the preference store and the events file. Created when missing.
    std::string dataDir;
    // Culture name ("de-DE"); empty = from the environment (LC_ALL, LC_TIME, LANG).
    std::string culture;
    uint64_t seed = 1;
    // Manual wall clock starting here (headless); unset = the system clock (desktop, web).
    std::optional<DateTime> manualClockStart;
    // The system clock when there is no manual one; unset = SystemWallClock (the page passes the
    // browser's, whose time does not wrap in 2038).
    std::unique_ptr<WallClock> systemClock;
    // Level table folder; empty = the content folder's levels.
    std::string levelsDir;
    // Content folder (levels/, settings.json); empty = the game's own.
    std::string contentDir;
    // Engine log to the console (standard error) as well as to memory.
    bool logToConsole = true;
    // Where the store lives instead of a file (tests, the web build); null = file in dataDir.
    std::unique_ptr<PrefStorage> storage;
    // When set, every store write is recorded in this flush journal (crash trials).
    std::string flushJournal;
    // When above 0, the process kills itself (SIGKILL) at that save of the store file, with the
    // new store written and synced but not yet renamed into place (crash trials; see
    // KillAtSaveFileOps).
    int killAtSave = 0;
};

// A headless app as the runner and the tests play it: the manual wall clock at its fixed
// start, the preference store in memory, the log kept off the console.
AppOptions HeadlessOptions(std::string levelsDir = {});

class AppHost {
   public:
    explicit AppHost(AppOptions options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // False (with the reason in `error()`) when the set-up could not be made (data folder).
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // One frame of `realDelta` seconds: services, the engine frame, the store's own flushing,
    // and the manual clock.
    void Frame(double realDelta);
    // Flushes what is unflushed (pause, exit).
    void Flush();

    Engine& engine() { return *engine_; }
    PrefStore& prefs() { return *prefs_; }
    StandInServices& services() { return *services_; }
    MemoryLogSink& log() { return memoryLog_; }
    // The manual clock, or null when the system clock runs.
    ManualWallClock* manualClock() { return manualClock_.get(); }
    const std::string& dataDir() const { return options_.dataDir; }
    const std::string& prefsPath() const { return prefsPath_; }

   private:
    AppOptions options_;
    std::string error_;
    std::string prefsPath_;
    std::optional<std::string> previousContentDir_;  // restored at the end, when --content set it
    MemoryLogSink memoryLog_;
    ConsoleLogSink consoleLog_;
    std::unique_ptr<ManualWallClock> manualClock_;
    std::unique_ptr<WallClock> systemClock_;
    std::unique_ptr<StandInServices> services_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Engine> engine_;
};

// The user's data folder for the desktop build: $XDG_DATA_HOME/offramp or ~/.local/share/offramp.
std::string DefaultDataDir();

}  // namespace offramp
