#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

#include "engine/Log.h"
#include "engine/sdl/PicturePrefetch.h"
#include "engine/sdl/SurfaceBlend.h"

namespace engine::sdl {

namespace {

bool AllOpaque(SDL_Surface* s)
{
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return true;
    SDL_Surface* argb =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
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
    if (argb != s) SDL_FreeSurface(argb);
    return opaque;
}

size_t BytesOf(int w, int h)
{
    return size_t(w) * size_t(h) * 4;
}

// The decoded picture as ARGB8888, the prefetched one when there is one; null when unreadable.
SDL_Surface* Decode(const std::string& file)
{
    SDL_Surface* s = PicturePrefetch::Take(file);
    return s ? s : ToArgb(IMG_Load(file.c_str()));
}

}  // namespace

TextureCache::~TextureCache()
{
    for (auto* map : {&entries_, &scaled_})
        for (auto& [key, e] : *map) Release(e);
}

void TextureCache::Release(Entry& e)
{
    if (e.texture) SDL_DestroyTexture(e.texture), bytes_ -= BytesOf(e.width, e.height);
    if (e.pixels) SDL_FreeSurface(e.pixels), bytes_ -= BytesOf(e.width, e.height);
    e.texture = nullptr;
    e.pixels = nullptr;
}

SDL_Texture* TextureCache::TextureOf(const Entry& entry)
{
    auto& e = const_cast<Entry&>(entry);  // entries live in this cache's maps
    if (e.texture || !e.pixels) return e.texture;
    e.texture = SDL_CreateTextureFromSurface(renderer_, e.pixels);
    if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        bytes_ += BytesOf(e.width, e.height);
    } else {
        Log::Warning(std::string("Cannot make a texture: ") + SDL_GetError());
    }
    return e.texture;
}

TextureCache::Entry TextureCache::Load(const std::string& file, bool drawnAsIs)
{
    Entry e;
    SDL_Surface* s = Decode(file);
    if (!s) {
        Log::Warning("Cannot load the picture " + file + ": " + IMG_GetError());
        return e;
    }
    e.width = s->w;
    e.height = s->h;
    e.opaque = AllOpaque(s);
    e.drawnAsIs = drawnAsIs;
    if (keepPixels_) {
        e.pixels = s;
        bytes_ += BytesOf(e.width, e.height);
        e.loaded = true;
        return e;
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        bytes_ += BytesOf(e.width, e.height);
        e.loaded = true;
    } else {
        Log::Warning("Cannot make a texture of " + file + ": " + SDL_GetError());
    }
    return e;
}

const TextureCache::Entry& TextureCache::Info(const std::string& file)
{
    auto it = entries_.find(file);
    if (it != entries_.end()) return it->second;
    return entries_.emplace(file, Load(file, false)).first->second;
}

const TextureCache::Entry& TextureCache::Get(const std::string& file)
{
    auto it = entries_.find(file);
    if (it == entries_.end()) return entries_.emplace(file, Load(file, true)).first->second;
    Entry& e = it->second;
    e.drawnAsIs = true;
    if (e.loaded && !e.pixels && !e.texture) {
        // Its pixels were let go while only resized copies were drawn: read it again.
        Entry again = Load(file, true);
        if (again.loaded)
            e = again;
        else
            e.loaded = false;
    }
    return e;
}

const TextureCache::Entry& TextureCache::Scaled(const std::string& file, int w, int h)
{
    std::string key = file + "#" + std::to_string(w) + "x" + std::to_string(h);
    auto it = scaled_.find(key);
    if (it != scaled_.end()) return it->second;
    // Resampled sizes change only with the layout and short animations; past the bound start afresh.
    constexpr size_t kMaxScaledBytes = 48u << 20;
    if (scaledBytes_ > kMaxScaledBytes) {
        for (auto& [k, e] : scaled_) Release(e);
        scaled_.clear();
        scaledBytes_ = 0;
    }
    Entry& base = const_cast<Entry&>(Info(file));
    ++base.sizesMade;
    if (keepPixels_ && base.loaded && !base.pixels && base.sizesMade > 1) {
        // Drawn at more than one size (a pulsing button): keep the source for the next ones.
        if ((base.pixels = Decode(file))) bytes_ += BytesOf(base.width, base.height);
    }
    Entry e;
    SDL_Surface* src = base.pixels;
    if (!src && base.loaded) src = Decode(file);
    if (src) {
        SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (dst) {
            SDL_BlendMode mode;
            SDL_GetSurfaceBlendMode(src, &mode);
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_Rect full{0, 0, w, h};
            if (SDL_SoftStretchLinear(src, nullptr, dst, &full) != 0) SDL_BlitScaled(src, nullptr, dst, &full);
            SDL_SetSurfaceBlendMode(src, mode);
            e.loaded = true;
            e.width = w;
            e.height = h;
            e.opaque = base.opaque || AllOpaque(dst);
            e.drawnAsIs = true;
            scaledBytes_ += BytesOf(w, h);
            if (keepPixels_) {
                e.pixels = dst;
                bytes_ += BytesOf(w, h);
            } else {
                e.pixels = dst;  // held only while the texture is made
                TextureOf(e);
                e.pixels = nullptr;
                SDL_FreeSurface(dst);
            }
        }
        if (src != base.pixels) SDL_FreeSurface(src);
    }
    // A picture drawn only at one other size (a backdrop) does not keep its full-size pixels.
    if (keepPixels_ && !base.drawnAsIs && base.sizesMade == 1) Release(base);
    return scaled_.emplace(key, e).first->second;
}

}  // namespace engine::sdl
