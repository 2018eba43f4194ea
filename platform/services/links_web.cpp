// The web link opener: a new browser tab, without access back to the game's page.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "platform/services/links.h"

namespace offramp {

namespace {

class BrowserLinkOpener : public LinkOpener {
   protected:
    bool Launch(const std::string& url) override {
        // The address travels as a string argument, never as script text.
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
        return true;
    }
};

}  // namespace

std::unique_ptr<LinkOpener> CreateSystemLinkOpener() {
    return std::make_unique<BrowserLinkOpener>();
}

}  // namespace offramp

#endif  // __EMSCRIPTEN__
