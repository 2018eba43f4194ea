// Game analytics, attribution and the app-platform dependency check: the SDK roles the game's
// reporting classes call, and the stand-ins that record instead of sending.
//
// The game reports a design event at start ("gameStarted"), a progression event per passed or
// failed level ("LEVEL_PASSED_12"; "LEVEL_FAILED_7" with a second name "OutOfMoves"), and an
// attribution event with a fixed token after each rewarded-ad payout. The stand-ins keep every
// event in memory, in order, for the runner's state dump (/events), and append each as one JSON
// line to an events file in the data folder when the app gives one. Sending never fails from
// the game's point of view; a file that cannot be written is reported once and the events stay
// in memory.
//
// Event JSON, one object per line, keys in this order:
//   {"service":"analytics","kind":"design","name":"gameStarted","time":"2026-01-05T09:00:01.250"}
//       plus "value":NUMBER when the design event carries one.
//   {"service":"analytics","kind":"progression","status":"fail","name":"LEVEL_FAILED_7",
//    "name2":"OutOfMoves","time":...}
//       status is "start", "complete" or "fail"; "name2" and "name3" appear when given, and
//       "score":INT when the event carries a score.
//   {"service":"attribution","kind":"track","name":"z3c6pk","time":...}
//       name is the event token; "params":{"level":"12"} appears when callback parameters were
//       added, in the order they were added.
// "time" is the wall clock's local time (WallClock::Current()) when the event was sent.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/main_thread_queue.h"

namespace offramp {

// [SECTION] The recorded events

// Events in sending order, in memory and optionally in a JSON-lines file. Main thread only.
class EventLog {
   public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends every later event to the file at `path` (created if missing; earlier contents
    // kept, so the file holds the history of every run with this data folder). An empty path
    // means memory only. False, with a warning in the log, when the file cannot be opened.
    bool SetFilePath(const std::string& path);
    // Keeps `event` and writes it as one line. Texts that are not valid UTF-8 are written with
    // replacement characters rather than dropped.
    void Record(nlohmann::ordered_json event);
    const std::vector<nlohmann::ordered_json>& Events() const { return events_; }
    // Forgets the events in memory (the file is left alone).
    void Clear() { events_.clear(); }
    // Keeps about the most recent `n` events in memory (0 = all); the file is unaffected.
    void SetMemoryCapacity(size_t n) { capacity_ = n; }

   private:
    std::vector<nlohmann::ordered_json> events_;
    size_t capacity_ = 0;
    std::string path_;
    std::FILE* file_ = nullptr;
    bool writeFailed_ = false;
};

// [SECTION] Game analytics

enum class ProgressionStatus { Start, Complete, Fail };
// "start", "complete", "fail".
const char* ProgressionStatusName(ProgressionStatus status);

// The game-analytics SDK role.
class Analytics {
   public:
    virtual ~Analytics() = default;
    // Starts the SDK; the account keys are its own configuration, not the game's.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // A design event: a name such as "gameStarted" or "scene:MainMenuScene", optionally a value.
    virtual void DesignEvent(const std::string& name, std::optional<double> value = {}) = 0;
    // A progression event with one to three progression names and an optional score.
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                  const std::string& progression2 = "",
                                  const std::string& progression3 = "",
                                  std::optional<int> score = {}) = 0;
};

// Records analytics events into an EventLog. Events sent before Initialize() are still recorded
// (and a warning says the start-up order is wrong), so a test sees everything the game sent.
class TestAnalytics : public Analytics {
   public:
    explicit TestAnalytics(EventLog& log) : log_(log) {}
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void DesignEvent(const std::string& name, std::optional<double> value = {}) override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                          const std::string& progression2 = "",
                          const std::string& progression3 = "",
                          std::optional<int> score = {}) override;

   private:
    void WarnIfNotStarted();
    EventLog& log_;
    bool initialized_ = false;
    bool warnedEarly_ = false;
};

// [SECTION] Attribution

// An attribution event: a token from the attribution service's dashboard plus callback
// parameters that the service hands back to the app's server.
struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    // Adds a callback parameter; a later value for the same name replaces the earlier one.
    void AddCallbackParameter(const std::string& name, const std::string& value);

    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
};

// The attribution SDK role.
class Attribution {
   public:
    virtual ~Attribution() = default;
    // Sends the event. An event without a token is refused with a warning.
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

class TestAttribution : public Attribution {
   public:
    explicit TestAttribution(EventLog& log) : log_(log) {}
    void TrackEvent(const AttributionEvent& event) override;

   private:
    EventLog& log_;
};

// [SECTION] App platform

// Outcome of the app-platform SDK's dependency check.
enum class DependencyStatus {
    Available,
    Missing,           // a required platform service is not installed
    Disabled,          // installed but switched off by the user
    UpdateRequired,    // installed but too old
    Updating,          // being updated right now; try again later
    PermissionDenied,  // the app may not use it
    Invalid,           // installed copy is damaged or not genuine
    Other,
};
// "Available", "Missing", ...: the SDK's name for the status, as the game logs it.
const char* DependencyStatusName(DependencyStatus status);
// Reads a status by name (any letter case); false if unknown.
bool ParseDependencyStatus(std::string_view text, DependencyStatus& out);

// The SDK's default application, available once its dependencies are resolved.
struct AppHandle {
    std::string name;
};

// The app-platform SDK role.
class AppPlatform {
   public:
    virtual ~AppPlatform() = default;
    // Checks (and where possible fixes) the SDK's dependencies in the background; `onResult`
    // runs on the main thread with the outcome.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> onResult) = 0;
    // The default application, or nullptr until a check came back Available.
    virtual const AppHandle* DefaultApp() const = 0;
};

// Answers every check with a steerable status, through the main-thread queue.
class TestAppPlatform : public AppPlatform {
   public:
    explicit TestAppPlatform(MainThreadQueue& queue = MainThreadQueue::Instance())
        : queue_(queue), alive_(std::make_shared<bool>(true)) {}
    void CheckDependencies(std::function<void(DependencyStatus)> onResult) override;
    const AppHandle* DefaultApp() const override { return app_ ? &*app_ : nullptr; }
    // The status later checks report; Available by default.
    void SetDependencyStatus(DependencyStatus status) { status_ = status; }
    int ChecksStarted() const { return checks_; }

   private:
    MainThreadQueue& queue_;
    std::shared_ptr<bool> alive_;  // queued results check it, so they never outlive this object
    DependencyStatus status_ = DependencyStatus::Available;
    std::optional<AppHandle> app_;
    int checks_ = 0;
};

}  // namespace offramp
