#include "engine/sdl/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/sdl/PicturePrefetch.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SurfaceBlend.h"

namespace engine::sdl {

namespace {

size_t BytesOf(int w, int h)
{
    return size_t(w) * size_t(h) * 4;
}

// The picture of `file` at `w` x `h` (0 x 0: its own size, `ownW` x `ownH` when known), the
// prefetched one when there is one; no surface when unreadable, with `error` set. For its own
// size a copy read ahead for drawing it at `drawnW` x `drawnH` serves too (held at its own size,
// see DrawnResampled).
PngFile::Picture Decode(const std::string& file, int w, int h, std::string& error, int ownW = 0, int ownH = 0,
                        int drawnW = 0, int drawnH = 0)
{
    if (w == 0 && ownW > 0) {
        if (PngFile::Picture p = PicturePrefetch::Take(file, ownW, ownH); p.surface) return p;
        if (drawnW > 0)
            if (PngFile::Picture p = PicturePrefetch::Take(file, drawnW, drawnH); p.surface) {
                if (p.surface->w == ownW && p.surface->h == ownH) return p;
                SDL_FreeSurface(p.surface);
            }
    }
    if (PngFile::Picture p = PicturePrefetch::Take(file, w, h); p.surface) return p;
    return PngFile::Load(file, w, h, error);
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

TextureCache::Entry TextureCache::Load(const std::string& file, bool drawnAsIs, int ownW, int ownH, int drawnW,
                                       int drawnH)
{
    Entry e;
    std::string error;
    PngFile::Picture picture = Decode(file, 0, 0, error, ownW, ownH, drawnW, drawnH);
    SDL_Surface* s = picture.surface;
    if (!s) {
        Log::Warning("Cannot load the picture " + error);
        return e;
    }
    e.width = s->w;
    e.height = s->h;
    e.opaque = picture.opaque;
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

TextureCache::Entry TextureCache::Header(const std::string& file)
{
    Entry e;
    PngFile::Info info;
    std::string error;
    if (!PngFile::ReadInfo(file, info, error)) {
        Log::Warning("Cannot load the picture " + error);
        return e;
    }
    e.loaded = true;
    e.width = info.width;
    e.height = info.height;
    e.opaque = !info.alpha;
    return e;
}

bool TextureCache::Holds(const std::string& file, int w, int h) const
{
    auto it = entries_.find(file);
    if (it != entries_.end()) {
        const Entry& e = it->second;
        if (!e.loaded || e.pixels) return true;
        if (e.texture && (w == 0 || (w == e.width && h == e.height))) return true;
    }
    return w > 0 && scaled_.count(file + "#" + std::to_string(w) + "x" + std::to_string(h)) > 0;
}

const TextureCache::Entry& TextureCache::Info(const std::string& file)
{
    auto it = entries_.find(file);
    if (it != entries_.end()) return it->second;
    return entries_.emplace(file, Header(file)).first->second;
}

const TextureCache::Entry& TextureCache::Get(const std::string& file)
{
    return Source(file, 0, 0);
}

const TextureCache::Entry& TextureCache::Source(const std::string& file, int w, int h)
{
    auto it = entries_.find(file);
    if (it == entries_.end()) {
        if (w <= 0) return entries_.emplace(file, Load(file, true)).first->second;
        it = entries_.emplace(file, Header(file)).first;  // its size finds the copy read ahead
    }
    Entry& e = it->second;
    e.drawnAsIs = true;
    if (e.loaded && !e.pixels && !e.texture) {
        // Only its size was read, or its pixels were let go while only resized copies were
        // drawn: read it now.
        Entry again = Load(file, true, e.width, e.height, w, h);
        if (again.loaded)
            e = again;
        else
            e.loaded = false;
    }
    return e;
}

bool TextureCache::OneColour(const std::string& file, uint32_t& argb)
{
    const Entry& info = Info(file);
    if (info.oneColour < 0) {
        const bool small = info.loaded && keepPixels_ && info.width * info.height <= kOneColourPixels;
        // Read whole at its own size (a few hundred bytes at most); Get may replace the entry.
        Entry& e = const_cast<Entry&>(small ? Get(file) : info);
        e.oneColour = 0;
        if (const SDL_Surface* s = e.pixels; small && s && s->w > 0 && s->h > 0) {
            const uint32_t first = *static_cast<const uint32_t*>(s->pixels);
            bool same = true;
            for (int y = 0; y < s->h && same; ++y) {
                const auto* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w && same; ++x) same = row[x] == first;
            }
            e.oneColour = same ? 1 : 0;
            e.colour = first;
        }
    }
    const Entry& e = entries_.at(file);
    argb = e.colour;
    return e.oneColour == 1;
}

const TextureCache::Entry& TextureCache::Scaled(const std::string& file, int w, int h)
{
    std::string key = file + "#" + std::to_string(w) + "x" + std::to_string(h);
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
        it->second.usedIn = frame_;
        return it->second;
    }
    // Resampled sizes change only with the layout and short animations; past the bound the copies
    // this frame does not draw go, the longest unused first. What the frame draws stays: a
    // phone's screen can draw more than the bound in resized backdrops and veils alone, and
    // dropping them would read them again in every frame.
    if (scaledBytes_ > kMaxScaledBytes) DropUnused();
    Entry& base = const_cast<Entry&>(Info(file));
    if (base.sizes.size() >= kSizesKept) {
        // An animation: the oldest size goes (and is made again from the kept source if needed).
        auto old = scaled_.find(base.sizes.front());
        if (old != scaled_.end()) {
            scaledBytes_ -= BytesOf(old->second.width, old->second.height);
            Release(old->second);
            scaled_.erase(old);
        }
        base.sizes.erase(base.sizes.begin());
    }
    ++base.sizesMade;
    std::string error;
    // Read ahead at this very size (a new screen's tiles on layers of slightly different scale):
    // no source is needed for it.
    PngFile::Picture ready = base.pixels ? PngFile::Picture{} : PicturePrefetch::Take(file, w, h);
    if (keepPixels_ && base.loaded && !base.pixels && base.sizesMade > 1 && !ready.surface) {
        // Drawn at more than one size (a pulsing button): keep the source for the next ones.
        PngFile::Picture whole = Decode(file, 0, 0, error, base.width, base.height);
        if ((base.pixels = whole.surface)) {
            base.opaque = whole.opaque;
            bytes_ += BytesOf(base.width, base.height);
        }
    }
    Entry e;
    SDL_Surface* dst = nullptr;
    bool opaque = false;
    if (ready.surface) {
        dst = ready.surface;
        opaque = ready.opaque;
    } else if (base.pixels) {
        dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (dst) {
            ScaleLinear(base.pixels, dst);
            opaque = base.opaque || AllOpaque(dst);
        }
    } else if (base.loaded) {
        // Decoded straight to the size it is drawn at: the full-size pixels are never held.
        PngFile::Picture sized = Decode(file, w, h, error);
        if (!sized.surface) Log::Warning("Cannot load the picture " + error);
        dst = sized.surface;
        opaque = sized.opaque;
    }
    if (dst) {
        e.loaded = true;
        e.width = w;
        e.height = h;
        e.opaque = opaque;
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
    // A picture drawn only at one other size (a backdrop) does not keep its full-size pixels.
    if (keepPixels_ && !base.drawnAsIs && base.sizesMade == 1) Release(base);
    if (e.loaded) base.sizes.push_back(key);
    e.usedIn = frame_;
    return scaled_.emplace(key, e).first->second;
}

void TextureCache::DropUnused()
{
    std::vector<std::pair<uint64_t, std::string>> unused;
    for (const auto& [key, e] : scaled_)
        if (e.usedIn != frame_) unused.emplace_back(e.usedIn, key);
    std::sort(unused.begin(), unused.end());
    for (const auto& [used, key] : unused) {
        if (scaledBytes_ <= kMaxScaledBytes) break;
        auto it = scaled_.find(key);
        scaledBytes_ -= BytesOf(it->second.width, it->second.height);
        Release(it->second);
        scaled_.erase(it);
        auto base = entries_.find(key.substr(0, key.rfind('#')));
        if (base != entries_.end()) std::erase(base->second.sizes, key);
    }
}

}  // namespace engine::sdl
