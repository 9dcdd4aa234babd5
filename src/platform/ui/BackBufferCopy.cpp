#include "BackBufferCopy.h"

#include <SDL_opengl.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace purrfall {

// OpenGL 1.1's entry points too are looked up through SDL, so that the game does not link OpenGL.
struct BackBufferCopy::Gl {
    decltype(&::glGetIntegerv) GetIntegerv = nullptr;
    decltype(&::glIsEnabled) IsEnabled = nullptr;
    decltype(&::glEnable) Enable = nullptr;
    decltype(&::glDisable) Disable = nullptr;
    decltype(&::glGetError) GetError = nullptr;
    decltype(&::glPixelStorei) PixelStorei = nullptr;
    decltype(&::glGenTextures) GenTextures = nullptr;
    decltype(&::glDeleteTextures) DeleteTextures = nullptr;
    decltype(&::glBindTexture) BindTexture = nullptr;
    decltype(&::glTexParameteri) TexParameteri = nullptr;
    decltype(&::glTexImage2D) TexImage2D = nullptr;
    decltype(&::glTexSubImage2D) TexSubImage2D = nullptr;
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;

    bool Load() {
        auto get = [](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(SDL_GL_GetProcAddress(name));
            return f != nullptr;
        };
        return get(GetIntegerv, "glGetIntegerv") && get(IsEnabled, "glIsEnabled") &&
               get(Enable, "glEnable") && get(Disable, "glDisable") && get(GetError, "glGetError") &&
               get(PixelStorei, "glPixelStorei") && get(GenTextures, "glGenTextures") &&
               get(DeleteTextures, "glDeleteTextures") && get(BindTexture, "glBindTexture") &&
               get(TexParameteri, "glTexParameteri") && get(TexImage2D, "glTexImage2D") &&
               get(TexSubImage2D, "glTexSubImage2D") && get(ActiveTexture, "glActiveTexture") &&
               get(GenFramebuffers, "glGenFramebuffers") && get(DeleteFramebuffers, "glDeleteFramebuffers") &&
               get(BindFramebuffer, "glBindFramebuffer") &&
               get(FramebufferTexture2D, "glFramebufferTexture2D") &&
               get(CheckFramebufferStatus, "glCheckFramebufferStatus") &&
               get(BlitFramebuffer, "glBlitFramebuffer");
    }
    GLint Integer(GLenum what) const {
        GLint value = 0;
        GetIntegerv(what, &value);
        return value;
    }
};

BackBufferCopy::BackBufferCopy() = default;

BackBufferCopy::~BackBufferCopy() {
    Release();
}

void BackBufferCopy::Release() {
    // The names belong to the context they were made in; a context that is gone took them with it.
    if (gl && context && SDL_GL_GetCurrentContext() == context) {
        if (framebuffer) gl->DeleteFramebuffers(1, &framebuffer);
        if (texture) gl->DeleteTextures(1, &texture);
    }
    texture = framebuffer = 0;
    width = height = 0;
}

// Whether the renderer draws with OpenGL into the window now, with the functions loaded and the names of
// its context at hand.
bool BackBufferCopy::Ready(SDL_Renderer* renderer) {
    if (broken || !renderer || SDL_GetRenderTarget(renderer) != nullptr) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return false;
    // What SDL queued so far reaches OpenGL first.
    if (SDL_RenderFlush(renderer) != 0) return false;
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current) return false;
    if (owner != renderer || context != current) {
        // Another renderer: the names made in the last one's context went with it.
        texture = framebuffer = 0;
        width = height = 0;
        owner = renderer;
        context = current;
    }
    if (!gl) {
        gl = std::make_unique<Gl>();
        if (!gl->Load()) {
            broken = true;
            return false;
        }
    }
    return gl->Integer(GL_DRAW_FRAMEBUFFER_BINDING) == 0;
}

// The texture of the game area's size and the framebuffer that reads it (both bound when it returns).
bool BackBufferCopy::MakeTexture(SDL_Rect area) {
    if (!texture) gl->GenTextures(1, &texture);
    gl->BindTexture(GL_TEXTURE_2D, texture);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // An unsized format: Mesa then stores the texture in the order of the rows given (B, G, R, A), the
    // back buffer's own, and the blit is a plain copy (a sized GL_RGBA8 becomes R, G, B, A, and the blit
    // a draw on every rasteriser thread).
    gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, area.w, area.h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   nullptr);
    if (!framebuffer) gl->GenFramebuffers(1, &framebuffer);
    gl->BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl->FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    width = area.w, height = area.h;
    return gl->CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool BackBufferCopy::Copy(SDL_Renderer* renderer, SDL_Rect area, SDL_Rect damage, const void* pixels,
                          int pitch) {
    if (!Ready(renderer)) return false;
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return false;

    // SDL keeps its own record of the GL state: whatever is changed here is put back.
    gl->GetError();
    const GLint activeTexture = gl->Integer(GL_ACTIVE_TEXTURE);
    gl->ActiveTexture(GL_TEXTURE0);
    const GLint boundTexture = gl->Integer(GL_TEXTURE_BINDING_2D);
    const GLint readFramebuffer = gl->Integer(GL_READ_FRAMEBUFFER_BINDING);
    const GLint rowLength = gl->Integer(GL_UNPACK_ROW_LENGTH);
    const GLint alignment = gl->Integer(GL_UNPACK_ALIGNMENT);
    const GLint unpackBuffer = gl->Integer(GL_PIXEL_UNPACK_BUFFER_BINDING);
    const bool scissor = gl->IsEnabled(GL_SCISSOR_TEST) == GL_TRUE;

    bool ok = unpackBuffer == 0;
    if (ok && (!texture || width != area.w || height != area.h)) ok = MakeTexture(area);
    if (ok) {
        // The rows go in top first, as they lie in memory; the blit's source rows, given bottom to top,
        // turn them the right way up in the window.
        gl->BindTexture(GL_TEXTURE_2D, texture);
        gl->PixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
        gl->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const auto* first = static_cast<const std::uint8_t*>(pixels) + std::size_t(damage.y) * pitch +
                            std::size_t(damage.x) * 4;
        gl->TexSubImage2D(GL_TEXTURE_2D, 0, damage.x, damage.y, damage.w, damage.h, GL_BGRA,
                          GL_UNSIGNED_INT_8_8_8_8_REV, first);
        gl->BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        if (scissor) gl->Disable(GL_SCISSOR_TEST);
        const int x = area.x + damage.x, top = area.y + damage.y;
        gl->BlitFramebuffer(damage.x, damage.y + damage.h, damage.x + damage.w, damage.y, x,
                            outputHeight - top - damage.h, x + damage.w, outputHeight - top,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (scissor) gl->Enable(GL_SCISSOR_TEST);
    }
    gl->PixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    gl->BindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    gl->BindTexture(GL_TEXTURE_2D, GLuint(boundTexture));
    gl->ActiveTexture(GLenum(activeTexture));
    if (gl->GetError() != GL_NO_ERROR) ok = false;
    if (!ok) broken = true;  // asked again every frame, it would fail again
    return ok;
}

}  // namespace purrfall
