// The frame clock. Game code reads it through the Time functions; the engine advances it.
#pragma once

#include <cstdint>

namespace offramp {

struct FrameClock {
    double deltaTime = 0;          // scaled seconds of this frame
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;               // scaled seconds since start
    double realtimeSinceStartup = 0;
    double timeScale = 1;
    uint64_t frameCount = 0;
    int targetFrameRate = -1;  // -1 = platform default
    int vSyncCount = 1;
    // Longest scaled delta one frame may have, so a hitch does not teleport cars.
    double maximumDeltaTime = 1.0 / 3.0;
    // Wall-clock seconds of a frame that long work spread over frames (making the daily's board)
    // may take; 0 = no limit: the work is done at once, as the headless runner wants (it shows
    // no frame, and its scenarios must play the same on every machine).
    double workSliceSeconds = 0;
};

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);
uint64_t frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
int vSyncCount();
void SetVSyncCount(int count);
double workSliceSeconds();
void SetWorkSliceSeconds(double seconds);
}  // namespace Time

}  // namespace offramp
