#include "platform/core/presentation.h"

namespace offramp::Presentation {

namespace {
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
float textScale() {
    return gTextScale;
}
void SetTextScale(float scale) {
    gTextScale = scale > 0 ? scale : 1;
}

}  // namespace offramp::Presentation
