// The device's local wall clock, behind one interface so headless runs can own time.
//
// Game code asks WallClock::Current().Now() for "now" in local time (the lives refill deadline,
// the daily reward's calendar day). The desktop and web front ends leave the system clock in
// place; the headless runner installs a ManualWallClock that starts at a fixed instant and moves
// only when the runner advances it, so every run of a script sees the same times.
#pragma once

#include <mutex>

#include "platform/core/datetime.h"

namespace offramp {

// A source of the local date and time.
class WallClock {
   public:
    virtual ~WallClock() = default;
    // The current local date and time.
    virtual DateTime Now() const = 0;

    // Installs the process-wide clock; the caller keeps ownership and must restore the
    // previous one (or nullptr, meaning the system clock) before destroying it.
    static void SetCurrent(WallClock* clock);
    // The installed clock, or the system clock when none is installed: a deliberate default,
    // since the system clock is what a player's device has (headless runs install a manual one).
    static const WallClock& Current();
};

// The operating system's local time, in milliseconds. Follows the OS time zone, including
// daylight-saving changes, the way a phone's clock does.
class SystemWallClock : public WallClock {
   public:
    DateTime Now() const override;
};

// A clock that moves only when told to. Thread-safe, since SDK threads may read it.
class ManualWallClock : public WallClock {
   public:
    // 2026-01-05 09:00:00, a Monday morning: the headless runner's start unless told otherwise.
    static DateTime DefaultStart();

    explicit ManualWallClock(DateTime start = DefaultStart());
    DateTime Now() const override;
    // Moves the clock by `seconds`, forward or (negative) backward, as a user setting the device
    // clock would. Fractions accumulate exactly enough that sixty frames of 1/60 s make one
    // second, not 60 rounded milliseconds.
    void Advance(double seconds);
    // Jumps to `instant` and forgets any accumulated fraction.
    void Set(DateTime instant);

   private:
    mutable std::mutex mutex_;
    DateTime start_;
    double offsetSeconds_ = 0.0;  // since start_; kept as seconds so frame steps add up
};

// Milliseconds of a steady clock from an arbitrary start: for timing work within a frame (a
// slice of long work, how long a frame was held), never for dates.
double SteadyMs();

}  // namespace offramp
