/*
 * Presents draw lists in the window's game area by one of two paths, chosen by whether a software
 * screen is set. Without one, Draw compares a hash of the whole list and repaints everything on a
 * change. With one, DrawSoftware hashes each item, has the damage record name the rectangles that
 * differ, and paints and shows just those. Both paths rely on dirty_, which forces a full frame
 * and is cleared once that frame has been presented.
 */
#include "engine/sdl/WindowRenderer.h"

#include <SDL.h>

#include "engine/sdl/DrawListPainter.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/PicturePrefetch.h"

namespace engine::sdl {

namespace {
// The bars beside the game area: a dark green that sits with the game's felt colours.
constexpr SDL_Color kBarColour{14, 22, 20, 255};

// Whether our own blend can write into `s` directly: 32-bit pixels laid out as ARGB8888.
bool BlendsInto(const SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    // The alpha mask is not tested, so a surface with an unused top byte passes too.
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu;
}
// A window's own surface, shown through the window system.
class WindowSurface : public SoftwareScreen {
public:
    explicit WindowSurface(SDL_Window* window) : window_(window) {}
    // Asked for again on each call, because SDL makes a new surface after a resize and the old
    // pointer is then invalid.
    SDL_Surface* Surface() override { return SDL_GetWindowSurface(window_); }
    void Show(const std::vector<SDL_Rect>& rects, bool whole) override
    {
        if (whole)
            SDL_UpdateWindowSurface(window_);
        else
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    }

private:
    SDL_Window* window_;
};

}  // namespace

WindowRenderer::WindowRenderer(SDL_Renderer* renderer, SDL_Window* softwareWindow)
    : WindowRenderer(renderer, static_cast<SoftwareScreen*>(nullptr))
{
    if (softwareWindow) {
        windowScreen_ = std::make_unique<WindowSurface>(softwareWindow);
        screen_ = windowScreen_.get();
    }
}

WindowRenderer::WindowRenderer(SDL_Renderer* renderer, SoftwareScreen* screen)
    : renderer_(renderer),
      screen_(screen),
      fonts_(std::make_unique<FontLibrary>()),
      painter_(std::make_unique<DrawListPainter>(renderer, *fonts_))
{
}

WindowRenderer::~WindowRenderer()
{
    // The painter was given view_ as its target, so it goes before that surface is freed.
    painter_.reset();
    FreeView();
}

void WindowRenderer::FreeView()
{
    // This frees only the wrapper; the pixels belong to the screen's surface.
    if (view_) SDL_FreeSurface(view_);
    view_ = nullptr;
    viewPixels_ = nullptr;
}

void WindowRenderer::SetViewport(const Viewport& viewport)
{
    if (viewport == viewport_) return;
    viewport_ = viewport;
    dirty_ = true;
}

void WindowRenderer::Draw(const DrawList& list)
{
    if (screen_) {
        DrawSoftware(list);
        return;
    }
    uint64_t hash = DrawListPainter::Hash(list);
    // Cleared before the early return, so a skipped frame reports that nothing new was shown.
    presented_ = false;
    if (!dirty_ && hash == lastHash_) return;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kBarColour.r, kBarColour.g, kBarColour.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect vp{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderSetViewport(renderer_, &vp);
    painter_->Paint(list);
    SDL_RenderPresent(renderer_);
    lastHash_ = hash;
    dirty_ = false;
    presented_ = true;
    lastDrawnArea_ = (long long)viewport_.w * viewport_.h;
    ++framesPresented_;
}

void WindowRenderer::DrawSoftware(const DrawList& list)
{
    presented_ = false;
    SDL_Surface* surface = screen_->Surface();
    // dirty_ is left as it is, so a full redraw still owed is made once there is a surface and an
    // area.
    if (!surface || viewport_.w <= 0 || viewport_.h <= 0) return;
    // The window surface is made again when the window changes size.
    if (surface->pixels != viewPixels_ || surface->w != viewSurfaceW_ || surface->h != viewSurfaceH_) dirty_ = true;
    if (dirty_) {
        FreeView();
        if (BlendsInto(surface) && viewport_.x + viewport_.w <= surface->w && viewport_.y + viewport_.h <= surface->h) {
            // The view shares the surface's memory and pitch, starting at the game area's first
            // pixel. With x = 10, y = 20 and a pitch of 4000 that is byte 20 * 4000 + 10 * 4 =
            // 80040.
            auto* origin = static_cast<Uint8*>(surface->pixels) + viewport_.y * surface->pitch + viewport_.x * 4;
            view_ = SDL_CreateRGBSurfaceWithFormatFrom(origin, viewport_.w, viewport_.h, 32, surface->pitch,
                                                       SDL_PIXELFORMAT_ARGB8888);
        }
        viewPixels_ = surface->pixels;
        viewSurfaceW_ = surface->w;
        viewSurfaceH_ = surface->h;
        painter_->SetTarget(view_);
        damage_.Reset();
    }
    // The item hashes do not cover the clear colour, yet it shows wherever no item lies, so a
    // change of it starts the damage over.
    if (!(list.clearColor == lastClear_)) damage_.Reset();
    lastClear_ = list.clearColor;
    hashes_.resize(list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i) hashes_[i] = DrawListPainter::ItemHash(list.items[i]);
    const bool whole = dirty_;
    std::vector<PixelRect> rects =
        damage_.Next(hashes_, [&](size_t i) { return painter_->Bounds(list, list.items[i]); },
                     {0, 0, list.screenWidth, list.screenHeight});
    // A whole frame goes on even without rectangles, since the bars still have to be painted and
    // shown.
    if (rects.empty() && !whole) return;
    // A new screen: its pictures are read side by side before they are painted in turn.
    long long changed = 0;
    for (const PixelRect& r : rects) changed += r.Intersect({0, 0, viewport_.w, viewport_.h}).area();
    // Reading ahead starts at a quarter of the game area: at 540 x 960 that is 129600 pixels, for
    // example one changed square of 360 x 360.
    if (whole || changed * 4 >= (long long)viewport_.w * viewport_.h) painter_->ReadAhead(list);

    SDL_Rect vp{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    long long area = 0;
    if (whole) {
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, kBarColour.r, kBarColour.g, kBarColour.b, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetViewport(renderer_, &vp);
    std::vector<SDL_Rect> update;
    painter_->BeginRegions();
    for (const PixelRect& r : rects) {
        painter_->PaintRegion(list, damage_.bounds(), r);
        PixelRect in = r.Intersect({0, 0, viewport_.w, viewport_.h});
        area += in.area();
        // Damage is in game area coordinates and Show takes surface coordinates: with the viewport
        // at x = 100, a span from 20 to 50 becomes x = 120, width 30.
        update.push_back({viewport_.x + in.x0, viewport_.y + in.y0, in.x1 - in.x0, in.y1 - in.y0});
    }
    // SDL queues render commands, so they must be carried out before the surface's pixels are
    // shown.
    SDL_RenderFlush(renderer_);
    if (PicturePrefetch::Pending()) PicturePrefetch::Clear();  // read ahead, not drawn after all
    screen_->Show(update, whole);
    dirty_ = false;
    presented_ = true;
    lastDrawnArea_ = area;
    ++framesPresented_;
}

bool WindowRenderer::Screenshot(const DrawList& list, const std::string& file, std::string& error)
{
    if (!offscreen_) offscreen_ = std::make_unique<OffscreenRenderer>();
    return offscreen_->Screenshot(list, file, error);
}

}  // namespace engine::sdl
