/*
 * Sets two program-wide values, the screen size and the current audio device, and opens nothing
 * itself.
 */
#include "platform/backends/headless/headless_backend.h"

#include "platform/audio/audio.h"
#include "platform/runtime/camera.h"

namespace offramp {

void InstallHeadlessBackend() {
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    AudioDevice::SetCurrent(nullptr);  // the silent device
}

}  // namespace offramp
