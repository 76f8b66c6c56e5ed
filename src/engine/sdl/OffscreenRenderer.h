#pragma once
#include <memory>
#include <string>

#include "engine/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

class DrawListPainter;
class FontLibrary;

// Draws frames with SDL's software renderer onto a memory surface the size of the draw list's
// screen: no display, no video subsystem needed. Screenshots write that surface as PNG.
class OffscreenRenderer : public Renderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer() override;

    void Draw(const DrawList& list) override;
    bool Screenshot(const DrawList& list, const std::string& file, std::string& error) override;
    // The last frame drawn (null before the first); owned by the renderer.
    SDL_Surface* surface() const { return surface_; }
    DrawListPainter* painter() const { return painter_.get(); }

private:
    bool Prepare(int w, int h, std::string& error);
    std::unique_ptr<FontLibrary> fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListPainter> painter_;
};

// The renderer for headless screenshots (the driver's `screenshot`, tests, benchmarks).
std::unique_ptr<Renderer> CreateOffscreenRenderer();

}  // namespace engine::sdl
