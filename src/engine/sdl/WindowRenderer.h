#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Renderer.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/sdl/Letterbox.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine::sdl {

class DrawListPainter;
class FontLibrary;
class OffscreenRenderer;

// A surface that keeps its pixels between frames and the screen it is shown on: a window's own
// surface, or the browser's canvas.
class SoftwareScreen {
public:
    virtual ~SoftwareScreen() = default;
    // The whole screen's pixels (null while there are none); made again when the screen changes size.
    virtual SDL_Surface* Surface() = 0;
    // Shows the rectangles of the surface drawn again; all of it when `whole`.
    virtual void Show(const std::vector<SDL_Rect>& rects, bool whole) = 0;
};

// Draws frames into the window's letterboxed area and presents them. A frame whose draw list
// hashes the same as the one on screen is not drawn again (unless the window asked for it).
// With `softwareWindow` set the renderer is SDL's software one drawing into that window's own
// surface, which keeps its pixels between frames: only the places where items changed are
// drawn again and handed to the window system. With a `screen` the renderer is a software one
// drawing into the screen's surface, shown the same way.
class WindowRenderer : public Renderer {
public:
    explicit WindowRenderer(SDL_Renderer* renderer, SDL_Window* softwareWindow = nullptr);
    WindowRenderer(SDL_Renderer* renderer, SoftwareScreen* screen);
    ~WindowRenderer() override;

    // The area the game draws into and the colour of the bars around it.
    void SetViewport(const Viewport& viewport);
    // The next frame is drawn even when unchanged (expose, resize).
    void Invalidate() { dirty_ = true; }
    // Whether the last Draw presented a new picture.
    bool presented() const { return presented_; }
    uint64_t framesPresented() const { return framesPresented_; }
    // The pixels (in the game area) the last presented frame drew again.
    long long lastDrawnArea() const { return lastDrawnArea_; }

    void Draw(const DrawList& list) override;
    // Draws offscreen, as the driver's screenshot does, whatever the window shows.
    bool Screenshot(const DrawList& list, const std::string& file, std::string& error) override;

private:
    void DrawSoftware(const DrawList& list);
    void FreeView();
    SDL_Renderer* renderer_;
    std::unique_ptr<SoftwareScreen> windowScreen_;  // the window's own surface
    SoftwareScreen* screen_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<DrawListPainter> painter_;
    std::unique_ptr<OffscreenRenderer> offscreen_;
    Viewport viewport_;
    uint64_t lastHash_ = 0;
    bool dirty_ = true;
    bool presented_ = false;
    uint64_t framesPresented_ = 0;
    long long lastDrawnArea_ = 0;
    // Software path: the game area of the window surface as a surface of its own.
    SDL_Surface* view_ = nullptr;
    void* viewPixels_ = nullptr;
    int viewSurfaceW_ = 0, viewSurfaceH_ = 0;
    Color lastClear_;
    FrameDamage damage_;
    std::vector<uint64_t> hashes_;
};

}  // namespace engine::sdl
