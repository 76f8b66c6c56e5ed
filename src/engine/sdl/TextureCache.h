#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::sdl {

// Sprite pictures as textures of one SDL renderer: loaded on first use from the sprite's PNG file
// and kept. A file that cannot be read is remembered as missing and logged once.
// With KeepPixels on (software frames) a picture is held once, as pixels our own blend copies,
// and made a texture only when something needs SDL to draw it; a picture only ever drawn at one
// other size keeps only that resized copy, and so do the sizes of one picture read ahead for a
// new screen. A picture drawn much larger than its file is held at its own size (Source) and
// resampled by the painter where it draws.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Entry {
        bool loaded = false;  // the picture could be read
        int width = 0, height = 0;
        bool opaque = false;             // every pixel fully opaque: may be copied without blending
        SDL_Surface* pixels = nullptr;   // ARGB8888, held when KeepPixels is on (software frames)
        SDL_Texture* texture = nullptr;  // see TextureOf
        bool drawnAsIs = false;          // drawn at its own size: its pixels stay
        int sizesMade = 0;               // resized copies made of it
        std::vector<std::string> sizes;  // keys of its resized copies held, oldest first
        uint64_t usedIn = 0;             // the last frame a resized copy was drawn in
        int oneColour = -1;              // see OneColour: -1 not looked at yet, 0 no, 1 yes
        uint32_t colour = 0;             // ARGB8888, when oneColour
    };
    // The picture at `file`, ready to draw at its own size; not loaded when it cannot be read.
    const Entry& Get(const std::string& file);
    // The picture at its own size, for drawing it resampled at `w` x `h` (DrawnResampled): as Get,
    // taking a copy read ahead for that size. Its pixels stay while the cache lives.
    const Entry& Source(const std::string& file, int w, int h);
    // The picture's size, read from its header: its pixels are read only when it is drawn.
    const Entry& Info(const std::string& file);
    // The picture at `file` resampled to `w` x `h` (software drawing copies it without scaling);
    // kept, at most kSizesKept sizes of one picture (an animation draws it at a new size in every
    // frame); past kMaxScaledBytes the copies the current frame has not drawn are dropped.
    const Entry& Scaled(const std::string& file, int w, int h);
    // Whether drawing the picture at `w` x `h` (0 x 0: its own size) needs nothing read from its
    // file: it is held at that size, its source is held, or it is known to be unreadable.
    bool Holds(const std::string& file, int w, int h) const;
    // Whether the picture at `file` is one colour throughout, with that colour in `argb`: drawn at
    // any size it is that colour, so it needs no resized copy (a veil the size of the screen would
    // hold 10 MB). Only pictures of at most kOneColourPixels are looked at; KeepPixels must be on.
    bool OneColour(const std::string& file, uint32_t& argb);
    static constexpr int kOneColourPixels = 64 * 64;
    // The SDL texture of an entry, made on first use when only its pixels were kept.
    SDL_Texture* TextureOf(const Entry& e);
    static constexpr size_t kSizesKept = 4;
    static constexpr size_t kMaxScaledBytes = 16u << 20;
    // A new frame is being drawn: the copies drawn in the frames before it may be dropped.
    void NextFrame() { ++frame_; }
    size_t size() const { return entries_.size(); }
    // Resized copies held (tests).
    size_t resized() const { return scaled_.size(); }
    // Bytes of pixels held (pictures and textures).
    size_t bytes() const { return bytes_; }
    // Holds every picture loaded from now on as pixels, for drawing it without SDL's blitter.
    void KeepPixels(bool keep) { keepPixels_ = keep; }

private:
    // The whole picture; its own size, when already known, finds a prefetched copy.
    // A copy read ahead for drawing it at `drawnW` x `drawnH` serves when held at its own size.
    Entry Load(const std::string& file, bool drawnAsIs, int ownW = 0, int ownH = 0, int drawnW = 0, int drawnH = 0);
    // Only the picture's size and whether it may have transparency.
    static Entry Header(const std::string& file);
    void Release(Entry& e);
    void DropUnused();
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, Entry> scaled_;
    size_t scaledBytes_ = 0;
    size_t bytes_ = 0;
    bool keepPixels_ = false;
    uint64_t frame_ = 0;
};

}  // namespace engine::sdl
