// The OpenGL ES 2.0 entry points (gl_api.h), loaded once a context exists.
#include "platform/render/gl_api.h"

namespace offramp::render::gl {

#define OFFRAMP_GL_DEFINE(type, name) type name = nullptr;
OFFRAMP_GL_FUNCTIONS(OFFRAMP_GL_DEFINE)
#undef OFFRAMP_GL_DEFINE

bool Load(ProcLoader loader, const char*& missing) {
    missing = nullptr;
#define OFFRAMP_GL_LOAD(type, name)               \
    name = reinterpret_cast<type>(loader(#name)); \
    if (!name && !missing) missing = #name;
    OFFRAMP_GL_FUNCTIONS(OFFRAMP_GL_LOAD)
#undef OFFRAMP_GL_LOAD
    return missing == nullptr;
}

}  // namespace offramp::render::gl
