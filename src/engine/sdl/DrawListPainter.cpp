/*
 * Paints a draw list through an SDL renderer, either whole or limited to changed regions. Items
 * are drawn in list order: text comes from a text cache, and triangles are split into upright
 * rectangles, drawn as fills or copies, and everything else, drawn as geometry batches. When a
 * software renderer's target surface is known, many copies are blended straight into its pixels;
 * SDL's queued commands must be flushed before each of these to keep the painting order. The
 * hashes and bounds computed here describe items without drawing them, and each region pass needs
 * the bounds.
 */
#include "engine/sdl/DrawListPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/sdl/Letterbox.h"
#include "engine/sdl/SurfaceBlend.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextRasterizer.h"
#include "engine/sdl/TextureCache.h"

namespace engine::sdl {

namespace {
// The largest side of a one-colour picture filled in place (pixels; a screen is a few thousand).
constexpr int kMaxFill = 1 << 16;

// In pixels, and used for positions only; texture coordinates and colours must match exactly.
constexpr float kEps = 0.01f;

Uint8 Channel(float v)
{
    // Rounds to nearest, so 0.5 becomes 128; values outside 0 to 1 are clamped first.
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
bool Near(float a, float b)
{
    return std::fabs(a - b) < kEps;
}
bool Same(const Vertex& a, const Vertex& b)
{
    return Near(a.pos.x, b.pos.x) && Near(a.pos.y, b.pos.y) && a.uv == b.uv && a.color == b.color;
}

// An axis-aligned quad of the image emitter (bl, br, tr, bl, tr, tl) as a copy rectangle.
struct RectQuad {
    SDL_FRect dst;
    // After AsRect succeeds u0 <= u1 and v0 <= v1; mirroring is carried by `flip` alone.
    float u0, v0, u1, v1;  // source, top-left to bottom-right in texture space
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Color color;
};

// Reads six vertices. Rotated or sheared quads, and those with more than one colour, give false
// and are left to the geometry path. `q` may be partly filled even then.
bool AsRect(const Vertex* v, RectQuad& q)
{
    if (!Same(v[0], v[3]) || !Same(v[2], v[4])) return false;
    for (int i = 1; i < 6; ++i)
        if (!(v[i].color == v[0].color)) return false;
    if (!Near(v[0].pos.y, v[1].pos.y) || !Near(v[1].pos.x, v[2].pos.x) || !Near(v[5].pos.x, v[0].pos.x) ||
        !Near(v[5].pos.y, v[2].pos.y))
        return false;
    if (v[0].uv.x != v[5].uv.x || v[1].uv.x != v[2].uv.x || v[0].uv.y != v[1].uv.y || v[5].uv.y != v[2].uv.y)
        return false;
    // Sides are chosen by position, not by vertex number, so a quad turned over by a negative
    // scale still qualifies; its texture coordinates then run backwards and become a flip.
    const Vertex& left = v[0].pos.x <= v[1].pos.x ? v[0] : v[1];
    const Vertex& right = &left == &v[0] ? v[1] : v[0];
    const Vertex& top = v[5].pos.y <= v[0].pos.y ? v[5] : v[0];
    const Vertex& bottom = &top == &v[5] ? v[0] : v[5];
    // Edges land on whole pixels, each rounded on its own: two pieces sharing an edge (the nine
    // pieces of a stretched panel, the tiles of a strip) then meet exactly, with neither a seam
    // of background between them nor a doubled line, at any scale and while they move.
    const float x0 = std::round(left.pos.x), x1 = std::round(right.pos.x);
    const float y0 = std::round(top.pos.y), y1 = std::round(bottom.pos.y);
    q.dst = {x0, y0, x1 - x0, y1 - y0};
    // Rounding can swallow a thin quad: edges at 10.1 and 10.4 both land on 10. It is then drawn
    // as triangles instead.
    if (q.dst.w <= 0 || q.dst.h <= 0) return false;
    int flip = 0;
    q.u0 = left.uv.x, q.u1 = right.uv.x;
    // Left 1 and right 0 become 0 and 1 with a horizontal flip.
    if (q.u0 > q.u1) std::swap(q.u0, q.u1), flip |= SDL_FLIP_HORIZONTAL;
    q.v0 = top.uv.y, q.v1 = bottom.uv.y;
    if (q.v0 > q.v1) std::swap(q.v0, q.v1), flip |= SDL_FLIP_VERTICAL;
    q.flip = SDL_RendererFlip(flip);
    q.color = v[0].color;
    return true;
}

SDL_Vertex ToSdl(const Vertex& v)
{
    return {{v.pos.x, v.pos.y},
            {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
            {v.uv.x, v.uv.y}};
}

// 64-bit mix over raw bytes, 8 at a time.
struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void Bytes(const void* data, size_t n)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        while (n >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
            p += 8;
            n -= 8;
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        // The length goes into the mix as well, so three zero bytes and four zero bytes hash
        // differently.
        Mix(tail ^ (uint64_t(n) << 56));
    }
    void Mix(uint64_t w)
    {
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    template <class T>
    void Value(const T& v)
    {
        // Hashes the object's own bytes: a pointer counts by its address, and padding inside T
        // would count too, so pass types without any.
        Bytes(&v, sizeof v);
    }
};

}  // namespace

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer),
      rasterizer_(std::make_unique<TextRasterizer>(fonts)),
      textures_(std::make_unique<TextureCache>(renderer)),
      texts_(std::make_unique<TextCache>(renderer, *rasterizer_))
{
    SDL_RendererInfo info{};
    // If the query fails, `software_` keeps its initial value.
    if (SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

DrawListPainter::~DrawListPainter()
{
    // The kept shape surfaces are owned by the painter itself and are freed here.
    for (auto& [key, surface] : shapes_) SDL_FreeSurface(surface);
}

void DrawListPainter::SetTarget(SDL_Surface* target)
{
    // A target is accepted only for a software renderer, since the direct blends write into its
    // surface. A null target sends everything through SDL.
    target_ = software_ ? target : nullptr;
    textures_->KeepPixels(target_ != nullptr);
    texts_->KeepPixels(target_ != nullptr);
}

namespace {

// The sprite counts by address, so a change to its picture behind the same pointer does not change
// the hash.
void HashItem(Hasher& h, const DrawItem& it)
{
    h.Value(it.kind);
    h.Value(reinterpret_cast<uintptr_t>(it.sprite.get()));
    // The vertex count is covered too, through the length that Bytes mixes in.
    if (!it.vertices.empty()) h.Bytes(it.vertices.data(), it.vertices.size() * sizeof(Vertex));
    h.Value(it.clipped);
    // Left out when clipping is off, so that a leftover rectangle does not make equal items look
    // different.
    if (it.clipped) h.Value(it.clip);
    if (it.kind == DrawItem::Kind::Text) {
        h.Value(it.box);
        h.Bytes(it.text.data(), it.text.size());
        float nums[] = {it.fontSize, it.minFontSize, it.lineSpacing};
        h.Value(nums);
        int flags[] = {int(it.alignment), it.bestFit, it.richText, it.bold};
        h.Value(flags);
        h.Value(it.color);
        h.Bytes(it.font.data(), it.font.size());
    }
}

// The pixel rectangle covering the points, one pixel of margin for rounding.
template <class It>
PixelRect Cover(It begin, It end)
{
    if (begin == end) return {};
    float x0 = begin->x, y0 = begin->y, x1 = x0, y1 = y0;
    for (It p = begin; p != end; ++p) {
        x0 = std::min(x0, p->x), y0 = std::min(y0, p->y);
        x1 = std::max(x1, p->x), y1 = std::max(y1, p->y);
    }
    // Points from x 10.2 to 20.5 give 9 to 22: outward to whole pixels, then one more on each
    // side.
    return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1, int(std::ceil(y1)) + 1};
}

}  // namespace

// Items are mixed in list order, so swapping two of them changes the result even if nothing else
// differs.
uint64_t DrawListPainter::Hash(const DrawList& list)
{
    Hasher h;
    h.Value(list.screenWidth);
    h.Value(list.screenHeight);
    h.Value(list.clearColor);
    for (const DrawItem& it : list.items) HashItem(h, it);
    return h.h;
}

uint64_t DrawListPainter::ItemHash(const DrawItem& item)
{
    Hasher h;
    HashItem(h, item);
    return h.h;
}

// The pixels an item may touch, used by PaintItems to skip items outside a region. Too small a
// result would leave stale pixels on screen, so text must be measured with the same cache
// arguments and corner arithmetic as in PaintText.
PixelRect DrawListPainter::Bounds(const DrawList& list, const DrawItem& item)
{
    PixelRect r;
    if (item.kind == DrawItem::Kind::Text) {
        Vec2 across = item.box[1] - item.box[0], down = item.box[3] - item.box[0];
        float wLen = across.Length(), hLen = down.Length();
        int boxW = int(std::lround(wLen)), boxH = int(std::lround(hLen));
        // A box that rounds to nothing has no text. The check also keeps the divisions by its side
        // lengths away from zero.
        if (boxW <= 0 || boxH <= 0) return {};
        float tagScale = Letterbox::CanvasPixelScale(list.screenWidth, list.screenHeight);
        const TextCache::Entry& e = texts_->Get(item, boxW, boxH, tagScale);
        if (e.empty()) return {};
        Vec2 rx = across / wLen, dy = down / hLen;
        // The text picture may start above its box, by `top` pixels along the box's own down
        // direction, so the box alone would not cover it.
        Vec2 tl = item.box[0] - dy * float(e.top);
        Vec2 corners[4] = {tl, tl + rx * float(e.width), tl + dy * float(e.height),
                           tl + rx * float(e.width) + dy * float(e.height)};
        r = Cover(std::begin(corners), std::end(corners));
    } else {
        std::vector<Vec2> points;
        points.reserve(item.vertices.size());
        for (const Vertex& v : item.vertices) points.push_back(v.pos);
        r = Cover(points.begin(), points.end());
    }
    // Rounded the same way as in SetClip: x 10.5 with width 5.2 covers 10 to 16.
    if (item.clipped)
        r = r.Intersect({int(std::floor(item.clip.x)), int(std::floor(item.clip.y)),
                         int(std::floor(item.clip.x)) + int(std::ceil(item.clip.w)),
                         int(std::floor(item.clip.y)) + int(std::ceil(item.clip.h))});
    return r;
}

// Sets the renderer's clip to the item's clip, the current region, or the overlap of both. `clip_`
// and `clipOn_` mirror what was set, because the direct blends bypass the renderer and must be
// given the clip themselves.
void DrawListPainter::SetClip(const DrawItem& item)
{
    if (item.clipped || regionOn_) {
        SDL_Rect r{0, 0, 0, 0};
        if (item.clipped) {
            r = {int(std::floor(item.clip.x)), int(std::floor(item.clip.y)), int(std::ceil(item.clip.w)),
                 int(std::ceil(item.clip.h))};
            if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
            // No overlap is stored as a zero-sized clip with clipping still on, which PaintItems
            // takes as a reason to skip the item.
            if (regionOn_ && !SDL_IntersectRect(&r, &region_, &r)) r = {0, 0, 0, 0};
        } else {
            r = region_;
        }
        SDL_RenderSetClipRect(renderer_, &r);
        clip_ = r;
        clipOn_ = true;
    } else if (clipOn_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
    }
}

void DrawListPainter::Paint(const DrawList& list)
{
    textures_->NextFrame();
    texts_->NextFrame();
    regionOn_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    // Without blending, the clear colour replaces the old frame; its alpha is forced to 255.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(list.clearColor.r), Channel(list.clearColor.g),
                           Channel(list.clearColor.b), 255);
    SDL_FRect all{0, 0, float(list.screenWidth), float(list.screenHeight)};
    SDL_RenderFillRectF(renderer_, &all);
    PaintItems(list, nullptr);
}

// Call once per frame before the PaintRegion calls. They do not advance the caches themselves, so
// several regions count as one frame.
void DrawListPainter::BeginRegions()
{
    textures_->NextFrame();
    texts_->NextFrame();
}

// `bounds` must hold one rectangle per item in list order; if the counts differ, nothing is
// painted. The region is first cut to the screen, then cleared and repainted.
void DrawListPainter::PaintRegion(const DrawList& list, const std::vector<PixelRect>& bounds, const PixelRect& region)
{
    PixelRect area = region.Intersect({0, 0, list.screenWidth, list.screenHeight});
    if (area.empty() || bounds.size() != list.items.size()) return;
    region_ = {area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
    regionOn_ = true;
    SDL_RenderSetClipRect(renderer_, &region_);
    clip_ = region_;
    clipOn_ = true;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(list.clearColor.r), Channel(list.clearColor.g),
                           Channel(list.clearColor.b), 255);
    SDL_RenderFillRect(renderer_, &region_);
    PaintItems(list, &bounds);
    regionOn_ = false;
}

void DrawListPainter::PaintItems(const DrawList& list, const std::vector<PixelRect>* bounds)
{
    float tagScale = Letterbox::CanvasPixelScale(list.screenWidth, list.screenHeight);
    // Consulted only together with `bounds`; in a full paint it may still hold an earlier region.
    PixelRect region{region_.x, region_.y, region_.x + region_.w, region_.y + region_.h};
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        if (item.clipped && (item.clip.w <= 0 || item.clip.h <= 0)) continue;
        // Skipping leaves the order of the remaining items alone, so overlaps within the region
        // look as they do in a full paint.
        if (bounds && !(*bounds)[i].Intersects(region)) continue;
        SetClip(item);
        if (clipOn_ && (clip_.w <= 0 || clip_.h <= 0)) continue;
        if (item.kind == DrawItem::Kind::Text)
            PaintText(item, tagScale);
        else
            PaintTriangles(item);
    }
    // The last item's clip must not reach whatever is drawn next with this renderer.
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
}

// Draws a shape from a picture kept of it, making that picture on the second sighting. True means
// the item is done; false leaves it to the triangle path. It writes to `target_`, so the caller
// checks for one first.
bool DrawListPainter::PaintKeptShape(const DrawItem& item)
{
    const std::vector<Vertex>& v = item.vertices;
    if (v.size() < 3) return false;
    for (size_t i = 0; i + 6 <= v.size(); i += 6) {
        RectQuad q;
        if (AsRect(&v[i], q)) return false;  // copies of pictures are cheap already
    }
    // The key covers positions as well as colours and sprite, so a shape that has moved counts as
    // a new one.
    Hasher h;
    h.Value(reinterpret_cast<uintptr_t>(item.sprite.get()));
    h.Bytes(v.data(), v.size() * sizeof(Vertex));
    std::vector<Vec2> points;
    for (const Vertex& p : v) points.push_back(p.pos);
    PixelRect box = Cover(points.begin(), points.end());
    const int w = box.x1 - box.x0, h2 = box.y1 - box.y0;
    // At most 1,048,576 pixels, such as 1024 by 1024, which is 4 MB per picture.
    if (w <= 0 || h2 <= 0 || size_t(w) * size_t(h2) > (1u << 20)) return false;
    auto kept = shapes_.find(h.h);
    if (kept == shapes_.end()) {
        // A shape seen once may be animating: draw it directly until it is seen again.
        if (shapesSeen_.size() > 4096) shapesSeen_.clear();
        // The first sighting is only counted. The count stays after a failed build, so the next
        // sighting tries again.
        if (shapesSeen_[h.h]++ == 0) return false;
        constexpr size_t kMaxShapeBytes = 16u << 20;
        // Checked before adding, so the total can pass 16 MB by one picture. All are then dropped
        // together, and those still in use are built again when next drawn.
        if (shapeBytes_ > kMaxShapeBytes) {
            for (auto& [key, surface] : shapes_) SDL_FreeSurface(surface);
            shapes_.clear();
            shapeBytes_ = 0;
        }
        SDL_Surface* shape = SDL_CreateRGBSurfaceWithFormat(0, w, h2, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shape) return false;
        SDL_FillRect(shape, nullptr, 0);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(shape);
        SDL_Texture* texture = nullptr;
        if (r && item.sprite) {
            const TextureCache::Entry& e = textures_->Get(item.sprite->file);
            // A texture belongs to the renderer that made it, so the main renderer's cannot be
            // used here; a temporary one is made from the picture's pixels.
            if (e.pixels) texture = SDL_CreateTextureFromSurface(r, e.pixels);
        }
        if (!r || (item.sprite && !texture)) {
            if (r) SDL_DestroyRenderer(r);
            SDL_FreeSurface(shape);
            return false;
        }
        std::vector<SDL_Vertex> local;
        local.reserve(v.size());
        for (const Vertex& p : v) {
            SDL_Vertex s = ToSdl(p);
            // Moves the shape from screen position to the surface's own origin.
            s.position.x -= float(box.x0);
            s.position.y -= float(box.y0);
            local.push_back(s);
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, texture, local.data(), int(local.size() / 3 * 3), nullptr, 0);
        // The queued geometry has to reach the surface before the renderer goes and the pixels are
        // read below.
        SDL_RenderFlush(r);
        if (texture) SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(r);
        // Drawn over nothing the colours came out multiplied by their alpha; undo that so the
        // picture blends like the shape itself.
        for (int y = 0; y < h2; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shape->pixels) + y * shape->pitch);
            for (int x = 0; x < w; ++x) {
                Uint32 p = row[x], a = p >> 24;
                // Fully opaque pixels need no change, and a zero alpha cannot be divided by.
                if (a == 0 || a == 255) continue;
                auto un = [&](int shift) {
                    // White at alpha 128 was stored as 128; (128 * 255 + 64) / 128 brings it back
                    // to 255. The cap catches rounding that would spill into the next channel.
                    return std::min<Uint32>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
                };
                row[x] = (a << 24) | un(16) | un(8) | un(0);
            }
        }
        shapeBytes_ += size_t(w) * size_t(h2) * 4;
        kept = shapes_.emplace(h.h, shape).first;
    }
    // Whatever lies beneath must be in the surface before the blend writes over it.
    SDL_RenderFlush(renderer_);
    // Vertex colours and alpha are already in the kept picture, so nothing further is applied.
    BlendCopy(kept->second, target_, box.x0, box.y0, clipOn_ ? &clip_ : nullptr, 255, 255, 255, 255);
    return true;
}

// Lists the pictures painting will need, each with its target size; 0 by 0 asks for the picture's
// own size. A file can appear more than once.
std::vector<PicturePrefetch::Request> DrawListPainter::PicturesDrawn(const DrawList& list, bool resampling)
{
    std::vector<PicturePrefetch::Request> out;
    for (const DrawItem& item : list.items) {
        if (!item.sprite || item.sprite->file.empty() || item.kind == DrawItem::Kind::Text) continue;
        const std::vector<Vertex>& v = item.vertices;
        // Without resampling a single request per item is enough, as one picture then serves each
        // size.
        bool ownSize = !resampling;
        for (size_t i = 0; i + 6 <= v.size() && !ownSize; i += 6) {
            RectQuad q;
            // Part of a picture is cut from the original, so one such quad makes the item need the
            // picture at its own size. Sized requests already listed for the item stay.
            if (!AsRect(&v[i], q) || q.u0 != 0 || q.v0 != 0 || q.u1 != 1 || q.v1 != 1) {
                ownSize = true;
                break;
            }
            if (Channel(q.color.a) == 0) continue;  // not drawn
            // The size PaintTriangles asks the texture cache for.
            int dw = int(std::lround(q.dst.w)), dh = int(std::lround(q.dst.h));
            if (dw > 0 && dh > 0 && dw <= 4096 && dh <= 4096) out.push_back({item.sprite->file, dw, dh});
        }
        if (ownSize || v.size() < 6) out.push_back({item.sprite->file, 0, 0});
    }
    return out;
}

void DrawListPainter::ReadAhead(const DrawList& list)
{
    std::vector<PicturePrefetch::Request> missing;
    uint32_t colour = 0;
    // Follows `software_`, because the scaled copies in PaintTriangles are made only for that
    // renderer.
    for (PicturePrefetch::Request& r : PicturesDrawn(list, software_)) {
        // A one-colour picture is filled at any size: nothing to read at that size.
        if (target_ && r.width > 0 && textures_->OneColour(r.file, colour)) continue;
        if (!textures_->Holds(r.file, r.width, r.height)) missing.push_back(std::move(r));
    }
    // A single picture reads as fast in place.
    if (missing.size() > 1) PicturePrefetch::Start(missing);
}

// Steps through the vertices, taking six at a time where they form an upright rectangle and
// otherwise three into a batch. The batch is flushed before each rectangle so that later pieces
// still cover earlier ones.
void DrawListPainter::PaintTriangles(const DrawItem& item)
{
    if (target_ && PaintKeptShape(item)) return;
    const TextureCache::Entry* tex = nullptr;
    if (item.sprite) {
        // A sprite without a file draws nothing, whereas an item with no sprite at all is drawn in
        // plain colour.
        if (item.sprite->file.empty()) return;
        tex = &textures_->Info(item.sprite->file);
        if (!tex->loaded) return;
    }
    // The picture at its own size, for everything but a whole resized copy in software.
    auto asIs = [&]() -> const TextureCache::Entry& {
        // Fetched only when a path needs it, so an item drawn entirely from scaled copies never
        // asks for it here. `tex` is replaced, and later quads reuse the result.
        if (!tex->drawnAsIs || (!tex->pixels && !tex->texture)) tex = &textures_->Get(item.sprite->file);
        return *tex;
    };
    std::vector<SDL_Vertex> batch;
    auto flush = [&] {
        if (batch.empty()) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_Texture* texture = tex ? textures_->TextureOf(asIs()) : nullptr;
        // The batch is dropped when its texture cannot be had; drawing on would show bare coloured
        // triangles in place of the picture.
        if (tex && !texture) {
            batch.clear();
            return;
        }
        if (texture) {
            // Rectangle copies leave their own tint and alpha on the shared texture, while here
            // the vertices carry the colours.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_RenderGeometry(renderer_, texture, batch.data(), int(batch.size()), nullptr, 0);
        batch.clear();
    };
    const std::vector<Vertex>& v = item.vertices;
    size_t i = 0;
    // One or two leftover vertices at the end are ignored.
    while (i + 3 <= v.size()) {
        RectQuad q;
        if (i + 6 <= v.size() && AsRect(&v[i], q)) {
            flush();
            Uint8 a = Channel(q.color.a);
            if (a == 0) {
                i += 6;
                continue;
            }
            if (!tex) {
                // A solid colour can overwrite what is below, so blending is needed only for
                // partial alpha.
                SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, Channel(q.color.r), Channel(q.color.g), Channel(q.color.b), a);
                SDL_RenderFillRectF(renderer_, &q.dst);
            } else {
                const TextureCache::Entry* use = nullptr;
                SDL_FRect dst = q.dst;
                float u0 = q.u0, v0 = q.v0, u1 = q.u1, v1 = q.v1;
                int dw = int(std::lround(q.dst.w)), dh = int(std::lround(q.dst.h));
                // Exact comparison is meant: a slice that merely comes close to the edges must be
                // cut from the original picture.
                bool whole = u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1;
                uint32_t colour = 0;
                // The flip is not tested, as mirroring a single colour changes nothing. At the
                // file's own size the quad goes on to the ordinary copy.
                if (target_ && whole && tex->oneColour != 0 && (dw != tex->width || dh != tex->height) && dw > 0 &&
                    dh > 0 && dw <= kMaxFill && dh <= kMaxFill && textures_->OneColour(item.sprite->file, colour)) {
                    // One colour at any size: filled, with no resized copy made.
                    SDL_RenderFlush(renderer_);
                    BlendFill(colour, target_, {int(std::round(q.dst.x)), int(std::round(q.dst.y)), dw, dh},
                              clipOn_ ? &clip_ : nullptr, Channel(q.color.r), Channel(q.color.g), Channel(q.color.b),
                              a);
                    i += 6;
                    continue;
                }
                if (software_ && target_ && whole && q.flip == SDL_FLIP_NONE && dw <= 4096 && dh <= 4096 &&
                    DrawnResampled(tex->width, tex->height, dw, dh)) {
                    // Much larger than its file (a glow over half the screen): resampled only
                    // where this frame draws it, so that no stretched copy is held.
                    const TextureCache::Entry& source = textures_->Source(item.sprite->file, dw, dh);
                    if (!source.loaded) {
                        i += 6;
                        continue;
                    }
                    // Without pixels in memory the quad falls through to the scaled or plain copy
                    // below.
                    if (source.pixels) {
                        SDL_RenderFlush(renderer_);
                        BlendScaled(source.pixels, target_,
                                    {int(std::lround(q.dst.x)), int(std::lround(q.dst.y)), dw, dh},
                                    clipOn_ ? &clip_ : nullptr, Channel(q.color.r), Channel(q.color.g),
                                    Channel(q.color.b), a, source.opaque);
                        i += 6;
                        continue;
                    }
                }
                // Asks for a copy at exactly the drawn size, so the final step needs no
                // stretching. A side over 4096 pixels is left to SDL to stretch from the original.
                if (software_ && whole && (dw != tex->width || dh != tex->height) && dw > 0 && dh > 0 && dw <= 4096 &&
                    dh <= 4096) {
                    const TextureCache::Entry& scaled = textures_->Scaled(item.sprite->file, dw, dh);
                    if (scaled.loaded) {
                        use = &scaled;
                        dst = {std::round(q.dst.x), std::round(q.dst.y), float(dw), float(dh)};
                    }
                }
                // Reached by partial pictures, unscaled ones, failed scaling and each textured
                // quad on a hardware renderer.
                if (!use) use = &asIs();
                if (!use->loaded) {
                    i += 6;
                    continue;
                }
                // Fractions become source pixels: 0.25 to 0.5 of a 64-pixel width gives x 16 and
                // width 16. The minimum of 1 keeps a very thin slice from vanishing.
                SDL_Rect src{int(std::lround(u0 * use->width)), int(std::lround(v0 * use->height)), 0, 0};
                src.w = std::max(1, int(std::lround(u1 * use->width)) - src.x);
                src.h = std::max(1, int(std::lround(v1 * use->height)) - src.y);
                // True only when the full source lands on a destination of equal size, because the
                // direct copy cannot cut or stretch.
                bool wholeCopy = src.x == 0 && src.y == 0 && src.w == use->width && src.h == use->height &&
                                 int(std::lround(dst.w)) == use->width && int(std::lround(dst.h)) == use->height;
                if (target_ && use->pixels && q.flip == SDL_FLIP_NONE && wholeCopy) {
                    // Earlier queued commands land first, then this copy goes straight in.
                    SDL_RenderFlush(renderer_);
                    BlendCopy(use->pixels, target_, int(std::lround(dst.x)), int(std::lround(dst.y)),
                              clipOn_ ? &clip_ : nullptr, Channel(q.color.r), Channel(q.color.g), Channel(q.color.b), a,
                              use->opaque);
                    i += 6;
                    continue;
                }
                SDL_Texture* texture = textures_->TextureOf(*use);
                if (!texture) {
                    i += 6;
                    continue;
                }
                // An opaque picture at full alpha can simply overwrite.
                SDL_SetTextureBlendMode(texture, use->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(texture, Channel(q.color.r), Channel(q.color.g), Channel(q.color.b));
                SDL_SetTextureAlphaMod(texture, a);
                if (q.flip == SDL_FLIP_NONE)
                    SDL_RenderCopyF(renderer_, texture, &src, &dst);
                else
                    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, q.flip);
                // The batch path sets no blend mode on textures, so an opaque copy must not leave
                // blending switched off.
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            }
            i += 6;
            continue;
        }
        for (int k = 0; k < 3; ++k) batch.push_back(ToSdl(v[i + k]));
        i += 3;
    }
    // Draws the triangles that came after the last rectangle.
    flush();
}

void DrawListPainter::PaintText(const DrawItem& item, float tagScale)
{
    Vec2 across = item.box[1] - item.box[0], down = item.box[3] - item.box[0];
    float wLen = across.Length(), hLen = down.Length();
    int boxW = int(std::lround(wLen)), boxH = int(std::lround(hLen));
    if (boxW <= 0 || boxH <= 0) return;
    const TextCache::Entry& e = texts_->Get(item, boxW, boxH, tagScale);
    if (e.empty()) return;
    Uint8 a = Channel(item.color.a);
    if (a == 0) return;
    Vec2 r = across / wLen, d = down / hLen;
    // `top` shifts the picture up along the box's own down direction, so rotated text moves with
    // its box.
    Vec2 tl = item.box[0] - d * float(e.top);
    // Neither rotated nor mirrored, within a small tolerance; only then can the picture be copied
    // without geometry.
    const bool upright = std::fabs(r.y) < 1e-4f && std::fabs(d.x) < 1e-4f && r.x > 0 && d.y > 0;
    if (upright && target_ && e.pixels) {
        SDL_RenderFlush(renderer_);
        // The tint stays white because the picture carries its own colours; only the item's alpha
        // is applied.
        BlendCopy(e.pixels, target_, int(std::lround(tl.x)), int(std::lround(tl.y)), clipOn_ ? &clip_ : nullptr, 255,
                  255, 255, a);
        return;
    }
    SDL_Texture* texture = texts_->TextureOf(e);
    if (!texture) return;
    if (upright) {
        SDL_SetTextureAlphaMod(texture, a);
        SDL_FRect dst{tl.x, tl.y, float(e.width), float(e.height)};
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        return;
    }
    // Geometry takes its alpha from the vertices.
    SDL_SetTextureAlphaMod(texture, 255);
    Vec2 tr = tl + r * float(e.width), bl = tl + d * float(e.height), br = tr + d * float(e.height);
    SDL_Color white{255, 255, 255, a};
    // Two triangles sharing the diagonal from top left to bottom right, with the full picture
    // stretched across them.
    SDL_Vertex quad[6] = {{{tl.x, tl.y}, white, {0, 0}}, {{tr.x, tr.y}, white, {1, 0}}, {{br.x, br.y}, white, {1, 1}},
                          {{tl.x, tl.y}, white, {0, 0}}, {{br.x, br.y}, white, {1, 1}}, {{bl.x, bl.y}, white, {0, 1}}};
    SDL_RenderGeometry(renderer_, texture, quad, 6, nullptr, 0);
}

}  // namespace engine::sdl
