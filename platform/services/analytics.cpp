// Analytics, attribution and the dependency check (analytics.h): the SDK roles and the stand-ins
// the desktop, web and headless builds run.
#include "platform/services/analytics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace offramp {

namespace {

// Key order in the output follows insertion order, so these three always lead the line and callers
// append their optional keys afterwards.
nlohmann::ordered_json NewEvent(const char* service, const char* kind, const std::string& name) {
    nlohmann::ordered_json event;
    event["service"] = service;
    event["kind"] = kind;
    event["name"] = name;
    return event;
}

// Call this last, just before Record, so that "time" closes the object and carries the moment of
// sending.
void Stamp(nlohmann::ordered_json& event) {
    event["time"] = WallClock::Current().Now().ToIsoString();
}

// Passing both end iterators makes a length mismatch compare unequal, so "Miss" does not match
// "Missing". Only A to Z are folded, independent of locale; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

// [SECTION] EventLog

EventLog::~EventLog() {
    if (file_) std::fclose(file_);
}

// Closes the old file before opening the new one, so the log holds at most one handle. The path is
// stored even if opening fails, so FilePath() reports what was asked for, not what is open.
// Clearing writeFailed_ lets a new call resume writing after an earlier failure.
bool EventLog::SetFilePath(const std::string& path) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    path_ = path;
    writeFailed_ = false;
    if (path.empty()) return true;
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) {
        Log::Warning("Events: cannot open \"" + path +
                     "\" for appending; analytics and attribution events stay in memory only. "
                     "Check that the data folder exists and is writable.");
        return false;
    }
    return true;
}

void EventLog::Record(nlohmann::ordered_json event) {
    if (file_ && !writeFailed_) {
        // Replace invalid UTF-8 instead of throwing: event names can carry any bytes the game
        // built them from, and losing the line would hide exactly the odd case worth seeing.
        const std::string line =
            event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
        // Flushed per line so a crash keeps every event that was sent before it.
        if (std::fputs(line.c_str(), file_) == EOF || std::fflush(file_) != 0) {
            // Stops further write attempts, so the warning appears once per SetFilePath call
            // rather than once per event.
            writeFailed_ = true;
            Log::Warning("Events: writing to \"" + path_ +
                         "\" failed (disk full?); later events stay in memory only.");
        }
    }
    events_.push_back(std::move(event));
    // A long session keeps only about the most recent `capacity` events in memory (the file
    // keeps them all); trimming by halves keeps the cost per event constant.
    if (capacity_ > 0 && events_.size() >= 2 * capacity_) {
        size_t drop = events_.size() - capacity_;
        events_.erase(events_.begin(), events_.begin() + long(drop));
        dropped_ += drop;
    }
}

// [SECTION] Game analytics

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, for example one made by a cast.
    return "start";
}

void TestAnalytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
}

// Warns at most once per object and never blocks the event; callers go on to record it.
void TestAnalytics::WarnIfNotStarted() {
    if (initialized_ || warnedEarly_) return;
    warnedEarly_ = true;
    Log::Warning(
        "Game analytics: an event was sent before the SDK was initialised; a real SDK "
        "would drop it. Initialise analytics in the boot sequence first.");
}

void TestAnalytics::DesignEvent(const std::string& name, std::optional<double> value) {
    // Rejected before WarnIfNotStarted, so an event that is never recorded does not use up the one
    // early-start warning.
    if (name.empty()) {
        Log::Warning("Game analytics: a design event needs a name; the event was not sent.");
        return;
    }
    WarnIfNotStarted();
    nlohmann::ordered_json event = NewEvent("analytics", "design", name);
    // JSON has no NaN or infinity; such a value is reported and left out rather than written
    // as null, which a reader could take for "no value".
    if (value && std::isfinite(*value)) {
        event["value"] = *value;
    } else if (value) {
        Log::Warning("Game analytics: design event \"" + name +
                     "\" has a non-finite value; sent without a value.");
    }
    Stamp(event);
    log_.Record(std::move(event));
}

void TestAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                     const std::string& progression2,
                                     const std::string& progression3, std::optional<int> score) {
    if (progression1.empty()) {
        Log::Warning(
            "Game analytics: a progression event needs its first progression name; "
            "the event was not sent.");
        return;
    }
    // Names must be filled from the left; a gap would give a line with "name3" but no "name2".
    if (progression2.empty() && !progression3.empty()) {
        Log::Warning("Game analytics: progression event \"" + progression1 +
                     "\" has a third name but no second; the event was not sent.");
        return;
    }
    WarnIfNotStarted();
    // "status" sits between "kind" and "name" so a line reads service, kind, status, names.
    nlohmann::ordered_json ordered;
    ordered["service"] = "analytics";
    ordered["kind"] = "progression";
    ordered["status"] = ProgressionStatusName(status);
    ordered["name"] = progression1;
    if (!progression2.empty()) ordered["name2"] = progression2;
    if (!progression3.empty()) ordered["name3"] = progression3;
    // Tests whether a score was given, not its value, so a score of 0 is still written.
    if (score) ordered["score"] = *score;
    Stamp(ordered);
    log_.Record(std::move(ordered));
}

// [SECTION] Attribution

void AttributionEvent::AddCallbackParameter(const std::string& name, const std::string& value) {
    // A linear search that keeps insertion order: adding level=1, mode=x, level=2 leaves level=2,
    // mode=x, with the replaced value in its first position.
    for (auto& [key, existing] : callbackParameters) {
        if (key == name) {
            existing = value;
            return;
        }
    }
    callbackParameters.emplace_back(name, value);
}

void TestAttribution::TrackEvent(const AttributionEvent& event) {
    if (event.token.empty()) {
        Log::Warning(
            "Attribution: an event needs its token from the attribution dashboard; the "
            "event was not sent.");
        return;
    }
    nlohmann::ordered_json json = NewEvent("attribution", "track", event.token);
    // "params" is left out altogether when there are none, rather than written as an empty object.
    if (!event.callbackParameters.empty()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : event.callbackParameters) params[key] = value;
        json["params"] = std::move(params);
    }
    Stamp(json);
    log_.Record(std::move(json));
}

// [SECTION] App platform

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::Missing:
            return "Missing";
        case DependencyStatus::Disabled:
            return "Disabled";
        case DependencyStatus::UpdateRequired:
            return "UpdateRequired";
        case DependencyStatus::Updating:
            return "Updating";
        case DependencyStatus::PermissionDenied:
            return "PermissionDenied";
        case DependencyStatus::Invalid:
            return "Invalid";
        case DependencyStatus::Other:
            return "Other";
    }
    return "Other";
}

// Compares against DependencyStatusName, so both directions share one spelling. A new enumerator
// must be added to this list as well as to that switch, or its name will not parse. `out` is left
// untouched on failure.
bool ParseDependencyStatus(std::string_view text, DependencyStatus& out) {
    for (DependencyStatus s :
         {DependencyStatus::Available, DependencyStatus::Missing, DependencyStatus::Disabled,
          DependencyStatus::UpdateRequired, DependencyStatus::Updating,
          DependencyStatus::PermissionDenied, DependencyStatus::Invalid, DependencyStatus::Other}) {
        if (EqualsIgnoreCase(text, DependencyStatusName(s))) {
            out = s;
            return true;
        }
    }
    return false;
}

void TestAppPlatform::CheckDependencies(std::function<void(DependencyStatus)> onResult) {
    ++checks_;
    // Copied now, so a SetDependencyStatus call made before the queue runs affects only later
    // checks, not this one.
    const DependencyStatus status = status_;
    std::weak_ptr<bool> alive = alive_;
    queue_.Post([this, alive, status, cb = std::move(onResult)] {
        // Must come before any use of app_: once the object is destroyed its alive_ is gone, the
        // lock fails, and neither the member access nor the callback happens.
        if (!alive.lock()) return;
        // The default app exists once a check succeeded, before the caller asks for it.
        if (status == DependencyStatus::Available && !app_) app_ = AppHandle{"default"};
        // Runs last, with the status already applied, so DefaultApp() is non-null inside the
        // callback after an Available result. A later unsuccessful check does not clear app_. An
        // empty callback is allowed; the check still updates app_.
        if (cb) cb(status);
    });
}

}  // namespace offramp
