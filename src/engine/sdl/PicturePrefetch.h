#pragma once
#include <string>
#include <vector>

#include "engine/sdl/PngFile.h"

namespace engine::sdl {

// Decodes the pictures of the opening frame on worker threads while the window and its
// renderer start, so the first frame does not wait for PNG decoding. The texture cache takes
// the decoded pictures from here; anything not prefetched loads as usual.
class PicturePrefetch {
public:
    // One picture at the size it will be drawn (0 x 0: its own size); one drawn much larger than
    // its file is read at its own size, as a frame holds it (PngFile::LoadForDrawing).
    struct Request {
        std::string file;
        int width = 0, height = 0;
    };
    // Starts decoding the requests (duplicates ignored).
    static void Start(const std::vector<Request>& requests);
    // The prefetched picture of `file` asked for at exactly that size (waiting for it if it is
    // still decoding), owned by the caller; no surface when it was not prefetched or could not be
    // read.
    static PngFile::Picture Take(const std::string& file, int width, int height);
    // Waits for and frees whatever was not taken.
    static void Clear();
    // Whether anything was started and not yet taken or cleared.
    static bool Pending();
};

}  // namespace engine::sdl
