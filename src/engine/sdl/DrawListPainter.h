#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/Renderer.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/sdl/PicturePrefetch.h"

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

class FontLibrary;
class TextRasterizer;
class TextCache;
class TextureCache;

// Draws the engine's draw list with one SDL renderer, in order: axis-aligned quads as texture
// copies, everything else (rotations, radial fills) as triangle geometry, texts from the text
// cache; clip rectangles per item. Keeps the renderer's textures and fonts.
class DrawListPainter {
public:
    DrawListPainter(SDL_Renderer* renderer, FontLibrary& fonts);
    ~DrawListPainter();
    // Kept pictures of shapes (tests).
    size_t keptShapes() const { return shapes_.size(); }
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Clears the current viewport to the list's clear colour and draws every item.
    void Paint(const DrawList& list);
    // Draws again only what lies in `region` of a surface that still holds the last frame:
    // the clear colour there, then every item whose `bounds` (one per item) meet it, clipped to it.
    // The regions of one frame follow one BeginRegions.
    void BeginRegions();
    void PaintRegion(const DrawList& list, const std::vector<PixelRect>& bounds, const PixelRect& region);
    // A cheap digest of everything that changes the picture of `list`.
    static uint64_t Hash(const DrawList& list);
    // The same for one item.
    static uint64_t ItemHash(const DrawItem& item);
    // The pixels `item` of `list` may touch (its clip applied); empty when it draws nothing.
    PixelRect Bounds(const DrawList& list, const DrawItem& item);

    // The pictures `list` draws and the sizes they are read at: a whole picture copied at another
    // size is read at that size when `resampling` (see SetResampling), all else at its own size.
    static std::vector<PicturePrefetch::Request> PicturesDrawn(const DrawList& list, bool resampling);
    // Starts reading, side by side on worker threads, the pictures of `list` not yet held, so
    // that a frame showing a new screen does not read them one after another. Whatever the frame
    // does not use is let go with PicturePrefetch::Clear once it is drawn.
    void ReadAhead(const DrawList& list);

    // The surface a software renderer draws on: unscaled picture copies then go straight into it.
    void SetTarget(SDL_Surface* target);
    // Whether a whole picture drawn at another size is resampled once to that size and kept (on
    // by default with a software renderer, where scaling in every frame is costly; a GPU scales
    // as it draws).
    void SetResampling(bool on) { software_ = on; }

    TextCache& texts() { return *texts_; }
    TextureCache& textures() { return *textures_; }

private:
    void PaintTriangles(const DrawItem& item);
    bool PaintKeptShape(const DrawItem& item);
    void PaintText(const DrawItem& item, float tagScale);
    void SetClip(const DrawItem& item);
    void PaintItems(const DrawList& list, const std::vector<PixelRect>* bounds);
    SDL_Renderer* renderer_;
    std::unique_ptr<TextRasterizer> rasterizer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    bool clipOn_ = false;
    SDL_Surface* target_ = nullptr;
    SDL_Rect clip_{};
    bool regionOn_ = false;  // PaintRegion: every item is clipped to region_
    SDL_Rect region_{};
    bool software_ = false;  // scaling is costly: copy resampled pictures instead
    // Software frames: turned and cut shapes drawn again unchanged (a redrawn region crossing
    // them) are copied from a picture of them made the second time they are seen.
    std::unordered_map<uint64_t, SDL_Surface*> shapes_;
    std::unordered_map<uint64_t, int> shapesSeen_;
    size_t shapeBytes_ = 0;
};

}  // namespace engine::sdl
