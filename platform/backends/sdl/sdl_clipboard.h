// The desktop's clipboard: SDL hands the text to the window system (X11, Wayland, ...).
#pragma once

#include "platform/services/clipboard.h"

namespace offramp::sdl {

class SdlClipboard : public Clipboard {
   public:
    // Needs SDL's video subsystem (the window is open).
    // Copies at once: `settled` runs before this returns.
    void Offer(const std::string& text, std::function<void(Handover)> settled) override;
};

}  // namespace offramp::sdl
