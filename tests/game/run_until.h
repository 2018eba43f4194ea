// Runs an AppHost's frames until a condition holds, for the game tests that drive a host of
// their own: a drive, a crash or a wait checked by its effect instead of a fixed frame count.
#pragma once

#include "app/host/app_host.h"

namespace offramp::testing {

// Runs 1/60 s frames until `done()` holds, at most `seconds` of them; returns whether it held.
template <class F>
bool RunUntil(AppHost& host, float seconds, F done) {
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (done()) return true;
        host.Frame(1.0 / 60.0);
    }
    return done();
}

}  // namespace offramp::testing
