#include "platform/video/TGlContext.h"

#include <epoxy/gl.h>

#include "platform/process/TAddressSpace.h"

unsigned TGlContext::current_ = 0;
unsigned TGlContext::lastGeneration_ = 0;
int TGlContext::maxTextureSize_ = 0;

void TGlContext::RequestAttributes() {
#ifdef __EMSCRIPTEN__
    // A browser offers OpenGL ES 3 (WebGL 2), which does all the renderer needs.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth or stencil buffer is asked for.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::string TGlContext::Offered(SDL_Window* window) {
    if (!window) {
        return {};
    }
    SDL_GL_ResetAttributes();
    SDL_GLContext plain = SDL_GL_CreateContext(window);
    RequestAttributes();
    if (!plain) {
        return {};
    }
    std::string offered;
    if (SDL_GL_MakeCurrent(window, plain) == 0) {
        const auto text = [](GLenum name) {
            const auto* value = reinterpret_cast<const char*>(glGetString(name));
            return std::string(value ? value : "");
        };
        offered = text(GL_VERSION);
        const std::string renderer = text(GL_RENDERER);
        if (!renderer.empty()) {
            offered += (offered.empty() ? "" : ", ") + renderer;
        }
    }
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(plain);
    return offered;
}

std::string TGlContext::AddressSpaceShortfall() {
    const auto limit = TAddressSpace::Limit();
    if (limit && *limit < TAddressSpace::FOR_GL) {
        constexpr long long MB = 1 << 20;
        return "only " + std::to_string(*limit / MB) +
               " MB of address space is allowed (ulimit -v); OpenGL needs " +
               std::to_string(TAddressSpace::FOR_GL / MB) + " MB";
    }
    return {};
}

TGlContext::TGlContext(SDL_Window* window) {
    if (!window) {
        return;
    }
    context_ = SDL_GL_CreateContext(window);
    if (!context_) {
        return;
    }
    // The version can be asked only once the context is current, hence the order. It comes as ten
    // times major plus minor, so 33 means 3.3.
    if (SDL_GL_MakeCurrent(window, context_) != 0 || epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        SDL_SetError("OpenGL 3.3 is not available");
        return;
    }
    generation_ = ++lastGeneration_;
    current_ = generation_;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    maxTextureSize_ = size;
}

TGlContext::~TGlContext() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
        // A newer context may have become the live one already; closing an older one must not
        // clear its generation.
        if (current_ == generation_) {
            current_ = 0;
        }
    }
}
