// The presentation settings (presentation.h), held for the engine's drawing and motion.
#include "platform/core/presentation.h"

namespace offramp::Presentation {

namespace {
// Keeps the display preferences in plain globals and turns reduced motion into drawing factors.
// The system preference is only stored and reported here; it does not switch gReducedMotion on.
bool gReducedMotion = false;
bool gSystemReducedMotion = false;
float gTextScale = 1;
}  // namespace

bool reducedMotion() {
    return gReducedMotion;
}
void SetReducedMotion(bool on) {
    gReducedMotion = on;
}
bool systemPrefersReducedMotion() {
    return gSystemReducedMotion;
}
void SetSystemPrefersReducedMotion(bool on) {
    gSystemReducedMotion = on;
}
float MotionShown(float elapsed, float duration) {
    // A motion without length has already arrived; this also avoids dividing by zero.
    if (duration <= 0) return 1;
    const float share = gReducedMotion ? kReducedTweenShare : 1.0f;
    // For a 1 second motion, 0.2 seconds elapsed gives 0.2, or 0.5 under reduced motion.
    const float k = elapsed / (duration * share);
    return k < 0 ? 0 : (k > 1 ? 1 : k);
}
bool BurstKeeps(int i) {
    // Reduced motion keeps indices 0, 3, 6 and so on.
    return !gReducedMotion || i % kReducedBurstEvery == 0;
}
float BurstSpread() {
    return gReducedMotion ? kReducedBurstSpread : 1.0f;
}
float textScale() {
    return gTextScale;
}
void SetTextScale(float scale) {
    gTextScale = scale > 0 ? scale : 1;
}

}  // namespace offramp::Presentation
