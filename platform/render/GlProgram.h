#pragma once
// Internal: compiling and linking GLSL ES programs with readable errors.
#include <GLES3/gl3.h>

#include <string>

namespace engine::render::detail {

/// Links a program from two sources; 0 and `error` set (with the GL log) on failure.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string* error);

}  // namespace engine::render::detail
