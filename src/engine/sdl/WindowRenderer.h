#pragma once
#include <cstdint>
#include <memory>

#include "engine/Renderer.h"
#include "engine/sdl/Letterbox.h"

struct SDL_Renderer;

namespace engine::sdl {

class DrawListPainter;
class FontLibrary;
class OffscreenRenderer;

// Draws frames into the window's letterboxed area and presents them. A frame whose draw list
// hashes the same as the one on screen is not drawn again (unless the window asked for it).
class WindowRenderer : public Renderer {
public:
    explicit WindowRenderer(SDL_Renderer* renderer);
    ~WindowRenderer() override;

    // The area the game draws into and the colour of the bars around it.
    void SetViewport(const Viewport& viewport);
    // The next frame is drawn even when unchanged (expose, resize).
    void Invalidate() { dirty_ = true; }
    // Whether the last Draw presented a new picture.
    bool presented() const { return presented_; }
    uint64_t framesPresented() const { return framesPresented_; }

    void Draw(const DrawList& list) override;
    // Draws offscreen, as the driver's screenshot does, whatever the window shows.
    bool Screenshot(const DrawList& list, const std::string& file, std::string& error) override;

private:
    SDL_Renderer* renderer_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<DrawListPainter> painter_;
    std::unique_ptr<OffscreenRenderer> offscreen_;
    Viewport viewport_;
    uint64_t lastHash_ = 0;
    bool dirty_ = true;
    bool presented_ = false;
    uint64_t framesPresented_ = 0;
};

}  // namespace engine::sdl
