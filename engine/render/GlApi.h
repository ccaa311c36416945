#pragma once
// The one GL header of the engine. The desktop draws with OpenGL 3.3 core through libepoxy; the
// browser build draws with WebGL 2, which is OpenGL ES 3.0. The engine's shaders are written
// inside GLSL ES 3.00, so the two differ only in the #version line every shader starts with.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersionLine = "#version 300 es\n";
// GLES has only the float form of the desktop's depth clear.
inline void glClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }
#else
inline constexpr const char* kGlslVersionLine = "#version 330 core\n";
#endif

}  // namespace engine
