/*
 * Walks the loaded scenes' object trees from the roots down and hands a callback one node for each
 * object reached. The roots are gathered and sorted first; a recursive helper then derives each
 * node from its parent's, so transform, group alpha, flags and mask clip are settled before the
 * callback sees them. The callback's answer decides whether the children are entered at all.
 */
#include "engine/UiWalk.h"

#include <algorithm>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// `parentSize`: the parent's size when the parent has a rect, else null.
void Walk(GameObject* obj, const Affine& parentM, const UiNode& parent, bool hasParent, const Vec2* parentSize,
          const std::function<bool(const UiNode&)>& fn)
{
    // An inactive or destroyed object takes its whole subtree with it, since children are reached
    // only through the loop at the end.
    if (!obj->activeSelf() || obj->IsDestroyed()) return;
    Vec2 off = obj->ParentOffsetUnder(parentSize);
    Vec3 s = obj->localScale();
    Affine local =
        Affine::Translate(off.x, off.y) * Affine::RotateDegrees(obj->localRotation()) * Affine::Scale(s.x, s.y);
    UiNode node{obj,
                hasParent ? parentM * local : local,
                parent.alpha,
                parent.blocksRaycasts,
                parent.interactable,
                parent.clipped,
                parent.clip,
                obj->SizeUnder(parentSize)};
    if (auto* g = obj->GetComponentRemembered<CanvasGroup>(); g && g->enabled()) {
        // An ignoring group starts afresh: alpha 0.5 under a parent at 0.5 stays 0.5, where a
        // normal group gives 0.25.
        if (g->ignoreParentGroups) {
            node.alpha = g->alpha;
            node.blocksRaycasts = g->blocksRaycasts;
            node.interactable = g->interactable;
        } else {
            node.alpha *= g->alpha;
            node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
            node.interactable = node.interactable && g->interactable;
        }
    }
    if (auto* m = obj->GetComponentRemembered<RectMask>(); m && m->enabled() && obj->hasRect()) {
        // The mask's own node is clipped too, and a rotated mask clips to its screen bounding box.
        // Nested masks can only shrink the area.
        Rect r = ScreenBounds(node.localToWorld, node.LocalRect());
        node.clip = node.clipped ? node.clip.Intersect(r) : r;
        node.clipped = true;
    }
    if (!fn(node)) return;
    const Vec2* size = obj->hasRect() ? &node.size : nullptr;
    for (size_t i = 0; i < obj->childCount(); ++i) Walk(obj->GetChild(i), node.localToWorld, node, true, size, fn);
}
}  // namespace

Rect UiNode::LocalRect() const
{
    // A pivot of (0.5, 0.5) on a 100 by 40 size puts the corner at (-50, -20).
    const Vec2 pivot = static_cast<const GameObject*>(obj)->rect().pivot;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect ScreenBounds(const Affine& m, const Rect& r)
{
    Vec2 pts[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    // The limits start inside out so that the first corner replaces them; under rotation either
    // end can come from a different corner.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : pts) {
        Vec2 sp = Canvas::WorldToScreen(m.Apply(p));
        x0 = std::min(x0, sp.x);
        y0 = std::min(y0, sp.y);
        x1 = std::max(x1, sp.x);
        y1 = std::max(y1, sp.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void WalkUi(const std::function<bool(const UiNode&)>& fn)
{
    struct RootRef {
        GameObject* obj;
        int order;
        size_t seq;
    };
    std::vector<RootRef> roots;
    size_t seq = 0;
    for (Scene* scene : SceneSystem::LoadedScenes())
        for (auto& root : scene->roots()) {
            auto* canvas = root->GetComponent<Canvas>();
            roots.push_back({root.get(), canvas ? canvas->sortingOrder : 0, seq++});
        }
    // Stability keeps roots of equal order in scene order; a root without a Canvas sorts as order
    // 0.
    std::stable_sort(roots.begin(), roots.end(), [](const RootRef& a, const RootRef& b) { return a.order < b.order; });
    UiNode top{nullptr, {}, 1, true, true, false, {}, {}};
    for (auto& r : roots) Walk(r.obj, {}, top, false, nullptr, fn);
}

}  // namespace engine
