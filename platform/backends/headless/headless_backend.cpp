// The headless backend (headless_backend.h): installs the reference screen and no window or
// sound.
#include "platform/backends/headless/headless_backend.h"

#include "platform/audio/audio.h"
#include "platform/runtime/camera.h"

namespace offramp {

void InstallHeadlessBackend() {
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    AudioDevice::SetCurrent(nullptr);  // the silent device
}

}  // namespace offramp
