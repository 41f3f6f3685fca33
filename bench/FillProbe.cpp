/*
 * Measures the CPU time of filling the screen by drawing one screen-sized picture, or clearing and
 * swapping the window, many times over. The constructor makes the shader, the quad and the texture
 * once, and Measure runs the three timings on them and returns the mean of each. SavedState wraps
 * both, so the caller's bindings and blending survive. The OpenGL context must be current from
 * construction to destruction, as the destructor deletes objects in it.
 */
#include "FillProbe.h"

#include <epoxy/gl.h>

#include <vector>

#include "CpuTime.h"

namespace {

// Corners are given directly in clip space, so no matrix is needed. The uv line maps -1 to 0 and 1
// to 1, which stretches the picture over the whole viewport.
const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 position;
out vec2 uv;
void main() {
    uv = position * 0.5 + 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
})";

const char* const FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D picture;
in vec2 uv;
out vec4 colour;
void main() {
    colour = texture(picture, uv);
})";

// The drawing state the probe changes, put back when it is done.
class SavedState {
public:
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
        // The active unit is read before switching to unit 0, because the texture binding read
        // next belongs to whichever unit is active. The probe binds its texture on unit 0 only.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFrameBuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb_);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb_);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha_);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha_);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour_);
        blend_ = glIsEnabled(GL_BLEND);
        scissor_ = glIsEnabled(GL_SCISSOR_TEST);
    }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program_));
        glBindVertexArray(static_cast<GLuint>(vertexArray_));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
        // The texture goes back while unit 0 is still active, and only then is the caller's unit
        // selected. The other way round, it would be bound to the wrong unit.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glActiveTexture(static_cast<GLenum>(activeTexture_));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFrameBuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb_), static_cast<GLenum>(blendDstRgb_),
                            static_cast<GLenum>(blendSrcAlpha_),
                            static_cast<GLenum>(blendDstAlpha_));
        glClearColor(clearColour_[0], clearColour_[1], clearColour_[2], clearColour_[3]);
        blend_ ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        scissor_ ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    }
    // A copy would restore the state a second time, at the end of its own life.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    GLint program_ = 0, vertexArray_ = 0, arrayBuffer_ = 0, activeTexture_ = 0, texture_ = 0;
    GLint drawFrameBuffer_ = 0;
    GLint viewport_[4] = {};
    GLint blendSrcRgb_ = 0, blendDstRgb_ = 0, blendSrcAlpha_ = 0, blendDstAlpha_ = 0;
    GLfloat clearColour_[4] = {};
    GLboolean blend_ = GL_FALSE;
    GLboolean scissor_ = GL_FALSE;
};

// A picture the size of the screen with every colour and alpha changing
// from pixel to pixel, so nothing about it is uniform.
std::vector<unsigned char> Picture(int width, int height) {
    // Four bytes for each pixel. The cast comes first so that the whole product is worked out as
    // size_t; 1024 by 768 gives 3,145,728 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Keeps bits 24 to 31 of the product, which jump about as i counts up: i = 0 gives 0, i =
        // 1 gives 158 and i = 2 gives 60.
        pixels[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
    }
    return pixels;
}

} // namespace

FillProbe::FillProbe(int width, int height)
    : width_(width), height_(height), shader_(VERTEX_SHADER, FRAGMENT_SHADER) {
    SavedState saved;
    // Two triangles, as a sprite's quad is drawn.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Attribute 0 is the location the vertex shader declares for position: two floats a corner,
    // tightly packed. The vertex array remembers this and the buffer, so drawing later needs only
    // the vertex array bound.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    const auto pixels = Picture(width, height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    // Clamping keeps smoothing at the edges from mixing in the opposite side. The filters are left
    // to FullScreenMs, which sets them before each timing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FillProbe::~FillProbe() {
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// The clear and swap comes last because it binds the window's own framebuffer, while the two
// full-screen timings draw into the one bound on entry. repeats must be at least 1, since each
// mean divides by it.
FillProbe::Costs FillProbe::Measure(SDL_Window* window, int repeats) {
    SavedState saved;
    Costs costs;
    costs.opaqueCopyMs = FullScreenMs(false, repeats);
    costs.blendedLayerMs = FullScreenMs(true, repeats);
    costs.clearAndSwapMs = ClearAndSwapMs(window, repeats);
    return costs;
}

// Into whatever the game draws into now, as its own frames are.
double FillProbe::FullScreenMs(bool blended, int repeats) {
    shader_.Use();
    glBindVertexArray(vertexArray_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    const GLint filter = blended ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // A scissor box left on by the game would cut pixels off and make the fill look cheaper.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Work still queued from earlier is finished before the clock is read, so it is not charged to
    // this timing.
    glFinish();
    const double start = ProcessCpuMs();
    for (int i = 0; i < repeats; ++i) {
        glDrawArrays(GL_TRIANGLES, 0, 6);
        // Waiting after each draw keeps the draws from being merged or put off until after the
        // final clock reading.
        glFinish();
    }
    // CPU time of all threads together, so it can exceed the time that passed: 40 repeats that use
    // 120 ms between them give 3 ms each.
    return (ProcessCpuMs() - start) / repeats;
}

double FillProbe::ClearAndSwapMs(SDL_Window* window, int repeats) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int width = 0;
    int height = 0;
    // The drawable size is in pixels and can differ from the window's size on a high-density
    // display.
    SDL_GL_GetDrawableSize(window, &width, &height);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glFinish();
    const double start = ProcessCpuMs();
    for (int i = 0; i < repeats; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
    return (ProcessCpuMs() - start) / repeats;
}
