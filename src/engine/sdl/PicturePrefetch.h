#pragma once
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine::sdl {

// Decodes the pictures of the opening frame on worker threads while the window and its
// renderer start, so the first frame does not wait for PNG decoding. The texture cache takes
// the decoded pictures from here; anything not prefetched loads as usual.
class PicturePrefetch {
public:
    // Starts decoding `files` (duplicates ignored) as ARGB8888 surfaces.
    static void Start(const std::vector<std::string>& files);
    // The prefetched picture of `file` (waiting for it if it is still decoding), owned by the
    // caller; null when it was not prefetched or could not be read.
    static SDL_Surface* Take(const std::string& file);
    // Waits for and frees whatever was not taken.
    static void Clear();
};

}  // namespace engine::sdl
