// AppHost's set-up and tear-down (app_host.h): the order in which the log, the store, the services
// and the engine come up and go down, and the one frame every front end runs.
#include "app/host/app_host.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/host/flush_journal.h"
#include "game/boot/own_pref_keys.h"
#include "game/scenes/register.h"
#include "platform/core/paths.h"

namespace offramp {

namespace {
// mkdir -p: the data folder may be several levels deep and new.
bool MakeDirs(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no data folder given";
        return false;
    }
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            partial = path.substr(0, i);
            if (partial.empty()) continue;
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                error = "cannot create data folder '" + partial + "': " + std::strerror(errno);
                return false;
            }
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "data folder '" + path + "' is not a folder";
        return false;
    }
    return true;
}
}  // namespace

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/offramp";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/offramp";
    return "offramp-data";
}

AppOptions HeadlessOptions(std::string levelsDir) {
    AppOptions o;
    o.manualClockStart = ManualWallClock::DefaultStart();
    o.storage = std::make_unique<MemoryPrefStorage>();
    o.logToConsole = false;
    o.levelsDir = std::move(levelsDir);
    return o;
}

AppHost::AppHost(AppOptions options) : options_(std::move(options)) {
    // Enough for any script's log-expect; a soak of thousands of levels stays flat.
    memoryLog_.capacity = 20000;
    Log::AddSink(&memoryLog_);
    if (options_.logToConsole) Log::AddSink(&consoleLog_);

    // Clock and culture come first: the store and the game read them from the first frame.
    if (options_.manualClockStart) {
        manualClock_ = std::make_unique<ManualWallClock>(*options_.manualClockStart);
        WallClock::SetCurrent(manualClock_.get());
    } else {
        systemClock_ = options_.systemClock ? std::move(options_.systemClock)
                                            : std::make_unique<SystemWallClock>();
        WallClock::SetCurrent(systemClock_.get());
    }
    if (!options_.culture.empty()) {
        const Culture* c = Culture::Find(options_.culture);
        if (!c) {
            error_ = "unknown culture '" + options_.culture +
                     "' (known: invariant, en-US, en-GB, de-DE, fr-FR, ja-JP)";
            return;
        }
        Culture::SetCurrent(c);
    } else {
        Culture::SetCurrent(&Culture::FromEnvironment());
    }
    if (!options_.contentDir.empty()) {
        previousContentDir_ = ContentPaths::ContentDir();
        ContentPaths::SetContentDir(options_.contentDir);
    }
    if (!options_.levelsDir.empty()) ContentPaths::SetLevelsDir(options_.levelsDir);

    std::unique_ptr<PrefStorage> storage = std::move(options_.storage);
    if (!storage) {
        if (!MakeDirs(options_.dataDir, error_)) return;
        prefsPath_ = options_.dataDir + "/prefs.store";
        storage = std::make_unique<FilePrefStorage>(
            prefsPath_, options_.killAtSave > 0
                            ? std::make_shared<KillAtSaveFileOps>(options_.killAtSave, prefsPath_)
                            : PosixFileOps());
    }
    if (!options_.flushJournal.empty())
        storage =
            std::make_unique<JournalingPrefStorage>(std::move(storage), options_.flushJournal);
    prefs_ = std::make_unique<PrefStore>(std::move(storage));
    prefs_->KeepRoomFor(&game::IsOwnPrefKey);
    PrefStore::SetCurrent(prefs_.get());

    services_ = std::make_unique<StandInServices>();
    // Far more than any script looks at; a session of thousands of levels stays flat.
    services_->events().SetMemoryCapacity(1000);
    if (!options_.dataDir.empty())
        services_->events().SetFilePath(options_.dataDir + "/events.jsonl");
    Services::Install(services_->Bundle());

    Engine::Config config;
    config.seed = options_.seed;
    engine_ = std::make_unique<Engine>(config);
    // Scene changes flush, so a level's progress is on disk before the next scene runs.
    engine_->onSceneBuilt = [this](Scene&) { prefs_->FlushIfDirty(); };
    game::RegisterGameScenes();
}

AppHost::~AppHost() {
    // The game goes first (its OnDestroy hooks may still write), then what it wrote is flushed.
    engine_.reset();
    if (prefs_) {
        prefs_->FlushIfDirty();
        PrefStore::SetCurrent(nullptr);
    }
    prefs_.reset();
    // Game code must never reach the destroyed stand-ins: Current() aborts until a next host
    // installs its own.
    Services::Uninstall();
    services_.reset();
    WallClock::SetCurrent(nullptr);
    // The next host in this process (tests) reads the content it asks for.
    if (previousContentDir_) ContentPaths::SetContentDir(*previousContentDir_);
    Log::RemoveSink(&memoryLog_);
    Log::RemoveSink(&consoleLog_);
}

void AppHost::Frame(double realDelta) {
    Services::Tick(realDelta);
    engine_->RunFrame(realDelta);
    prefs_->Tick(realDelta);
    if (manualClock_) manualClock_->Advance(realDelta);
}

void AppHost::Flush() {
    prefs_->FlushIfDirty();
}

}  // namespace offramp
