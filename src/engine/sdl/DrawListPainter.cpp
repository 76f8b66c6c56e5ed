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

constexpr float kEps = 0.01f;

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
bool Near(float a, float b) { return std::fabs(a - b) < kEps; }
bool Same(const Vertex& a, const Vertex& b)
{
    return Near(a.pos.x, b.pos.x) && Near(a.pos.y, b.pos.y) && a.uv == b.uv && a.color == b.color;
}

// An axis-aligned quad of the image emitter (bl, br, tr, bl, tr, tl) as a copy rectangle.
struct RectQuad {
    SDL_FRect dst;
    float u0, v0, u1, v1;  // source, top-left to bottom-right in texture space
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Color color;
};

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
    const Vertex& left = v[0].pos.x <= v[1].pos.x ? v[0] : v[1];
    const Vertex& right = &left == &v[0] ? v[1] : v[0];
    const Vertex& top = v[5].pos.y <= v[0].pos.y ? v[5] : v[0];
    const Vertex& bottom = &top == &v[5] ? v[0] : v[5];
    q.dst = {left.pos.x, top.pos.y, right.pos.x - left.pos.x, bottom.pos.y - top.pos.y};
    if (q.dst.w <= 0 || q.dst.h <= 0) return false;
    int flip = 0;
    q.u0 = left.uv.x, q.u1 = right.uv.x;
    if (q.u0 > q.u1) std::swap(q.u0, q.u1), flip |= SDL_FLIP_HORIZONTAL;
    q.v0 = top.uv.y, q.v1 = bottom.uv.y;
    if (q.v0 > q.v1) std::swap(q.v0, q.v1), flip |= SDL_FLIP_VERTICAL;
    q.flip = SDL_RendererFlip(flip);
    q.color = v[0].color;
    return true;
}

SDL_Vertex ToSdl(const Vertex& v)
{
    return {{v.pos.x, v.pos.y}, {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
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
        Mix(tail ^ (uint64_t(n) << 56));
    }
    void Mix(uint64_t w)
    {
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
};

}  // namespace

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), rasterizer_(std::make_unique<TextRasterizer>(fonts)),
      textures_(std::make_unique<TextureCache>(renderer)), texts_(std::make_unique<TextCache>(renderer, *rasterizer_))
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

DrawListPainter::~DrawListPainter() = default;

void DrawListPainter::SetTarget(SDL_Surface* target)
{
    target_ = software_ ? target : nullptr;
    textures_->KeepPixels(target_ != nullptr);
    texts_->KeepPixels(target_ != nullptr);
}

uint64_t DrawListPainter::Hash(const DrawList& list)
{
    Hasher h;
    h.Value(list.screenWidth);
    h.Value(list.screenHeight);
    h.Value(list.clearColor);
    for (const DrawItem& it : list.items) {
        h.Value(it.kind);
        h.Value(reinterpret_cast<uintptr_t>(it.sprite.get()));
        if (!it.vertices.empty()) h.Bytes(it.vertices.data(), it.vertices.size() * sizeof(Vertex));
        h.Value(it.clipped);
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
    return h.h;
}

void DrawListPainter::SetClip(const DrawItem& item)
{
    if (item.clipped) {
        SDL_Rect r{int(std::floor(item.clip.x)), int(std::floor(item.clip.y)), int(std::ceil(item.clip.w)),
                   int(std::ceil(item.clip.h))};
        if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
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
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(list.clearColor.r), Channel(list.clearColor.g), Channel(list.clearColor.b), 255);
    SDL_FRect all{0, 0, float(list.screenWidth), float(list.screenHeight)};
    SDL_RenderFillRectF(renderer_, &all);
    float tagScale = Letterbox::CanvasPixelScale(list.screenWidth, list.screenHeight);
    for (const DrawItem& item : list.items) {
        if (item.clipped && (item.clip.w <= 0 || item.clip.h <= 0)) continue;
        SetClip(item);
        if (item.kind == DrawItem::Kind::Text) PaintText(item, tagScale);
        else PaintTriangles(item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
}

void DrawListPainter::PaintTriangles(const DrawItem& item)
{
    const TextureCache::Entry* tex = nullptr;
    if (item.sprite) {
        if (item.sprite->file.empty()) return;
        tex = &textures_->Get(item.sprite->file);
        if (!tex->texture) return;
    }
    std::vector<SDL_Vertex> batch;
    auto flush = [&] {
        if (batch.empty()) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (tex) {
            SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex->texture, 255);
        }
        SDL_RenderGeometry(renderer_, tex ? tex->texture : nullptr, batch.data(), int(batch.size()), nullptr, 0);
        batch.clear();
    };
    const std::vector<Vertex>& v = item.vertices;
    size_t i = 0;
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
                SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, Channel(q.color.r), Channel(q.color.g), Channel(q.color.b), a);
                SDL_RenderFillRectF(renderer_, &q.dst);
            } else {
                const TextureCache::Entry* use = tex;
                SDL_FRect dst = q.dst;
                float u0 = q.u0, v0 = q.v0, u1 = q.u1, v1 = q.v1;
                int dw = int(std::lround(q.dst.w)), dh = int(std::lround(q.dst.h));
                bool whole = u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1;
                if (software_ && whole && (dw != tex->width || dh != tex->height) && dw > 0 && dh > 0 && dw <= 4096 &&
                    dh <= 4096) {
                    const TextureCache::Entry& scaled = textures_->Scaled(item.sprite->file, dw, dh);
                    if (scaled.texture) {
                        use = &scaled;
                        dst = {std::round(q.dst.x), std::round(q.dst.y), float(dw), float(dh)};
                    }
                }
                SDL_Rect src{int(std::lround(u0 * use->width)), int(std::lround(v0 * use->height)), 0, 0};
                src.w = std::max(1, int(std::lround(u1 * use->width)) - src.x);
                src.h = std::max(1, int(std::lround(v1 * use->height)) - src.y);
                bool wholeCopy = src.x == 0 && src.y == 0 && src.w == use->width && src.h == use->height &&
                                 int(std::lround(dst.w)) == use->width && int(std::lround(dst.h)) == use->height;
                if (target_ && use->pixels && q.flip == SDL_FLIP_NONE && wholeCopy) {
                    // Earlier queued commands land first, then this copy goes straight in.
                    SDL_RenderFlush(renderer_);
                    BlendCopy(use->pixels, target_, int(std::lround(dst.x)), int(std::lround(dst.y)), clipOn_ ? &clip_ : nullptr,
                              Channel(q.color.r), Channel(q.color.g), Channel(q.color.b), a, use->opaque);
                    i += 6;
                    continue;
                }
                SDL_SetTextureBlendMode(use->texture, use->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(use->texture, Channel(q.color.r), Channel(q.color.g), Channel(q.color.b));
                SDL_SetTextureAlphaMod(use->texture, a);
                if (q.flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, use->texture, &src, &dst);
                else SDL_RenderCopyExF(renderer_, use->texture, &src, &dst, 0, nullptr, q.flip);
                SDL_SetTextureBlendMode(use->texture, SDL_BLENDMODE_BLEND);
            }
            i += 6;
            continue;
        }
        for (int k = 0; k < 3; ++k) batch.push_back(ToSdl(v[i + k]));
        i += 3;
    }
    flush();
}

void DrawListPainter::PaintText(const DrawItem& item, float tagScale)
{
    Vec2 across = item.box[1] - item.box[0], down = item.box[3] - item.box[0];
    float wLen = across.Length(), hLen = down.Length();
    int boxW = int(std::lround(wLen)), boxH = int(std::lround(hLen));
    if (boxW <= 0 || boxH <= 0) return;
    const TextCache::Entry& e = texts_->Get(item, boxW, boxH, tagScale);
    if (!e.texture) return;
    Uint8 a = Channel(item.color.a);
    if (a == 0) return;
    SDL_SetTextureAlphaMod(e.texture, a);
    Vec2 r = across / wLen, d = down / hLen;
    Vec2 tl = item.box[0] - d * float(e.top);
    if (std::fabs(r.y) < 1e-4f && std::fabs(d.x) < 1e-4f && r.x > 0 && d.y > 0) {
        if (target_ && e.pixels) {
            SDL_RenderFlush(renderer_);
            BlendCopy(e.pixels, target_, int(std::lround(tl.x)), int(std::lround(tl.y)), clipOn_ ? &clip_ : nullptr, 255, 255,
                      255, a);
            return;
        }
        SDL_FRect dst{tl.x, tl.y, float(e.width), float(e.height)};
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
        return;
    }
    // Geometry takes its alpha from the vertices.
    SDL_SetTextureAlphaMod(e.texture, 255);
    Vec2 tr = tl + r * float(e.width), bl = tl + d * float(e.height), br = tr + d * float(e.height);
    SDL_Color white{255, 255, 255, a};
    SDL_Vertex quad[6] = {{{tl.x, tl.y}, white, {0, 0}}, {{tr.x, tr.y}, white, {1, 0}}, {{br.x, br.y}, white, {1, 1}},
                          {{tl.x, tl.y}, white, {0, 0}}, {{br.x, br.y}, white, {1, 1}}, {{bl.x, bl.y}, white, {0, 1}}};
    SDL_RenderGeometry(renderer_, e.texture, quad, 6, nullptr, 0);
}

}  // namespace engine::sdl
