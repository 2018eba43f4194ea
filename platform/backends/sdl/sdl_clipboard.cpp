// The desktop clipboard (sdl_clipboard.h), through SDL.
#include "platform/backends/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace offramp::sdl {

// Passes the text to SDL as a C string, so it would end at a first null byte, then reports Copied
// or Refused; a refusal is also logged, and `settled` may be empty.
void SdlClipboard::Offer(const std::string& text, std::function<void(Handover)> settled) {
    Handover handover = Handover::Copied;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Clipboard: the window system refused the text (") +
                     SDL_GetError() + "); nothing was copied");
        handover = Handover::Refused;
    }
    if (settled) settled(handover);
}

}  // namespace offramp::sdl
