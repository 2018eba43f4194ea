// The desktop's clipboard: SDL hands the text to the window system (X11, Wayland, ...).
#pragma once

#include "platform/services/clipboard.h"

namespace offramp::sdl {

class SdlClipboard : public Clipboard {
   public:
    // Needs SDL's video subsystem (the window is open).
    bool SetText(const std::string& text) override;
};

}  // namespace offramp::sdl
