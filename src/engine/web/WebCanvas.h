#pragma once
#include <cstdint>
#include <vector>

#include "engine/sdl/WindowRenderer.h"

namespace engine::web {

// The page's canvas as the screen of software frames: they are drawn into a surface of our own,
// and only the places drawn again are copied into the canvas, turned into its byte order a band
// at a time, so a frame costs what it changed rather than a copy of the whole canvas.
class WebCanvas : public sdl::SoftwareScreen {
public:
    // A surface of `width` x `height` pixels, the canvas's own size.
    WebCanvas(int width, int height);
    ~WebCanvas() override;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* Surface() override { return surface_; }
    void Show(const std::vector<SDL_Rect>& rects, bool whole) override;
    // The pixels copied into the canvas so far (tests, measurements).
    long long pixelsShown() const { return pixelsShown_; }

    // Rows of this many pixels at most are turned and copied at once.
    static constexpr int kBandPixels = 1 << 16;

private:
    void ShowRect(const SDL_Rect& rect);
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    std::vector<uint32_t> band_;
    long long pixelsShown_ = 0;
};

}  // namespace engine::web
