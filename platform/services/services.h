// The service instances game code reaches, whichever implementation the app runs.
//
// Game classes call Services::Current().ads->ShowRewarded(...) and never learn whether a test
// network or a real SDK answers. The app installs a bundle at start-up (AppHost does), and a
// test without an AppHost installs its own StandInServices; Current() without an installed
// bundle aborts with a message naming that fix, in every build type, so a pointer of the
// bundle is never null and no front end runs on stand-ins it did not choose.
#pragma once

#include <memory>
#include <string>

#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/clipboard.h"
#include "platform/services/haptics.h"
#include "platform/services/links.h"
#include "platform/services/main_thread_queue.h"

namespace offramp {

struct Services {
    AdMediation* ads = nullptr;
    Analytics* analytics = nullptr;
    Attribution* attribution = nullptr;
    AppPlatform* appPlatform = nullptr;
    LinkOpener* links = nullptr;
    Clipboard* clipboard = nullptr;
    Haptics* haptics = nullptr;
    // The recorded analytics and attribution events, for the state dump; null for real SDKs
    // that keep no record.
    const EventLog* events = nullptr;

    // Installs `services` for game code. Every service pointer must be set (aborts with the
    // fix otherwise); the objects are owned by the caller and must outlive their use (install
    // another bundle, or Uninstall, first).
    static void Install(const Services& services);
    // Forgets the installed bundle; Current() aborts until the next Install. Call it before
    // destroying the installed services.
    static void Uninstall();
    // The installed bundle; aborts with the fix when none is installed.
    static const Services& Current();
    // Gives every service its slice of real time; the runtime calls it once per frame.
    static void Tick(double realSeconds);
    // Whether a bundle is installed (for code that runs both inside and outside an app).
    static bool IsInstalled();
};

// The stand-ins, owned together: what the headless runner and the desktop and web builds run.
// The test-only accessors (network(), analytics(), ...) are what the runner steers.
class StandInServices {
   public:
    explicit StandInServices(MainThreadQueue& queue = MainThreadQueue::Instance());
    StandInServices(const StandInServices&) = delete;
    StandInServices& operator=(const StandInServices&) = delete;

    // The bundle of pointers into this object, for Services::Install.
    Services Bundle();

    TestAdNetwork& network() { return network_; }
    TestAnalytics& analytics() { return analytics_; }
    TestAttribution& attribution() { return attribution_; }
    TestAppPlatform& appPlatform() { return appPlatform_; }
    RecordingLinkOpener& links() { return links_; }
    RecordingClipboard& clipboard() { return clipboard_; }
    RecordingHaptics& haptics() { return haptics_; }
    EventLog& events() { return events_; }

   private:
    EventLog events_;
    TestAdNetwork network_;
    TestAnalytics analytics_;
    TestAttribution attribution_;
    TestAppPlatform appPlatform_;
    RecordingLinkOpener links_;
    RecordingClipboard clipboard_;
    RecordingHaptics haptics_;
};

}  // namespace offramp
