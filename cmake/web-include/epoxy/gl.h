#pragma once

// The browser build draws with WebGL 2 through Emscripten's OpenGL ES 3 headers, which
// need no loader; this header stands in for the desktop's loader there.
#include <GLES3/gl3.h>

// WebGL 2 uploads and reads back plain RGBA bytes only. Pictures go up as they lie in
// memory, so red and blue arrive swapped: the sprite shader swaps them back, and a
// read-back swaps them in place.
#define GL_BGRA GL_RGBA
#define GL_UNSIGNED_INT_8_8_8_8_REV GL_UNSIGNED_BYTE

// WebGL 2 does all that the renderer asks of OpenGL 3.3.
inline int epoxy_gl_version() {
    return 33;
}
