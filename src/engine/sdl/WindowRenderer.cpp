#include "engine/sdl/WindowRenderer.h"

#include <SDL.h>

#include "engine/sdl/DrawListPainter.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace engine::sdl {

namespace {
// The bars beside the game area: a dark green that sits with the game's felt colours.
constexpr SDL_Color kBarColour{14, 22, 20, 255};
}  // namespace

WindowRenderer::WindowRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), fonts_(std::make_unique<FontLibrary>()),
      painter_(std::make_unique<DrawListPainter>(renderer, *fonts_))
{
}

WindowRenderer::~WindowRenderer() = default;

void WindowRenderer::SetViewport(const Viewport& viewport)
{
    if (viewport == viewport_) return;
    viewport_ = viewport;
    dirty_ = true;
}

void WindowRenderer::Draw(const DrawList& list)
{
    uint64_t hash = DrawListPainter::Hash(list);
    presented_ = false;
    if (!dirty_ && hash == lastHash_) return;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kBarColour.r, kBarColour.g, kBarColour.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect vp{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderSetViewport(renderer_, &vp);
    painter_->Paint(list);
    SDL_RenderPresent(renderer_);
    lastHash_ = hash;
    dirty_ = false;
    presented_ = true;
    ++framesPresented_;
}

bool WindowRenderer::Screenshot(const DrawList& list, const std::string& file, std::string& error)
{
    if (!offscreen_) offscreen_ = std::make_unique<OffscreenRenderer>();
    return offscreen_->Screenshot(list, file, error);
}

}  // namespace engine::sdl
