#include "platform/video/TSpriteBatcher.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace {

// Quads one buffer holds before it is sent on.
constexpr int MAX_QUADS = 4096;

// Blend modes of the drawing state.
constexpr int MASK_BLEND = 1;
constexpr int ALPHA_BLEND = 3;
constexpr int SOLID_BLEND = 2;
constexpr int LIGHT_BLEND = 4;
constexpr int SHADE_BLEND = 5;

#ifdef __EMSCRIPTEN__
// WebGL 2 speaks GLSL ES; its pictures arrive with red and blue swapped, since it
// cannot upload them in the order they lie in memory.
#define SHADER_VERSION "#version 300 es\nprecision highp float;\n"
#define TEXEL_ORDER ".bgra"
#define FLAT_PLANE ""
#else
#define SHADER_VERSION "#version 330 core\n"
#define TEXEL_ORDER ""
// Everything is drawn flat on the screen (w is 1 at every corner), so texture
// places need no correction for depth; a software rasteriser then spares that
// work at every pixel, and the places come out the same.
#define FLAT_PLANE "noperspective "
#endif

const char* VERTEX_SHADER = SHADER_VERSION R"(
uniform vec2 screenSize;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 colour;
layout(location = 3) in float textured;
// A quad has one colour at every corner: each pixel takes it as it is.
)" FLAT_PLANE R"(out vec2 fragTexCoord;
flat out vec4 fragColour;
flat out float fragTextured;
void main() {
    gl_Position = vec4(position.x * 2.0 / screenSize.x - 1.0,
                       1.0 - position.y * 2.0 / screenSize.y, 0.0, 1.0);
    fragTexCoord = texCoord;
    fragColour = colour;
    fragTextured = textured;
}
)";

// Any quad: textured or plain, and with the alpha test of mask blending.
const char* FRAGMENT_SHADER = SHADER_VERSION R"(
uniform sampler2D picture;
uniform bool alphaTest;
)" FLAT_PLANE R"(in vec2 fragTexCoord;
flat in vec4 fragColour;
flat in float fragTextured;
out vec4 outColour;
void main() {
    vec4 texel = fragTextured > 0.5 ? texture(picture, fragTexCoord))" TEXEL_ORDER R"( : vec4(1.0);
    outColour = texel * fragColour;
    if (alphaTest && outColour.a < 0.5) {
        discard;
    }
}
)";

// Textured quads without the alpha test, most of what a frame draws: the
// rasteriser runs a fragment shader for every pixel, and one with neither
// choice to make costs less there while giving each pixel the same colour.
const char* TEXTURED_FRAGMENT_SHADER = SHADER_VERSION R"(
uniform sampler2D picture;
)" FLAT_PLANE R"(in vec2 fragTexCoord;
flat in vec4 fragColour;
out vec4 outColour;
void main() {
    outColour = texture(picture, fragTexCoord))" TEXEL_ORDER R"( * fragColour;
}
)";

} // namespace

TSpriteBatcher::TSpriteBatcher(int screenWidth, int screenHeight)
    : shader_(std::make_unique<TGlShader>(VERTEX_SHADER, FRAGMENT_SHADER)),
      texturedShader_(std::make_unique<TGlShader>(VERTEX_SHADER, TEXTURED_FRAGMENT_SHADER)) {
    if (!Valid()) {
        return;
    }
    for (const auto* shader : {texturedShader_.get(), shader_.get()}) {
        shader->Use();
        glUniform2f(shader->Uniform("screenSize"), static_cast<float>(screenWidth),
                    static_cast<float>(screenHeight));
        glUniform1i(shader->Uniform("picture"), 0);
    }
    alphaTestUniform_ = shader_->Uniform("alphaTest");
    CreateBuffers();
    glGenSamplers(1, &nearestSampler_);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    vertices_.reserve(static_cast<size_t>(MAX_QUADS) * 4);
    ApplyBlend();
}

TSpriteBatcher::~TSpriteBatcher() {
    glBindSampler(0, 0);
    glDeleteSamplers(1, &nearestSampler_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void TSpriteBatcher::CreateBuffers() {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(MAX_QUADS * 4 * sizeof(TVertex)), nullptr,
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(TVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(TVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(TVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(TVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(TVertex, textured)));

    std::vector<GLuint> indices;
    indices.reserve(static_cast<size_t>(MAX_QUADS) * 6);
    for (GLuint quad = 0; quad < MAX_QUADS; ++quad) {
        const GLuint first = quad * 4;
        for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(first + corner);
        }
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
}

void TSpriteBatcher::Add(const std::shared_ptr<TGlTexture>& texture, const TQuad& quad,
                         TQuadColour colour, TQuadStyle style) {
    // Only alpha blending leaves an opaque colour as it is.
    style.opaque = style.opaque && blend_ == ALPHA_BLEND;
    if (!texture) {
        // A plain quad reads no texel, and at full alpha it is drawn the same
        // with or without blending: it goes with whatever run it can.
        style.nearest = style_.nearest;
        style.opaque = colour.a == 255 && style_.opaque;
    } else if (!texture->Filtered()) {
        // Read without smoothing either way.
        style.nearest = style_.nearest;
    }
    const bool sharesCall = (!texture || !texture_ || texture == texture_) && style == style_;
    if (!sharesCall || vertices_.size() >= static_cast<size_t>(MAX_QUADS) * 4) {
        Flush();
    }
    style_ = style;
    if (texture && !texture_) {
        texture_ = texture;
    }
    plainInRun_ = plainInRun_ || !texture;
    const float textured = texture ? 1.0f : 0.0f;
    for (const auto& corner : quad) {
        vertices_.push_back({corner.x, corner.y, corner.u, corner.v, colour.r, colour.g, colour.b,
                             colour.a, textured});
    }
    ++quads_;
    if (flushEveryQuad) {
        Flush();
    }
}

void TSpriteBatcher::SetBlend(int blend) {
    if (blend != blend_) {
        Flush();
        blend_ = blend;
        ApplyBlend();
    }
}

void TSpriteBatcher::ApplyBlend() {
    shader_->Use();
    glUniform1i(alphaTestUniform_, blend_ == MASK_BLEND ? 1 : 0);
    switch (blend_) {
    case MASK_BLEND:
    case SOLID_BLEND:
        glDisable(GL_BLEND);
        return;
    case LIGHT_BLEND:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    case SHADE_BLEND:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    default: // alpha blending, straight alpha
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    }
}

void TSpriteBatcher::Flush() {
    if (vertices_.empty()) {
        return;
    }
    if (texture_) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_->Id());
    }
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(TVertex));
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // A fresh store each time, so GL need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices_.data(), GL_STREAM_DRAW);
    const auto indexCount = static_cast<GLsizei>(vertices_.size() / 4 * 6);
    glBindSampler(0, style_.nearest ? nearestSampler_ : 0);
    const bool onlyTextured = texture_ && !plainInRun_ && blend_ != MASK_BLEND;
    (onlyTextured ? texturedShader_ : shader_)->Use();
    if (style_.opaque) {
        glDisable(GL_BLEND);
    }
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    if (style_.opaque) {
        glEnable(GL_BLEND);
    }
    ++drawCalls_;
    vertices_.clear();
    texture_.reset();
    plainInRun_ = false;
}

void TSpriteBatcher::ResetCounters() {
    drawCalls_ = 0;
    quads_ = 0;
}
