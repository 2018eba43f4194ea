// The web link opener: a new browser tab, without access back to the game's page.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>

#include "platform/services/links.h"

namespace offramp {

namespace {

// clang-format off
EM_JS(char*, offramp_own_address, (), {
    var s = location.origin + location.pathname;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// clang-format on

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

std::string OwnAddress() {
    // A query (?fast-boot) or fragment is the visit's own, not the game's address.
    char* own = offramp_own_address();
    std::string address = own ? own : "";
    std::free(own);
    return address;
}

}  // namespace offramp

#endif  // __EMSCRIPTEN__
