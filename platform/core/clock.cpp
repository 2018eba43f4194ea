// The wall clocks (clock.h): the system's local clock and the one headless runs own.
#include "platform/core/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/log.h"

namespace offramp {

namespace {
std::atomic<WallClock*> gCurrent{nullptr};
}  // namespace

void WallClock::SetCurrent(WallClock* clock) {
    gCurrent.store(clock);
}

const WallClock& WallClock::Current() {
    static const SystemWallClock system;
    const WallClock* clock = gCurrent.load();
    return clock ? *clock : system;
}

DateTime SystemWallClock::Now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t seconds = ts.tv_sec;
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        // Only possible for times the C library cannot represent; keep running on a valid date.
        return DateTime::MinValue();
    }
    // A leap second (tm_sec 60) reads as the last second of its minute.
    const int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
    const std::optional<DateTime> now =
        DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, sec, static_cast<int>(ts.tv_nsec / 1000000));
    return now ? *now : DateTime::MinValue();
}

DateTime ManualWallClock::DefaultStart() {
    return *DateTime::FromParts(2026, 1, 5, 9, 0, 0);
}

ManualWallClock::ManualWallClock(DateTime start) : start_(start) {}

DateTime ManualWallClock::Now() const {
    std::lock_guard lock(mutex_);
    return start_.AddSeconds(offsetSeconds_);
}

void ManualWallClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("ManualWallClock: ignoring a clock move by a non-finite number of seconds.");
        return;
    }
    std::lock_guard lock(mutex_);
    // Clamp here, on the caller's thread, so Now() never has to warn about leaving the range.
    const double lowest = (DateTime::MinValue() - start_).TotalSeconds();
    const double highest = (DateTime::MaxValue() - start_).TotalSeconds();
    const double wanted = offsetSeconds_ + seconds;
    if (wanted < lowest || wanted > highest) {
        Log::Warning(
            "ManualWallClock: a clock move would leave years 1-9999; stopping at the "
            "nearest valid instant.");
    }
    offsetSeconds_ = wanted < lowest ? lowest : (wanted > highest ? highest : wanted);
}

void ManualWallClock::Set(DateTime instant) {
    std::lock_guard lock(mutex_);
    start_ = instant;
    offsetSeconds_ = 0.0;
}

double SteadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace offramp
