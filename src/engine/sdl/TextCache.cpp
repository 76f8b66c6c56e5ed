#include "engine/sdl/TextCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sdl/TextRasterizer.h"

namespace engine::sdl {

namespace {
constexpr size_t kMaxEntries = 1024;
void Append(std::string& key, const void* data, size_t n)
{
    key.append(static_cast<const char*>(data), n);
}
}  // namespace

TextCache::~TextCache()
{
    for (auto& slot : lru_) Release(slot.entry);
}

void TextCache::Release(Entry& e)
{
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.pixels) SDL_FreeSurface(e.pixels);
    e.texture = nullptr;
    e.pixels = nullptr;
}

std::string TextCache::Key(const DrawItem& item, int boxW, int boxH, float tagScale)
{
    std::string key;
    key.reserve(item.text.size() + item.font.size() + 64);
    float nums[] = {item.fontSize, item.minFontSize, item.lineSpacing, item.color.r,
                    item.color.g,  item.color.b,     tagScale};
    int ints[] = {boxW, boxH, int(item.alignment), item.bestFit, item.richText, item.bold};
    Append(key, nums, sizeof nums);
    Append(key, ints, sizeof ints);
    key += item.font;
    key.push_back('\0');
    key += item.text;
    return key;
}

const TextCache::Entry& TextCache::Get(const DrawItem& original, int boxW, int boxH, float tagScale)
{
    // Whole-pixel font sizes: a text that scales smoothly (a pulsing button) then reuses a handful
    // of renderings instead of making a new one every frame.
    DrawItem item = original;
    item.fontSize = std::max(1.0f, std::round(item.fontSize));
    item.minFontSize = std::max(1.0f, std::round(item.minFontSize));
    std::string key = Key(item, boxW, boxH, tagScale);
    if (auto it = map_.find(key); it != map_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        it->second->usedIn = frame_;
        return it->second->entry;
    }
    Entry e;
    TextRasterizer::Result r = rasterizer_.Render(item, boxW, boxH, tagScale);
    ++renders_;
    if (r.surface) {
        e.width = r.surface->w;
        e.height = r.surface->h;
        e.top = r.top;
        if (keepPixels_) {
            // Held once, as pixels; a texture is made only if something needs SDL to draw it.
            e.pixels = r.surface;
        } else {
            e.texture = SDL_CreateTextureFromSurface(renderer_, r.surface);
            SDL_FreeSurface(r.surface);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
    }
    lru_.push_front({key, e, frame_});
    map_[key] = lru_.begin();
    bytes_ += size_t(e.width) * size_t(e.height) * 4;
    Trim();
    return lru_.front().entry;
}

SDL_Texture* TextCache::TextureOf(const Entry& entry)
{
    auto& e = const_cast<Entry&>(entry);  // entries live in this cache's list
    if (e.texture || !e.pixels) return e.texture;
    e.texture = SDL_CreateTextureFromSurface(renderer_, e.pixels);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return e.texture;
}

void TextCache::KeepPixels(bool keep)
{
    keepPixels_ = keep;
    maxBytes_ = givenBytes_ ? givenBytes_ : keep ? kSoftwareBytes : kDefaultBytes;
}

void TextCache::Trim()
{
    // Keep at least the entry just made, whatever its size, and what the last two frames drew:
    // the least recent entry is the first to go, so once it is one of those, all the rest are.
    while ((bytes_ > maxBytes_ || lru_.size() > kMaxEntries) && lru_.size() > 1) {
        Slot& old = lru_.back();
        if (lru_.size() <= kMaxEntries && old.usedIn + 1 >= frame_) break;
        bytes_ -= size_t(old.entry.width) * size_t(old.entry.height) * 4;
        Release(old.entry);
        map_.erase(old.key);
        lru_.pop_back();
    }
}

}  // namespace engine::sdl
