/*
 * Runs picture decodes ahead of need and hands each result out once. Start files one shared future
 * per file and size in a map guarded by a mutex; Take removes an entry and waits for its result,
 * and Clear empties the map and frees the surfaces nobody took.
 */
#include "engine/sdl/PicturePrefetch.h"

#include <SDL.h>

#include <future>
#include <map>
#include <mutex>
#include <tuple>

namespace engine::sdl {

namespace {
using Key = std::tuple<std::string, int, int>;

struct Store {
    std::mutex mutex;
    std::map<Key, std::shared_future<PngFile::Picture>> pending;
};

// The browser build runs on one thread: there a prefetched picture decodes when it is taken.
#ifdef __EMSCRIPTEN__
constexpr auto kDecodeLaunch = std::launch::deferred;
#else
constexpr auto kDecodeLaunch = std::launch::async;
#endif

Store& PendingDecodes()
{
    static Store store;
    return store;
}

PngFile::Picture Decode(const std::string& file, int width, int height)
{
    std::string error;  // reported when the picture is loaded for real
    return PngFile::LoadForDrawing(file, width, height, error);
}
}  // namespace

void PicturePrefetch::Start(const std::vector<Request>& requests)
{
    std::lock_guard lock(PendingDecodes().mutex);
    for (const auto& r : requests) {
        Key key{r.file, std::max(0, r.width), std::max(0, r.height)};
        // Only entries still pending count as duplicates: a picture already taken and requested
        // again is decoded again.
        if (r.file.empty() || PendingDecodes().pending.count(key)) continue;
        PendingDecodes().pending[key] =
            std::async(kDecodeLaunch, Decode, r.file, std::get<1>(key), std::get<2>(key)).share();
    }
}

PngFile::Picture PicturePrefetch::Take(const std::string& file, int width, int height)
{
    std::shared_future<PngFile::Picture> f;
    {
        std::lock_guard lock(PendingDecodes().mutex);
        auto it = PendingDecodes().pending.find(Key{file, width, height});
        if (it == PendingDecodes().pending.end()) return {};
        // The future leaves the map under the lock, but get() runs after the lock is released, so
        // a slow decode does not hold up other callers.
        f = it->second;
        PendingDecodes().pending.erase(it);
    }
    return f.get();
}

bool PicturePrefetch::Pending()
{
    std::lock_guard lock(PendingDecodes().mutex);
    return !PendingDecodes().pending.empty();
}

void PicturePrefetch::Clear()
{
    std::map<Key, std::shared_future<PngFile::Picture>> left;
    {
        std::lock_guard lock(PendingDecodes().mutex);
        left.swap(PendingDecodes().pending);
    }
    // get() waits for a decode still running; with deferred launch it runs the decode here, only
    // for the surface to be freed.
    for (auto& [key, f] : left)
        if (SDL_Surface* s = f.get().surface) SDL_FreeSurface(s);
}

}  // namespace engine::sdl
