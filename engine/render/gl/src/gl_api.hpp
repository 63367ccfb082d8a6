#pragma once
// The one place where the renderer meets the platform's GL. The desktop runs OpenGL 3.3 core through libepoxy;
// the browser runs WebGL 2, which is OpenGL ES 3.0 with the toolchain's own headers. The renderer uses only the
// calls both have, so the shader header is the one thing that differs.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::render::gl_api {

// Replaces the "#version 330 core" line the shader sources are written with. ES needs default precisions,
// the shadow sampler's included.
#if defined(__EMSCRIPTEN__)
inline constexpr const char* kShaderHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace engine::render::gl_api
