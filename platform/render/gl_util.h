// Internal to platform/render: include render.h (or renderer.h) from outside the module.
//
// Small GL helpers shared by the renderer's passes: shader programs with the GLSL ES 1.00
// prelude that also compiles on desktop GL, and checked compilation with readable errors.
#pragma once

#include <string>

#include "platform/render/gl_api.h"

namespace offramp::render {

// Whether shaders are compiled for an ES/WebGL context (else desktop GL 2.1+).
void SetShaderDialectES(bool es);

// Compiles and links a program; the attribute names are bound to locations 0, 1, 2, ...
// Returns 0 and fills `error` (with the compiler's log) on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, const char* const* attributes,
                    int attributeCount, const char* label, std::string& error);

}  // namespace offramp::render
