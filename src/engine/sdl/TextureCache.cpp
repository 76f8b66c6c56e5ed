#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

#include "engine/Log.h"
#include "engine/sdl/PicturePrefetch.h"

namespace engine::sdl {

namespace {

bool AllOpaque(SDL_Surface* s)
{
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return true;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = true;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && opaque; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return opaque;
}

}  // namespace

TextureCache::~TextureCache()
{
    for (auto* map : {&entries_, &scaled_})
        for (auto& [key, e] : *map) Release(e);
}

void TextureCache::Release(Entry& e)
{
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.pixels) SDL_FreeSurface(e.pixels);
    e.texture = nullptr;
    e.pixels = nullptr;
}

const TextureCache::Entry& TextureCache::Scaled(const std::string& file, int w, int h)
{
    std::string key = file + "#" + std::to_string(w) + "x" + std::to_string(h);
    auto it = scaled_.find(key);
    if (it != scaled_.end()) return it->second;
    // Resampled sizes change only with the layout; past the bound start afresh.
    constexpr size_t kMaxScaledBytes = 48u << 20;
    if (scaledBytes_ > kMaxScaledBytes) {
        for (auto& [k, e] : scaled_) Release(e);
        scaled_.clear();
        scaledBytes_ = 0;
    }
    Entry e;
    if (SDL_Surface* src = IMG_Load(file.c_str())) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (argb && dst) {
            SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
            SDL_Rect full{0, 0, w, h};
            if (SDL_SoftStretchLinear(argb, nullptr, dst, &full) != 0) SDL_BlitScaled(argb, nullptr, dst, &full);
            e.opaque = AllOpaque(dst);
            e.texture = SDL_CreateTextureFromSurface(renderer_, dst);
            e.width = w;
            e.height = h;
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            scaledBytes_ += size_t(w) * size_t(h) * 4;
            if (keepPixels_ && e.texture) std::swap(e.pixels, dst);
        }
        if (dst) SDL_FreeSurface(dst);
        if (argb) SDL_FreeSurface(argb);
        SDL_FreeSurface(src);
    }
    return scaled_.emplace(key, e).first->second;
}

const TextureCache::Entry& TextureCache::Get(const std::string& file)
{
    auto it = entries_.find(file);
    if (it != entries_.end()) return it->second;
    Entry e;
    SDL_Surface* s = PicturePrefetch::Take(file);
    if (!s) s = IMG_Load(file.c_str());
    if (s) {
        e.opaque = AllOpaque(s);
        e.texture = SDL_CreateTextureFromSurface(renderer_, s);
        e.width = s->w;
        e.height = s->h;
        if (keepPixels_ && e.texture) e.pixels = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        else Log::Warning("Cannot make a texture of " + file + ": " + SDL_GetError());
    } else {
        Log::Warning("Cannot load the picture " + file + ": " + IMG_GetError());
    }
    return entries_.emplace(file, e).first->second;
}

}  // namespace engine::sdl
