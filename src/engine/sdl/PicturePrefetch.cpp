#include "engine/sdl/PicturePrefetch.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/sdl/SurfaceBlend.h"

#include <future>
#include <map>
#include <mutex>

namespace engine::sdl {

namespace {
struct Store {
    std::mutex mutex;
    std::map<std::string, std::shared_future<SDL_Surface*>> pending;
};

Store& S()
{
    static Store store;
    return store;
}

SDL_Surface* Decode(const std::string& file) { return ToArgb(IMG_Load(file.c_str())); }
}  // namespace

void PicturePrefetch::Start(const std::vector<std::string>& files)
{
    std::lock_guard lock(S().mutex);
    for (const auto& file : files) {
        if (file.empty() || S().pending.count(file)) continue;
        S().pending[file] = std::async(std::launch::async, Decode, file).share();
    }
}

SDL_Surface* PicturePrefetch::Take(const std::string& file)
{
    std::shared_future<SDL_Surface*> f;
    {
        std::lock_guard lock(S().mutex);
        auto it = S().pending.find(file);
        if (it == S().pending.end()) return nullptr;
        f = it->second;
        S().pending.erase(it);
    }
    return f.get();
}

void PicturePrefetch::Clear()
{
    std::map<std::string, std::shared_future<SDL_Surface*>> left;
    {
        std::lock_guard lock(S().mutex);
        left.swap(S().pending);
    }
    for (auto& [file, f] : left)
        if (SDL_Surface* s = f.get()) SDL_FreeSurface(s);
}

}  // namespace engine::sdl
