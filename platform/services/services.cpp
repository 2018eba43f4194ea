// The installed services (services.h), and the abort that names the set-up a missing bundle needs.
#include "platform/services/services.h"

#include <cstdio>
#include <cstdlib>

namespace offramp {

namespace {

Services& Slot() {
    static Services services;
    return services;
}

}  // namespace

void Services::Install(const Services& services) {
    // Checked in every build type: a front end that installed half a bundle would otherwise
    // crash on the first ad or event, far from the mistake.
    if (!services.ads || !services.analytics || !services.attribution || !services.appPlatform ||
        !services.links || !services.clipboard || !services.haptics) {
        std::fprintf(
            stderr,
            "Services::Install(): the bundle lacks a service (ads, analytics, "
            "attribution, app platform, links, clipboard and haptics must all be set). Start from "
            "StandInServices::Bundle() and replace the ones with a real "
            "implementation.\n");
        std::abort();
    }
    Slot() = services;
}

void Services::Uninstall() {
    Slot() = Services{};
}

const Services& Services::Current() {
    const Services& services = Slot();
    // No quiet stand-ins: a front end that forgot to install its services would ship test
    // ads and drop its analytics without a word.
    if (!services.ads) {
        std::fprintf(stderr,
                     "Services::Current(): no services are installed. Install a bundle at "
                     "start-up (AppHost does: Services::Install(standIns.Bundle())); a test "
                     "without an AppHost keeps a StandInServices and installs its bundle.\n");
        std::abort();
    }
    return services;
}

bool Services::IsInstalled() {
    return Slot().ads != nullptr;
}

void Services::Tick(double realSeconds) {
    Current().ads->Tick(realSeconds);
}

StandInServices::StandInServices(MainThreadQueue& queue)
    : network_(queue), analytics_(events_), attribution_(events_), appPlatform_(queue) {}

Services StandInServices::Bundle() {
    Services services;
    services.ads = &network_;
    services.analytics = &analytics_;
    services.attribution = &attribution_;
    services.appPlatform = &appPlatform_;
    services.links = &links_;
    services.clipboard = &clipboard_;
    services.haptics = &haptics_;
    services.events = &events_;
    return services;
}

}  // namespace offramp
