// The renderer's GL helpers (gl_util.h): shader programs with the shared GLSL prelude, compiled
// with readable errors.
#include "platform/render/gl_util.h"

#include <vector>

namespace offramp::render {

using namespace gl;

namespace {
// Read at each compile, so the dialect must be set before BuildProgram; programs already built
// keep theirs.
bool gES = true;

GLuint Compile(GLenum kind, const char* body, const char* label, std::string& error) {
    // GLSL ES 1.00 with precision statements; desktop GLSL 1.20 takes the same body with the
    // precision keywords defined away.
    std::string src =
        gES ? "#version 100\n" : "#version 120\n#define highp\n#define mediump\n#define lowp\n";
    src += body;
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so a driver that reports no log yields an empty string.
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        error = std::string(label) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader did not compile: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

void SetShaderDialectES(bool es) {
    gES = es;
}

GLuint BuildProgram(const char* vertex, const char* fragment, const char* const* attributes,
                    int attributeCount, const char* label, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label, error);
    if (!fs) {
        // No program owns the vertex shader yet, so it has to be released here.
        glDeleteShader(vs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Locations take effect only at the link, so they are bound before it.
    for (int i = 0; i < attributeCount; ++i) glBindAttribLocation(prog, GLuint(i), attributes[i]);
    glLinkProgram(prog);
    // A shader attached to a program is only marked for deletion and goes with the program, so
    // both paths below have no shaders left to release.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetProgramInfoLog(prog, GLsizei(log.size()), nullptr, log.data());
        error = std::string(label) + " program did not link: " + log.data();
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

}  // namespace offramp::render
