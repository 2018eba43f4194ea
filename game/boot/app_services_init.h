// AppServicesInit: the app-platform SDK's dependency check at start-up.
//
// The check runs in the background and its result comes back on the main thread. A status
// other than available is logged as an error and the game goes on without the app-platform
// services; nothing else depends on it.
#pragma once

#include "platform/runtime/game_object.h"
#include "platform/services/analytics.h"

namespace offramp::game {

class AppServicesInit : public Component {
    OFFRAMP_CLASS(AppServicesInit)
   public:
    // The SDK's default application, set when the check comes back available. Owned by the SDK.
    const AppHandle* app = nullptr;

    static void Reflect(ClassBuilder<AppServicesInit>& c);
    // Boot sequence: survives scene changes, then starts the dependency check.
    void InitiaizeWithDelay();

   private:
    void OnDependencyResult(DependencyStatus status);
};

}  // namespace offramp::game
