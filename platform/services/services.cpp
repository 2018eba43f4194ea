#include "platform/services/services.h"

#include <cassert>

namespace offramp {

namespace {

Services& Installed() {
    static Services services;
    return services;
}

}  // namespace

void Services::Install(const Services& services) {
    assert(services.ads && services.analytics && services.attribution && services.appPlatform &&
           services.links &&
           "Services::Install needs every service; use StandInServices::Bundle "
           "for the ones without a real implementation.");
    Installed() = services;
}

void Services::Uninstall() {
    Installed() = Services{};
}

const Services& Services::Current() {
    Services& services = Installed();
    if (!services.ads) {
        // Lives for the whole process: game code may hold on to what it was handed.
        static StandInServices* fallback = new StandInServices();
        services = fallback->Bundle();
    }
    return services;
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
    services.events = &events_;
    return services;
}

}  // namespace offramp
