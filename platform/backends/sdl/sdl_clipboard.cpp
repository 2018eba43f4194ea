// The desktop clipboard (sdl_clipboard.h), through SDL.
#include "platform/backends/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace offramp::sdl {

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Clipboard: the window system refused the text (") +
                     SDL_GetError() + "); nothing was copied");
        return false;
    }
    return true;
}

}  // namespace offramp::sdl
