// Short vibrations the game asks for on a crash, a pass or a failure.
//
// A pattern is the Vibration API's: durations in milliseconds, vibrating first, then pausing,
// then vibrating again, and so on. The web page hands it to navigator.vibrate; the desktop has
// no vibration motor to speak of, so it only records. Every front end records what it was asked
// for (the state dump's "haptics"), so a scenario can check that a crash buzzed without a phone
// in the loop. The game decides whether the player switched vibration off; a backend never
// does, and never learns which game asked.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace offramp {

class Haptics {
   public:
    virtual ~Haptics() = default;
    // Vibrates `pattern`; `cue` names the moment ("crash") for records and logs.
    virtual void Vibrate(const std::string& cue, const std::vector<int>& pattern) = 0;
};

// Keeps the most recent patterns it was asked for and passes each on to the device, when the
// front end has one: every front end runs through it.
class RecordingHaptics : public Haptics {
   public:
    struct Entry {
        std::string cue;
        std::vector<int> pattern;
    };
    // A soak run buzzes far more often than anyone reads.
    static constexpr size_t kKept = 64;

    void Vibrate(const std::string& cue, const std::vector<int>& pattern) override;
    // Patterns go on to `device` too (not owned; null: recorded only).
    void PassTo(Haptics* device) { device_ = device; }
    // The kept patterns, oldest first.
    const std::deque<Entry>& Entries() const { return entries_; }

   private:
    std::deque<Entry> entries_;
    Haptics* device_ = nullptr;
};

}  // namespace offramp
