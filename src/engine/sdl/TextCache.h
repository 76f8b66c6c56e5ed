#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::sdl {

class TextRasterizer;

// Rendered texts as textures of one SDL renderer (or as pixels, for software frames), keyed by what shapes their pixels
// (text, size, colour, box, alignment, ...), least recently used dropped first once the pixels kept pass a bound. Alpha
// is not part of the key: fades reuse the texture. What this frame or the one before drew is never dropped, so a
// screen with more text than the bound renders each of them once, not in every frame; a pop-up growing open renders
// its texts at a new size in each frame, and those sizes go once the next frames have drawn theirs.
class TextCache {
public:
    static constexpr size_t kDefaultBytes = 24u << 20;
    // `maxBytes`: the bound on the pixels kept; 0 for kDefaultBytes (kSoftwareBytes once pixels are kept).
    TextCache(SDL_Renderer* renderer, TextRasterizer& rasterizer, size_t maxBytes = 0)
        : renderer_(renderer),
          rasterizer_(rasterizer),
          givenBytes_(maxBytes),
          maxBytes_(maxBytes ? maxBytes : kDefaultBytes)
    {
    }
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;  // see TextureOf
        int width = 0, height = 0;
        int top = 0;                                        // texture rows above the box's top edge
        SDL_Surface* pixels = nullptr;                      // ARGB8888, held instead of a texture when KeepPixels is on
        bool empty() const { return !texture && !pixels; }  // nothing to draw
    };
    // The texture for `item` drawn in a `boxW` x `boxH` pixel box.
    const Entry& Get(const DrawItem& item, int boxW, int boxH, float tagScale);
    // The SDL texture of an entry, made on first use when only its pixels were kept.
    SDL_Texture* TextureOf(const Entry& e);
    // Holds every text rendered from now on as pixels, for drawing it without SDL's blitter; the
    // bound is then kSoftwareBytes, unless one was given.
    void KeepPixels(bool keep);
    // A new frame is being drawn.
    void NextFrame() { ++frame_; }
    // The bound of software frames' texts, whose pixels stay in the program's own memory (in a
    // browser, its heap): the texts of a screen and a pop-up over it are a few megabytes.
    static constexpr size_t kSoftwareBytes = 8u << 20;
    size_t count() const { return map_.size(); }
    size_t bytes() const { return bytes_; }
    size_t renders() const { return renders_; }  // textures made so far (tests)

private:
    static std::string Key(const DrawItem& item, int boxW, int boxH, float tagScale);
    void Trim();
    static void Release(Entry& e);
    struct Slot {
        std::string key;
        Entry entry;
        uint64_t usedIn = 0;  // the last frame that drew it
    };
    SDL_Renderer* renderer_;
    TextRasterizer& rasterizer_;
    size_t givenBytes_;
    size_t maxBytes_;
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    size_t renders_ = 0;
    bool keepPixels_ = false;
    std::list<Slot> lru_;  // most recent first
    std::unordered_map<std::string, std::list<Slot>::iterator> map_;
};

}  // namespace engine::sdl
