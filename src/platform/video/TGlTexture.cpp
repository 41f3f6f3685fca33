#include "platform/video/TGlTexture.h"

#include <epoxy/gl.h>

#include "platform/video/TGlContext.h"

TGlTexture::TGlTexture(int width, int height, bool filtered, const uint32_t* pixels)
    : generation_(TGlContext::Current()), width_(width), height_(height), filtered_(filtered) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Eight bits a channel either way; left unsized, the driver may keep the
    // texels in the order they come in (blue first), and an upload is then a
    // plain copy instead of a swap of every texel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 pixels);
}

TGlTexture::~TGlTexture() {
    // A texture of a closed context went with it.
    if (id_ != 0 && generation_ == TGlContext::Current()) {
        glDeleteTextures(1, &id_);
    }
}

void TGlTexture::Upload(int x, int y, int width, int height, const uint32_t* pixels,
                        int rowLength) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    pixels);
    if (rowLength != 0) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
}
