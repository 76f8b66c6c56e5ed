#pragma once
#include <string>

struct SDL_Surface;

namespace engine::sdl {

// PNG pictures read and written with libpng. Pictures come out as ARGB8888 surfaces, the layout
// our own blend draws. A picture wanted smaller than it is stored is averaged down while its rows
// are read, so the full-size pixels are never held: a 1080 x 1920 backdrop drawn in a 540 x 960
// window costs 2 MiB, not the 8 MiB of the picture plus the 2 MiB of its copy.
class PngFile {
public:
    struct Info {
        int width = 0, height = 0;
        bool alpha = false;  // has an alpha channel or a transparent colour
    };
    struct Picture {
        SDL_Surface* surface = nullptr;  // owned by the caller; null when unreadable
        bool opaque = false;             // every pixel fully opaque
    };
    // Largest side accepted; larger pictures are refused as unreadable.
    static constexpr int kMaxSide = 16384;

    // The header only: size and whether the picture has transparency.
    static bool ReadInfo(const std::string& file, Info& info, std::string& error);
    // The picture at `width` x `height` (0 x 0: its own size). Smaller than stored: each pixel is
    // the alpha-weighted area average of the pixels it covers. Larger: stretched from the whole.
    static Picture Load(const std::string& file, int width, int height, std::string& error);
    // The picture as a frame drawing it at `width` x `height` holds it: at that size, or at its
    // own size when it is drawn so much larger that it is resampled as it is drawn
    // (DrawnResampled).
    static Picture LoadForDrawing(const std::string& file, int width, int height, std::string& error);
    // Writes `surface` (any format SDL can convert) as an 8-bit RGBA PNG.
    static bool Save(SDL_Surface* surface, const std::string& file, std::string& error);

private:
    static Picture Read(const std::string& file, int width, int height, bool asDrawn, std::string& error);
};

}  // namespace engine::sdl
