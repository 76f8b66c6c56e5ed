#include "engine/sdl/SurfaceBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine::sdl {

namespace {
// x / 255, rounded, for x up to 255 * 255 + 255.
inline uint32_t Div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// `s` tinted by the per-channel factors `m` (0xAARRGGBB, 0xFFFFFFFF = none).
inline uint32_t Tint(uint32_t s, uint32_t m)
{
    // Alpha is scaled like the colours, which is how the fade works: alpha 255 with factor 128
    // gives 128.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= Div255(((s >> shift) & 0xFF) * ((m >> shift) & 0xFF)) << shift;
    return out;
}

// `s` (un-premultiplied) over `d`; the result's alpha is sa + da * (1 - sa).
inline uint32_t Over(uint32_t s, uint32_t d)
{
    // Half-transparent red 0x80FF0000 over black 0xFF000000: sa is 128 and ia 127, red becomes 128
    // and alpha 128 + 127 = 255, giving 0xFF800000.
    uint32_t sa = s >> 24, ia = 255 - sa, out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= Div255(((s >> shift) & 0xFF) * sa + ((d >> shift) & 0xFF) * ia) << shift;
    return out | ((sa + Div255((d >> 24) * ia)) << 24);
}

inline void BlendRowScalar(const uint32_t* s, uint32_t* d, int n, uint32_t mod, bool tinted)
{
    for (int i = 0; i < n; ++i) {
        uint32_t p = tinted ? Tint(s[i], mod) : s[i];
        uint32_t sa = p >> 24;
        if (sa == 255)
            d[i] = p;
        else if (sa != 0)
            d[i] = Over(p, d[i]);
    }
}

#ifdef __SSE2__
// Lane-wise x / 255 for 16-bit lanes holding up to 255 * 255 + 255.
inline __m128i Div255(__m128i x)
{
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes (B, G, R, A each).
inline __m128i BlendPair(__m128i s, __m128i d)
{
    // Copies each pixel's alpha, lane 3 of its four, into all four of its lanes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The alpha lane weighs 255 so that it comes out as sa + da * (1 - sa).
    __m128i s255 = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return Div255(_mm_add_epi16(_mm_mullo_epi16(s255, a), _mm_mullo_epi16(d, ia)));
}

inline void BlendRow(const uint32_t* s, uint32_t* d, int n, uint32_t mod, bool tinted)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i modLanes = _mm_unpacklo_epi8(_mm_set1_epi32(int(mod)), zero);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
        if (tinted) {
            slo = Div255(_mm_mullo_epi16(slo, modLanes));
            shi = Div255(_mm_mullo_epi16(shi, modLanes));
            sv = _mm_packus_epi16(slo, shi);
        }
        __m128i alpha = _mm_and_si128(sv, alphaMask);
        int transparent = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero));
        if (transparent == 0xFFFF) continue;
        int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask));
        if (opaque == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = BlendPair(slo, _mm_unpacklo_epi8(dv, zero));
        __m128i hi = BlendPair(shi, _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
    BlendRowScalar(s + i, d + i, n - i, mod, tinted);
}
#else
inline void BlendRow(const uint32_t* s, uint32_t* d, int n, uint32_t mod, bool tinted)
{
    BlendRowScalar(s, d, n, mod, tinted);
}
#endif

// The part of `dst` a drawing of the rectangle [left, right) x [top, bottom) touches, inside `clip`
// when there is one. The ends are taken in 64 bits: a fill may reach far past the destination (an
// oversized veil). False when nothing is left.
struct Area {
    int x0, y0, x1, y1;
};
bool VisibleArea(long long left, long long top, long long right, long long bottom, const SDL_Surface* dst,
                 const SDL_Rect* clip, Area& area)
{
    long long x0 = std::max(left, 0LL), y0 = std::max(top, 0LL);
    long long x1 = std::min(right, (long long)dst->w), y1 = std::min(bottom, (long long)dst->h);
    if (clip) {
        x0 = std::max(x0, (long long)clip->x);
        y0 = std::max(y0, (long long)clip->y);
        x1 = std::min(x1, (long long)clip->x + clip->w);
        y1 = std::min(y1, (long long)clip->y + clip->h);
    }
    if (x0 >= x1 || y0 >= y1) return false;
    area = {int(x0), int(y0), int(x1), int(y1)};
    return true;
}

// The colour and alpha a drawing is modulated by, as one ARGB word (0xFFFFFFFF: untouched).
uint32_t Modulation(Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
}  // namespace

void BlendCopy(const SDL_Surface* src, SDL_Surface* dst, int x, int y, const SDL_Rect* clip, Uint8 r, Uint8 g, Uint8 b,
               Uint8 a, bool opaque)
{
    if (!src || !dst || a == 0) return;
    Area area;
    if (!VisibleArea(x, y, (long long)x + src->w, (long long)y + src->h, dst, clip, area)) return;
    const auto [x0, y0, x1, y1] = area;
    const uint32_t mod = Modulation(r, g, b, a);
    const bool tinted = mod != 0xFFFFFFFFu;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* s =
            reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(src->pixels) + (row - y) * src->pitch) +
            (x0 - x);
        uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(dst->pixels) + row * dst->pitch) + x0;
        if (opaque && !tinted)
            std::memcpy(d, s, size_t(x1 - x0) * 4);
        else
            BlendRow(s, d, x1 - x0, mod, tinted);
    }
}

void BlendFill(uint32_t argb, SDL_Surface* dst, const SDL_Rect& rect, const SDL_Rect* clip, Uint8 r, Uint8 g, Uint8 b,
               Uint8 a)
{
    if (!dst || a == 0 || rect.w <= 0 || rect.h <= 0) return;
    Area area;
    if (!VisibleArea(rect.x, rect.y, (long long)rect.x + rect.w, (long long)rect.y + rect.h, dst, clip, area)) return;
    const auto [x0, y0, x1, y1] = area;
    const uint32_t mod = Modulation(r, g, b, a);
    const uint32_t p = mod != 0xFFFFFFFFu ? Tint(argb, mod) : argb;
    if ((p >> 24) == 0) return;
    // One row of the tinted colour, blended into each row as a picture's row would be.
    const std::vector<uint32_t> row(size_t(x1 - x0), p);
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch) + x0;
        if ((p >> 24) == 0xFF)
            std::memcpy(d, row.data(), row.size() * 4);
        else
            BlendRow(row.data(), d, x1 - x0, 0xFFFFFFFFu, false);
    }
}

namespace {

using Tap = LinearRows::Tap;

// For each of `n` places resampled from `m`: the source place at or before its centre and the
// weight (of 256) of the one after it.
std::vector<Tap> Taps(int m, int n)
{
    std::vector<Tap> taps(size_t(std::max(n, 0)));
    const double step = double(m) / n;
    for (int i = 0; i < n; ++i) {
        const double at = std::max(0.0, (i + 0.5) * step - 0.5);
        const int whole = std::min(int(at), m - 1);
        taps[size_t(i)] = whole >= m - 1 ? Tap{m - 1, 0} : Tap{whole, uint32_t(std::lround((at - whole) * 256))};
    }
    return taps;
}

// Each channel of `a` weighed against `b` by w / 256, two channels to a multiply.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t v = 256 - w;
    const uint32_t lo = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t hi = (((a >> 8) & 0xFF00FFu) * v + ((b >> 8) & 0xFF00FFu) * w + 0x800080u) & 0xFF00FF00u;
    return lo | hi;
}

inline const uint32_t* RowOf(const SDL_Surface* s, int y)
{
    return reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
}

}  // namespace

LinearRows::LinearRows(int srcW, int srcH, int dstW, int dstH)
    : srcW_(srcW), across_(Taps(srcW, dstW)), down_(Taps(srcH, dstH))
{
}

namespace {

#ifdef __SSE2__
// Lerp of each 16-bit lane pair: (a * (256 - w) + b * w + 128) >> 8, which stays below 65536.
inline __m128i LerpLanes(__m128i a, __m128i b, __m128i v, __m128i w)
{
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, v), _mm_mullo_epi16(b, w));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}
#endif

// Pixels [0, n) of `out`: each of `a` weighed against `b` by w / 256, as Lerp does.
void LerpRow(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int n)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), wl = _mm_set1_epi16(short(w)), vl = _mm_set1_epi16(short(256 - w));
    for (; x + 4 <= n; x += 4) {
        const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i lo = LerpLanes(_mm_unpacklo_epi8(av, zero), _mm_unpacklo_epi8(bv, zero), vl, wl);
        const __m128i hi = LerpLanes(_mm_unpackhi_epi8(av, zero), _mm_unpackhi_epi8(bv, zero), vl, wl);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) out[x] = Lerp(a[x], b[x], w);
}

// Target pixels [0, n) of a row from the source row `row` through their `n` taps, two at a time
// while both pixels a tap reads are inside the row (the last taps read only the last pixel).
void AcrossRow(const uint32_t* row, int srcW, const Tap* taps, int n, uint32_t* out)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; x + 2 <= n && taps[size_t(x) + 1].at + 1 < srcW; x += 2) {
        const Tap p = taps[size_t(x)], q = taps[size_t(x) + 1];
        // Each tap's two source pixels side by side, widened to 16-bit lanes.
        const __m128i both = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + p.at)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + q.at)));
        const __m128i pw = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - p.next)), _mm_set1_epi16(short(p.next)));
        const __m128i qw = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - q.next)), _mm_set1_epi16(short(q.next)));
        const __m128i pm = _mm_mullo_epi16(_mm_unpacklo_epi8(both, zero), pw);
        const __m128i qm = _mm_mullo_epi16(_mm_unpackhi_epi8(both, zero), qw);
        __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(pm, qm), _mm_unpackhi_epi64(pm, qm));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(sum, zero));
    }
#endif
    for (; x < n; ++x) {
        const Tap h = taps[size_t(x)];
        out[x] = h.next ? Lerp(row[h.at], row[h.at + 1], h.next) : row[h.at];
    }
}

}  // namespace

void LinearRows::Row(int y, const uint32_t* above, const uint32_t* below, uint32_t* work, uint32_t* out) const
{
    Span(y, above, below, work, out, 0, width());
}

void LinearRows::Span(int y, const uint32_t* above, const uint32_t* below, uint32_t* work, uint32_t* out, int x0,
                      int x1) const
{
    if (x0 >= x1) return;
    // The source row at this height first, over the source pixels the span reads, then each
    // target pixel across.
    const uint32_t w = Weight(y);
    const uint32_t* row = above;
    if (w) {
        const int first = across_[size_t(x0)].at, last = std::min(across_[size_t(x1 - 1)].at + 1, srcW_ - 1);
        LerpRow(above + first, below + first, w, work + first, last - first + 1);
        row = work;
    }
    AcrossRow(row, srcW_, across_.data() + x0, x1 - x0, out);
}

void ScaleLinear(const SDL_Surface* src, SDL_Surface* dst)
{
    if (!src || !dst || src->w <= 0 || src->h <= 0 || dst->w <= 0 || dst->h <= 0) return;
    const LinearRows rows(src->w, src->h, dst->w, dst->h);
    std::vector<uint32_t> work(size_t(src->w));
    for (int y = 0; y < dst->h; ++y) {
        const int above = rows.Above(y);
        rows.Row(y, RowOf(src, above), RowOf(src, rows.Weight(y) ? above + 1 : above), work.data(),
                 const_cast<uint32_t*>(RowOf(dst, y)));
    }
}

bool DrawnResampled(int srcW, int srcH, int dstW, int dstH)
{
    return srcW > 0 && srcH > 0 && dstW >= 2 * srcW && dstH >= 2 * srcH;
}

void BlendScaled(const SDL_Surface* src, SDL_Surface* dst, const SDL_Rect& to, const SDL_Rect* clip, Uint8 r, Uint8 g,
                 Uint8 b, Uint8 a, bool opaque)
{
    if (!src || !dst || a == 0 || src->w <= 0 || src->h <= 0 || to.w <= 0 || to.h <= 0) return;
    Area area;
    if (!VisibleArea(to.x, to.y, (long long)to.x + to.w, (long long)to.y + to.h, dst, clip, area)) return;
    const auto [x0, y0, x1, y1] = area;
    const uint32_t mod = Modulation(r, g, b, a);
    const bool tinted = mod != 0xFFFFFFFFu;
    const LinearRows rows(src->w, src->h, to.w, to.h);
    std::vector<uint32_t> work(size_t(src->w)), line(size_t(x1 - x0));
    for (int y = y0; y < y1; ++y) {
        const int ty = y - to.y, above = rows.Above(ty);
        uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch) + x0;
        uint32_t* out = opaque && !tinted ? d : line.data();
        rows.Span(ty, RowOf(src, above), RowOf(src, rows.Weight(ty) ? above + 1 : above), work.data(), out, x0 - to.x,
                  x1 - to.x);
        if (out != d) BlendRow(line.data(), d, x1 - x0, mod, tinted);
    }
}

bool AllOpaque(const SDL_Surface* s)
{
    // Stops at the first pixel that is not opaque; a surface without pixels counts as opaque. `s`
    // must not be null.
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace engine::sdl
