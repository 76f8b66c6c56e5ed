#pragma once
#include <cstddef>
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
// is not part of the key: fades reuse the texture.
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, TextRasterizer& rasterizer, size_t maxBytes = 24u << 20)
        : renderer_(renderer), rasterizer_(rasterizer), maxBytes_(maxBytes)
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
    // Holds every text rendered from now on as pixels, for drawing it without SDL's blitter.
    void KeepPixels(bool keep) { keepPixels_ = keep; }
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
    };
    SDL_Renderer* renderer_;
    TextRasterizer& rasterizer_;
    size_t maxBytes_;
    size_t bytes_ = 0;
    size_t renders_ = 0;
    bool keepPixels_ = false;
    std::list<Slot> lru_;  // most recent first
    std::unordered_map<std::string, std::list<Slot>::iterator> map_;
};

}  // namespace engine::sdl
