/*
 * Turns the visible UI into a list of draw items in screen pixels, where later items cover earlier
 * ones. WalkUi visits the nodes; an image becomes textured triangles and a text becomes a box with
 * its font settings. Whatever lies before the last opaque full-screen picture is then cut. Each
 * object keeps the number of the list and the index of its first item, counted before the cut, and
 * ShownInLastDraw compares these with the published list number and cut.
 */
#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Text.h"
#include "engine/UiWalk.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Holds references to the node's matrix and to the item being filled, so it must not outlive the
// call that made it.
struct Emitter {
    const Affine& m;
    Color color;
    DrawItem& item;
    Vertex V(Vec2 local, Vec2 uv) const { return {Canvas::WorldToScreen(m.Apply(local)), uv, color}; }
    // A quad from local rect corners and uv corners (uv y grows downwards in the picture).
    void Quad(Rect r, Rect uv)
    {
        Vertex bl = V({r.x, r.y}, {uv.x, uv.y + uv.h}), br = V({r.x + r.w, r.y}, {uv.x + uv.w, uv.y + uv.h});
        Vertex tr = V({r.x + r.w, r.y + r.h}, {uv.x + uv.w, uv.y}), tl = V({r.x, r.y + r.h}, {uv.x, uv.y});
        // Two triangles without shared vertices. CoversScreen relies on a single quad having
        // exactly six.
        item.vertices.insert(item.vertices.end(), {bl, br, tr, bl, tr, tl});
    }
};

// Picture coordinates of `part` within `full`, so that a partly filled image is cropped and not
// squeezed. For the top quarter of a rect 100 high, part.y is 75 and part.h is 25: v0 = 1 -
// 100/100 = 0 and v1 = 1 - 75/100 = 0.25.
Rect UvOf(const Rect& full, const Rect& part)
{
    float u0 = (part.x - full.x) / full.w, u1 = (part.x + part.w - full.x) / full.w;
    float v0 = 1 - (part.y + part.h - full.y) / full.h, v1 = 1 - (part.y - full.y) / full.h;
    return {u0, v0, u1 - u0, v1 - v0};
}

// Draws nine quads whose corners keep the border size while the rest stretches. With a border of
// 20, a sprite 100 wide and a rect 300 wide, the columns break at 0, 20, 280 and 300, and the
// picture at 0, 0.2, 0.8 and 1.
void Sliced(Emitter& e, const Image& img, Rect r)
{
    float b = img.sliceBorder;
    // A rect narrower than two borders shares its width between them: 30 wide with a border of 20
    // gives 15 each, and the empty middle column is skipped below.
    float bx = std::min(b, r.w / 2), by = std::min(b, r.h / 2);
    float sw = img.sprite ? float(img.sprite->width) : 1, sh = img.sprite ? float(img.sprite->height) : 1;
    float ux = std::min(0.5f, b / sw), uy = std::min(0.5f, b / sh);
    float xs[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
    float ys[4] = {r.y, r.y + by, r.y + r.h - by, r.y + r.h};
    float us[4] = {0, ux, 1 - ux, 1};
    float vs[4] = {1, 1 - uy, uy, 0};  // bottom to top
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (q.w <= 0 || q.h <= 0) continue;
            e.Quad(q, {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]});
        }
}

// Draws a fan of triangles from the centre out to the rectangle's edge, covering `fill` of a full
// turn from the side named by `origin`.
void Radial(Emitter& e, Rect r, float fill, int origin, bool clockwise)
{
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    float hw = r.w / 2, hh = r.h / 2;
    float start = kPi * (-0.5f + 0.5f * float(origin));  // 0 bottom, 1 right... measured from +x
    // origin: 0 bottom (-90°), 1 right (0°), 2 top (90°), 3 left (180°)
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = 2 * kPi * Clamp01(fill);
    std::vector<float> angles;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) angles.push_back(sweep * float(i) / steps);
    // Include the corners so the fan hugs the rectangle.
    for (int k = 0; k < 4; ++k) {
        float corner = std::atan2((k < 2 ? 1.0f : -1.0f) * hh, (k == 0 || k == 3 ? 1.0f : -1.0f) * hw);
        // The corner's angle from the start, in the direction of the sweep. Adding two turns keeps
        // fmod's argument positive, as its result takes that sign. In a square filled
        // counterclockwise from the bottom, the lower right corner lies at 45 degrees and the
        // lower left at 315, so a quarter fill takes in only the first.
        float rel = std::fmod((corner - start) * dir + 4 * kPi, 2 * kPi);
        if (rel < sweep) angles.push_back(rel);
    }
    // The corners were added last; unsorted, neighbouring angles would not be neighbours on the
    // edge and the triangles would overlap.
    std::sort(angles.begin(), angles.end());
    auto edge = [&](float rel) {
        float a = start + dir * rel;
        float cs = std::cos(a), sn = std::sin(a);
        // The ray ends at whichever side it meets first. With half sizes 50 and 20 at 45 degrees
        // the distances are about 70.7 and 28.3, so it stops at the top. A ray parallel to a side
        // never meets it, hence the huge value.
        float t = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f,
                           std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f);
        return Vec2{c.x + cs * t, c.y + sn * t};
    };
    auto uv = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.w, 1 - (p.y - r.y) / r.h}; };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p0 = edge(angles[i]), p1 = edge(angles[i + 1]);
        e.item.vertices.push_back(e.V(c, uv(c)));
        e.item.vertices.push_back(e.V(p0, uv(p0)));
        e.item.vertices.push_back(e.V(p1, uv(p1)));
    }
}

void EmitImage(const UiNode& n, const Image& img, DrawList& out)
{
    float a = img.color.a * n.alpha;
    if (a <= 0.001f) return;
    Rect r = n.LocalRect();
    if (img.preserveAspect && img.sprite && img.sprite->width > 0 && img.sprite->height > 0) {
        float sa = float(img.sprite->width) / float(img.sprite->height);
        // The rect is wider than the picture: shrink the width and centre it. A square sprite in a
        // 300 x 100 rect becomes 100 wide and moves right by 100.
        if (r.w / r.h > sa) {
            float w = r.h * sa;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            float h = r.w / sa;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    DrawItem item;
    item.sprite = img.sprite;
    item.clipped = n.clipped;
    item.clip = n.clip;
    Emitter e{n.localToWorld, {img.color.r, img.color.g, img.color.b, a}, item};
    if (img.type == Image::Type::Sliced && img.sliceBorder > 0) {
        Sliced(e, img, r);
    } else if (img.type == Image::Type::Filled && img.fillAmount < 1) {
        float f = Clamp01(img.fillAmount);
        if (f <= 0) return;
        Rect part = r;
        if (img.fillMethod == Image::FillMethod::Horizontal) {
            part.w = r.w * f;
            if (img.fillOrigin == 1) part.x = r.x + r.w - part.w;
            e.Quad(part, UvOf(r, part));
        } else if (img.fillMethod == Image::FillMethod::Vertical) {
            part.h = r.h * f;
            if (img.fillOrigin == 1) part.y = r.y + r.h - part.h;
            e.Quad(part, UvOf(r, part));
        } else {
            Radial(e, r, f, img.fillOrigin, img.fillClockwise);
        }
    } else {
        e.Quad(r, {0, 0, 1, 1});
    }
    if (!item.vertices.empty()) out.items.push_back(std::move(item));
}

void EmitText(const UiNode& n, const Text& t, DrawList& out)
{
    float a = t.color.a * n.alpha;
    if (a <= 0.001f || t.text.empty()) return;
    Rect r = n.LocalRect();
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.clipped = n.clipped;
    item.clip = n.clip;
    Vec2 corners[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
    for (int i = 0; i < 4; ++i) item.box[i] = Canvas::WorldToScreen(n.localToWorld.Apply(corners[i]));
    // Pixels per canvas unit along the box's vertical side.
    float boxH = (item.box[3] - item.box[0]).Length();
    // Font sizes are in canvas units, so they follow the box: 100 units drawn 50 pixels high give
    // 0.5, and size 40 becomes 20. A box without height has no side to measure, so the matrix's
    // vertical direction is used.
    float scale = r.h > 0 ? boxH / r.h : Canvas::PixelsPerUnit() * n.localToWorld.ApplyVector({0, 1}).Length();
    item.text = t.text;
    item.fontSize = t.fontSize * scale;
    item.minFontSize = t.minSize * scale;
    item.bestFit = t.bestFit;
    item.richText = t.richText;
    item.lineSpacing = t.lineSpacing;
    item.alignment = t.alignment;
    item.color = {t.color.r, t.color.g, t.color.b, a};
    item.bold = t.bold;
    item.font = t.font;
    out.items.push_back(std::move(item));
}
// Whether `item` is one opaque picture, at full strength, covering the whole screen: nothing drawn
// before it can show.
bool CoversScreen(const DrawItem& item, const Rect& screen)
{
    if (item.kind != DrawItem::Kind::Triangles || !item.sprite || !item.sprite->opaque) return false;
    if (item.vertices.size() != 6) return false;
    // The screen rect starts at 0, 0, so its width and height also serve as its right and bottom
    // edges here and below.
    if (item.clipped && (item.clip.x > screen.x || item.clip.y > screen.y || item.clip.x + item.clip.w < screen.w ||
                         item.clip.y + item.clip.h < screen.h))
        return false;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vertex& v : item.vertices) {
        // The vertex alpha already includes the node's, so a picture that is still fading in does
        // not hide what is under it.
        if (v.color.a < 0.999f) return false;
        minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
    }
    // An axis-aligned quad: each corner lies on the bounds (a turned one would leave gaps).
    for (const Vertex& v : item.vertices) {
        bool onX = std::fabs(v.pos.x - minX) < 0.01f || std::fabs(v.pos.x - maxX) < 0.01f;
        bool onY = std::fabs(v.pos.y - minY) < 0.01f || std::fabs(v.pos.y - maxY) < 0.01f;
        if (!onX || !onY) return false;
    }
    return minX <= screen.x + 0.01f && minY <= screen.y + 0.01f && maxX >= screen.w - 0.01f && maxY >= screen.h - 0.01f;
}
}  // namespace

DrawList Engine::BuildDrawList()
{
    DrawList out;
    // Room for as many items as the last list had before its cover cut: a frame is mostly the
    // frame before it, and growing the list item by item moved every item several times.
    static size_t lastEmitted = 0;
    out.items.reserve(lastEmitted);
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    Rect screen{0, 0, float(Screen::width()), float(Screen::height())};
    // Each object that emits items notes the list and where its first item went: that is all
    // ShownInLastDraw needs once the cover cut below is known, and it costs no list of its own.
    const uint64_t list = GameObject::drawLists_ + 1;
    WalkUi([&](const UiNode& n) {
        if (n.alpha <= 0.001f) return false;  // nothing below can show
        // An object without a rect draws nothing itself, but its children may.
        if (!n.obj->hasRect()) return true;
        Rect bounds = ScreenBounds(n.localToWorld, n.LocalRect());
        bool onScreen = bounds.Intersect(screen).w > 0 && bounds.Intersect(screen).h > 0;
        if (onScreen && (!n.clipped || n.clip.Intersect(bounds).w > 0)) {
            const size_t first = out.items.size();
            if (auto* img = n.obj->GetComponentRemembered<Image>(); img && img->enabled()) EmitImage(n, *img, out);
            if (auto* txt = n.obj->GetComponentRemembered<Text>(); txt && txt->enabled()) EmitText(n, *txt, out);
            // Empty text and transparent images emit nothing and leave no mark. The first index is
            // enough for an object with both image and text: only an image can cover the screen,
            // and it comes first, so the cut never falls between them.
            if (out.items.size() > first) {
                n.obj->drawnIn_ = list;
                n.obj->drawnAt_ = first;
            }
        }
        return true;
    });
    lastEmitted = out.items.size();
    // Screens stacked under a full-screen opaque picture (a round over the map) are not drawn.
    size_t cut = 0;
    // Searched from the top, as the last cover hides the most. With covers at 2 and 6, items 0 to
    // 5 go and the cut is 6: an object noted at 4 counts as hidden, one at 6 as shown.
    for (size_t i = out.items.size(); i-- > 0;) {
        if (!CoversScreen(out.items[i], screen)) continue;
        out.items.erase(out.items.begin(), out.items.begin() + std::ptrdiff_t(i));
        cut = i;
        break;
    }
    GameObject::drawLists_ = list;
    GameObject::drawnFrom_ = cut;
    return out;
}

bool Engine::ShownInLastDraw(const GameObject* obj)
{
    const uint64_t list = GameObject::drawLists_;
    // Before the first list nothing is known, so the answer is true for any object. Step builds no
    // list without a renderer.
    if (list == 0) return true;
    const size_t from = GameObject::drawnFrom_;
    auto shown = [list, from](const GameObject& o, auto& self) -> bool {
        // A mark from an older list does not count, nor does one before the cut. An object without
        // a picture of its own is shown if an active descendant is. The lambda gets itself as an
        // argument because it cannot name itself to recurse.
        if (o.drawnIn_ == list && o.drawnAt_ >= from) return true;
        for (size_t i = 0; i < o.childCount(); ++i)
            if (const GameObject* child = o.GetChild(i); child->activeSelf() && self(*child, self)) return true;
        return false;
    };
    return obj && shown(*obj, shown);
}

}  // namespace engine
