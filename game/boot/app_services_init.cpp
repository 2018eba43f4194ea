// AppServicesInit (app_services_init.h): asks the app platform for its dependency check at
// start-up.
#include "game/boot/app_services_init.h"

#include "platform/core/log.h"
#include "platform/runtime/scene.h"
#include "platform/services/services.h"

namespace offramp::game {

void AppServicesInit::Reflect(ClassBuilder<AppServicesInit>& c) {
    c.Computed("app",
               [](const AppServicesInit& s) { return s.app ? Json(s.app->name) : Json(nullptr); });
    c.Action("InitiaizeWithDelay", &AppServicesInit::InitiaizeWithDelay);
}

void AppServicesInit::InitiaizeWithDelay() {
    DontDestroyOnLoad(gameObject());
    // The result may come back after this object is gone (end of the app run); the handle then
    // reads empty and the result is dropped.
    Ref<AppServicesInit> self(this);
    Services::Current().appPlatform->CheckDependencies([self](DependencyStatus status) {
        if (AppServicesInit* init = self.get()) init->OnDependencyResult(status);
    });
}

void AppServicesInit::OnDependencyResult(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        Log::Error(std::string("Could not resolve all app platform dependencies: ") +
                   DependencyStatusName(status));
        return;
    }
    app = Services::Current().appPlatform->DefaultApp();
    if (app) Log::Info("App platform SDK initialized");
}

}  // namespace offramp::game
