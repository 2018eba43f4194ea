// The OpenGL ES 2.0 entry points (gl_api.h), loaded once a context exists.
#include "platform/render/gl_api.h"

namespace offramp::render::gl {

// Every pointer starts null and stays so until Load has run, so no gl call may be made before it.
#define OFFRAMP_GL_DEFINE(type, name) type name = nullptr;
OFFRAMP_GL_FUNCTIONS(OFFRAMP_GL_DEFINE)
#undef OFFRAMP_GL_DEFINE

namespace {

// Nothing here sets the counters back to zero; the cost of one frame is the difference between two
// readings.
CallCounts counts;

// A counting stand-in for a GL entry point: `Real` holds the driver's function, `Counter` the
// field it adds to.
template <typename F>
struct Tap;
template <typename R, typename... A>
struct Tap<R (*)(A...)> {
    // `Real` is the address of a pointer variable, since the driver's function is known only at
    // run time and is read through it at each call. Each pair of arguments makes a separate
    // function with the entry point's own signature, so its address fits the gl pointer.
    template <R (**Real)(A...), uint64_t CallCounts::*Counter>
    static R Call(A... a) {
        ++(counts.*Counter);
        return (*Real)(a...);
    }
};

// clang-format off
#define OFFRAMP_GL_STATE_CALLS(X) \
    X(glActiveTexture) X(glBindBuffer) X(glBindTexture) X(glBlendFunc) X(glBlendFuncSeparate) \
    X(glCullFace) X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDisableVertexAttribArray) \
    X(glEnable) X(glEnableVertexAttribArray) X(glFrontFace) X(glScissor) X(glUniform1f) \
    X(glUniform1i) X(glUniform2f) X(glUniform3f) X(glUniform4f) X(glUniformMatrix4fv) \
    X(glUseProgram) X(glVertexAttribPointer) X(glViewport)
// clang-format on

#define OFFRAMP_GL_REAL(name) decltype(name) real_##name = nullptr;
OFFRAMP_GL_STATE_CALLS(OFFRAMP_GL_REAL)
#undef OFFRAMP_GL_REAL
decltype(glDrawArrays) real_glDrawArrays = nullptr;
decltype(glDrawElements) real_glDrawElements = nullptr;

void GL_APIENTRY CountedDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++counts.draws;
    // Seven vertices count as two triangles; strips and fans add to the draws but not to the
    // triangles.
    if (mode == GL_TRIANGLES) counts.triangles += uint64_t(count / 3);
    real_glDrawArrays(mode, first, count);
}

void GL_APIENTRY CountedDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++counts.draws;
    if (mode == GL_TRIANGLES) counts.triangles += uint64_t(count / 3);
    real_glDrawElements(mode, count, type, indices);
}

}  // namespace

const CallCounts& Counts() {
    return counts;
}

bool Load(ProcLoader loader, const char*& missing) {
    missing = nullptr;
// A null result does not stop the loading; `missing` keeps the first absent name.
#define OFFRAMP_GL_LOAD(type, name)               \
    name = reinterpret_cast<type>(loader(#name)); \
    if (!name && !missing) missing = #name;
    OFFRAMP_GL_FUNCTIONS(OFFRAMP_GL_LOAD)
#undef OFFRAMP_GL_LOAD
    if (missing) return false;
// The driver's pointer is saved before the tap replaces it, or the tap would call itself. A second
// Load is fine too, as the loop above has by then put the raw pointers back.
#define OFFRAMP_GL_TAP(name) \
    real_##name = name;      \
    name = &Tap<decltype(name)>::Call<&real_##name, &CallCounts::stateChanges>;
    OFFRAMP_GL_STATE_CALLS(OFFRAMP_GL_TAP)
#undef OFFRAMP_GL_TAP
    real_glDrawArrays = glDrawArrays;
    glDrawArrays = &CountedDrawArrays;
    real_glDrawElements = glDrawElements;
    glDrawElements = &CountedDrawElements;
    return true;
}

}  // namespace offramp::render::gl
