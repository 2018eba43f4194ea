// platform/anim: animators with bool and trigger parameters, particle systems and mesh
// renderers, the components a scene names its look with (the renderer reads them). The
// module's public header.
#pragma once

#include "platform/anim/animator.h"
