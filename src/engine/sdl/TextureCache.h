#pragma once
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::sdl {

// Sprite pictures as textures of one SDL renderer: loaded on first use from the sprite's file
// with SDL2_image and kept. A file that cannot be read is remembered as missing and logged once.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // every pixel fully opaque: may be copied without blending
        SDL_Surface* pixels = nullptr;  // ARGB8888 copy, kept when KeepPixels is on (software frames)
    };
    // The texture of the PNG at `file`; an entry with a null texture when it cannot be loaded.
    const Entry& Get(const std::string& file);
    // The picture at `file` resampled to `w` x `h` (software drawing copies it without scaling);
    // kept, least recently used dropped past a bound.
    const Entry& Scaled(const std::string& file, int w, int h);
    size_t size() const { return entries_.size(); }
    // Keeps a CPU copy of every picture loaded from now on, for drawing it without SDL's blitter.
    void KeepPixels(bool keep) { keepPixels_ = keep; }

private:
    static void Release(Entry& e);
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, Entry> scaled_;
    std::unordered_map<std::string, std::string> sources_;  // scaled key -> file (loaded surfaces are not kept)
    size_t scaledBytes_ = 0;
    bool keepPixels_ = false;
};

}  // namespace engine::sdl
