// RecordingHaptics (haptics.h): keeps the latest patterns and passes each on to the device.
#include "platform/services/haptics.h"

namespace offramp {

void RecordingHaptics::Vibrate(const std::string& cue, const std::vector<int>& pattern) {
    if (entries_.size() == kKept) entries_.pop_front();
    entries_.push_back({cue, pattern});
    if (device_) device_->Vibrate(cue, pattern);
}

}  // namespace offramp
