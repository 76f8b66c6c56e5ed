/*
 * Moves floating items out of the way of the interface below them. LateUpdate first compares each
 * item's position with the one it last set, to learn the owner's place, and then, on some frames
 * only, calls LookAt. That walk gathers the screen rectangles of content and the size of each item
 * relative to its own screen point, so a candidate place can be tested without moving the item.
 * Items are settled in list order, each adding its rectangle to those the next must avoid.
 */
#include "ui/StepAside.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "engine/StateJson.h"
#include "engine/Text.h"
#include "engine/UiWalk.h"

using namespace engine;

namespace {

constexpr float kGroundShare = 0.25f;  // of the screen: a backdrop, not content
constexpr float kMapShare = 0.6f;      // of the screen: a scrolling view the buttons float over
constexpr float kSlack = 2;            // pixels two rects may share at their edges

float Area(const Rect& r)
{
    return r.w * r.h;
}

// Both sides of the intersection must exceed the slack: a strip 2 pixels wide is no overlap,
// however tall, while 3 by 3 pixels is one.
bool Overlap(const Rect& a, const Rect& b)
{
    Rect i = a.Intersect(b);
    return i.w > kSlack && i.h > kSlack;
}

Rect Join(const Rect& a, const Rect& b)
{
    // An extent starts as an empty rectangle; joining it as it is would stretch the result to the
    // point (0, 0).
    if (Area(a) <= 0) return b;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The screen point of local position `p` under `item`'s parent.
Vec2 ScreenAt(const GameObject* item, Vec2 p)
{
    const GameObject* parent = item->parent();
    Vec2 world = parent ? parent->LocalToWorld().Apply(p) : p;
    return Canvas::WorldToScreen(world);
}

// What a look at the screens finds: the content to keep clear of, and each item's own extent
// (relative to its screen point) while it shows.
struct Look {
    std::vector<Rect> content;
    std::vector<Rect> extent;
    std::vector<bool> shown;
};

Look LookAt(const std::vector<GameObject*>& items)
{
    Look look;
    look.extent.assign(items.size(), {});
    look.shown.assign(items.size(), false);
    int lowest = 1 << 30;  // the lowest canvas any item lies on: what is drawn above does not count
    std::unordered_map<const GameObject*, size_t> under;
    for (size_t i = 0; i < items.size(); ++i) {
        under[items[i]] = i;
        if (GameObject* root = items[i]->Root())
            if (auto* canvas = root->GetComponent<Canvas>()) lowest = std::min(lowest, canvas->sortingOrder);
    }
    const float screenArea = float(Screen::width()) * float(Screen::height());
    std::unordered_set<const GameObject*> ground;  // contents of screen-sized scrolling views
    bool below = true;
    WalkUi([&](const UiNode& n) {
        GameObject* obj = n.obj;
        if (!obj->parent()) {
            auto* canvas = obj->GetComponent<Canvas>();
            below = canvas && canvas->sortingOrder < lowest;
        }
        auto it = under.find(obj);
        // Gives a child the index of its parent's item, so a whole subtree counts as that item.
        // This relies on parents being visited before children, and stands before the early
        // returns so that a transparent or rectless parent still passes its index on.
        if (it == under.end() && obj->parent()) {
            auto up = under.find(obj->parent());
            if (up != under.end()) it = under.emplace(obj, up->second).first;
        }
        if (ground.count(obj)) return false;
        if (!obj->hasRect() || n.alpha <= 0.05f) return true;
        Rect bounds = ScreenBounds(n.localToWorld, obj->LocalRect());
        if (n.clipped) bounds = bounds.Intersect(n.clip);
        if (Area(bounds) <= 0) return true;
        auto* image = obj->GetComponent<Image>();
        auto* text = obj->GetComponent<Text>();
        bool seen = (image && image->enabled() && image->color.a > 0.05f) ||
                    (text && text->enabled() && !text->text.empty() && text->color.a > 0.05f);
        if (it != under.end()) {
            if (seen) {
                // Stored relative to the item's screen point. With the item at (100, 50), bounds
                // of (80, 30, 40, 40) become (-20, -20, 40, 40); tried at (300, 50), they cover
                // (280, 30, 40, 40).
                Vec2 at = ScreenAt(items[it->second], items[it->second]->localPosition().XY());
                look.extent[it->second] =
                    Join(look.extent[it->second], {bounds.x - at.x, bounds.y - at.y, bounds.w, bounds.h});
                look.shown[it->second] = true;
            }
            // Parts of an item never enter the content, or it would have to dodge itself.
            return true;
        }
        if (!below) return true;
        if (auto* scroll = obj->GetComponent<ScrollRect>();
            scroll && scroll->content && Area(bounds) >= kMapShare * screenArea)
            ground.insert(scroll->content);
        auto* button = obj->GetComponent<Button>();
        // On a 1000 by 2000 screen, anything covering 500,000 square pixels or more is a backdrop,
        // even a button. A sliced image without a button or text on the same object is one at any
        // size.
        bool backdrop = Area(bounds) >= kGroundShare * screenArea ||
                        (!button && image && image->type == Image::Type::Sliced && !text);
        // An enabled button counts even when nothing is drawn on it, as it can still be a touch
        // area.
        if ((seen || (button && button->enabled())) && !backdrop) look.content.push_back(bounds);
        return true;
    });
    return look;
}

}  // namespace

void StepAside::LateUpdate()
{
    if (slots_.size() != items.size()) slots_.assign(items.size(), {});
    bool moved = false;  // an owner placed its button anew, or a hidden one shows again: look at once
    bool any = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        Vec2 at = items[i]->localPosition().XY();
        Slot& s = slots_[i];
        // A position other than the one last set here means that the owner moved the item, so it
        // becomes the new home.
        if (!s.known || at.x != s.placed.x || at.y != s.placed.y) {
            s.home = s.placed = at;
            s.known = moved = true;
        }
        const bool active = items[i]->activeInHierarchy();
        moved = moved || (active && !s.active);
        s.active = active;
        any = any || active;
    }
    if (!any) return;  // nothing of ours shows: no look at the screens
    // With everyFrames at 6, five quiet frames return here and the sixth looks; a moved or
    // reappearing item does not wait.
    if (!moved && ++frames_ < everyFrames) return;
    frames_ = 0;

    Look look = LookAt(items);
    const Rect screen{0, 0, float(Screen::width()), float(Screen::height())};
    std::vector<Rect> taken;
    for (size_t i = 0; i < items.size(); ++i) {
        GameObject* item = items[i];
        if (!item || !look.shown[i]) continue;
        Slot& s = slots_[i];
        auto rectAt = [&](Vec2 p) {
            Vec2 d = ScreenAt(item, p);
            Rect e = look.extent[i];
            return Rect{e.x + d.x, e.y + d.y, e.w, e.h};
        };
        auto clear = [&](Vec2 p) {
            Rect r = rectAt(p);
            if (r.x < screen.x - kSlack || r.y < screen.y - kSlack || r.x + r.w > screen.w + kSlack ||
                r.y + r.h > screen.h + kSlack)
                return false;
            for (const Rect& c : look.content)
                if (Overlap(r, c)) return false;
            for (const Rect& t : taken)
                if (Overlap(r, t)) return false;
            return true;
        };
        // Stays the answer when no test below succeeds. Home is tried first, then the current
        // place, so an item already aside does not hop between places while home is covered.
        Vec2 target = kAway;
        bool away = s.placed.x == kAway.x && s.placed.y == kAway.y;
        if (clear(s.home)) {
            target = s.home;
        } else if (!away && clear(s.placed)) {
            target = s.placed;
        } else {
            std::vector<Vec2> order = places;
            // Squared distances give the same order as real ones: from home (0, 0), (30, 40) at
            // 2500 comes before (0, 60) at 3600. Equal distances keep the order of places.
            std::stable_sort(order.begin(), order.end(), [&](Vec2 a, Vec2 b) {
                auto d = [&](Vec2 p) {
                    return (p.x - s.home.x) * (p.x - s.home.x) + (p.y - s.home.y) * (p.y - s.home.y);
                };
                return d(a) < d(b);
            });
            for (Vec2 p : order)
                if (clear(p)) {
                    target = p;
                    break;
                }
        }
        if (target.x != kAway.x || target.y != kAway.y) taken.push_back(rectAt(target));
        if (target.x != s.placed.x || target.y != s.placed.y) {
            Vec3 p = item->localPosition();
            item->SetLocalPosition({target.x, target.y, p.z});
            // Must match what was just set, or the next frame would take this move for the owner's
            // and lose the real home.
            s.placed = target;
        }
    }
}

std::string StepAside::DescribeJson() const
{
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < items.size() && i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        out.push_back({{"name", items[i] ? items[i]->name() : ""},
                       {"home", {s.home.x, s.home.y}},
                       {"placed", {s.placed.x, s.placed.y}},
                       {"aside", s.home.x != s.placed.x || s.home.y != s.placed.y}});
    }
    return StateText({{"items", out}});
}
