/*
 * Paints draw lists in memory. Draw and Screenshot both go through Prepare, which keeps one
 * surface, software renderer and painter for as long as the frame size stays the same and rebuilds
 * all three when it changes. The font library is made once and serves every painter.
 */
#include "engine/sdl/OffscreenRenderer.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/sdl/DrawListPainter.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/PngFile.h"

namespace engine::sdl {

OffscreenRenderer::OffscreenRenderer() : fonts_(std::make_unique<FontLibrary>()) {}

OffscreenRenderer::~OffscreenRenderer()
{
    // The painter was built on the renderer and the renderer on the surface, so they go in the
    // reverse order.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenRenderer::Prepare(int w, int h, std::string& error)
{
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        error = "bad frame size " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    if (surface_ && surface_->w == w && surface_->h == h) return true;
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared so that, when the surface cannot be made, the check below sees no renderer rather
    // than a pointer to the destroyed one.
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error = std::string("cannot make an offscreen renderer: ") + SDL_GetError();
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    painter_ = std::make_unique<DrawListPainter>(renderer_, *fonts_);
    painter_->SetTarget(surface_);
    return true;
}

void OffscreenRenderer::Draw(const DrawList& list)
{
    std::string error;
    if (!Prepare(list.screenWidth, list.screenHeight, error)) {
        Log::Error("Offscreen drawing: " + error);
        return;
    }
    painter_->Paint(list);
    // SDL may queue render commands; the flush makes sure their pixels are in the surface before
    // anyone reads it.
    SDL_RenderFlush(renderer_);
}

bool OffscreenRenderer::Screenshot(const DrawList& list, const std::string& file, std::string& error)
{
    if (!Prepare(list.screenWidth, list.screenHeight, error)) return false;
    painter_->Paint(list);
    SDL_RenderFlush(renderer_);
    return PngFile::Save(surface_, file, error);
}

std::unique_ptr<Renderer> CreateOffscreenRenderer()
{
    return std::make_unique<OffscreenRenderer>();
}

}  // namespace engine::sdl
