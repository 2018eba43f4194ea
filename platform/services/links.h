// Opening web links (privacy policy, terms) in the user's browser.
//
// The addresses come from settings and, through them, from whoever edits the settings file, so
// the opener treats them as outside input: only http:// and https:// addresses with a host are
// opened, and never through a shell. The check lives in the base class so every implementation
// applies it; a refused address logs a warning and opens nothing. Characters that mean something
// to a shell (; | $ ` &) are ordinary URL characters here, because the address is handed to the
// launcher as a single argument.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace offramp {

// True when `url` is an address the opener accepts: scheme http or https (any letter case)
// followed by "://", a non-empty host, and no spaces or control characters anywhere. Otherwise
// false, with the reason in `why` when given.
bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

class LinkOpener {
   public:
    virtual ~LinkOpener() = default;
    // Opens `url` in the browser. False, with a warning in the log, when the address is refused
    // or the browser could not be started.
    bool Open(const std::string& url);

   protected:
    // Hands an accepted address to the platform.
    virtual bool Launch(const std::string& url) = 0;
};

// Keeps the accepted addresses instead of opening them: headless runs and tests.
class RecordingLinkOpener : public LinkOpener {
   public:
    // Every accepted address, verbatim, in order.
    const std::vector<std::string>& Opened() const { return opened_; }

   protected:
    bool Launch(const std::string& url) override;

   private:
    std::vector<std::string> opened_;
};

// The platform's opener: xdg-open on the desktop, a new browser tab on the web.
std::unique_ptr<LinkOpener> CreateSystemLinkOpener();

// The address this build of the game is played at, for links that lead back to it: the page's
// own (scheme, host and path, without its query or fragment) on the web; empty elsewhere.
std::string OwnAddress();

}  // namespace offramp
