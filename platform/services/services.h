// The service instances game code reaches, whichever implementation the app runs.
//
// Game classes call Services::Current().ads->ShowRewarded(...) and never learn whether a test
// network or a real SDK answers. The app installs a bundle at start-up; until then (unit tests
// of game code, tools) Current() installs the stand-ins with memory-only events, so a pointer of
// the bundle is never null.
#pragma once

#include <memory>
#include <string>

#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/links.h"
#include "platform/services/main_thread_queue.h"

namespace offramp {

struct Services {
    AdMediation* ads = nullptr;
    Analytics* analytics = nullptr;
    Attribution* attribution = nullptr;
    AppPlatform* appPlatform = nullptr;
    LinkOpener* links = nullptr;
    // The recorded analytics and attribution events, for the state dump; null for real SDKs
    // that keep no record.
    const EventLog* events = nullptr;

    // Installs `services` for game code. Every service pointer must be set; the objects are
    // owned by the caller and must outlive their use (install another bundle first).
    static void Install(const Services& services);
    // Forgets the installed bundle, so Current() serves the default stand-ins again. Call it
    // before destroying the installed services.
    static void Uninstall();
    // The installed bundle (the default stand-ins when the app installed none).
    static const Services& Current();
    // Gives every service its slice of real time; the runtime calls it once per frame.
    static void Tick(double realSeconds);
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
    EventLog& events() { return events_; }

   private:
    EventLog events_;
    TestAdNetwork network_;
    TestAnalytics analytics_;
    TestAttribution attribution_;
    TestAppPlatform appPlatform_;
    RecordingLinkOpener links_;
};

}  // namespace offramp
