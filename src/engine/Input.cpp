/*
 * Turns pointer positions into calls on the handlers of UI objects. A press raycasts the UI,
 * climbs from the front-most hit to the nearest down, click and drag handlers, and stores those
 * objects under its pointer id; moves and the release then go to the stored objects, whatever lies
 * under the pointer by then. A move or release without a press before it does nothing. The presses
 * and the one focused component live in a single shared state, which `Clear` empties.
 */
#include "engine/Input.h"

#include <cmath>
#include <map>
#include <type_traits>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "engine/UiWalk.h"

namespace engine {

namespace {
// One press, from down to up. The objects are held weakly because any of them may be destroyed
// before the release.
struct PointerState {
    std::weak_ptr<GameObject> downObj, clickObj, dragObj;
    PointerEvent event;
    bool pressed = false;
    bool eligibleForClick = false;
};

struct InputState {
    std::map<int, PointerState> pointers;
    std::weak_ptr<Component> focused;
};

InputState& Inputs()
{
    static InputState s;
    return s;
}

bool IsTarget(GameObject* obj)
{
    if (auto* img = obj->GetComponentRemembered<Image>(); img && img->enabled() && img->raycastTarget) return true;
    if (auto* txt = obj->GetComponentRemembered<Text>(); txt && txt->enabled() && txt->raycastTarget) return true;
    return false;
}

// Searches the children of `obj`, not `obj` itself. An inactive child rules out its whole subtree,
// while a disabled group is passed over and the search goes on below it.
bool IgnoringGroupAmong(const GameObject* obj)
{
    for (size_t i = 0; i < obj->childCount(); ++i) {
        GameObject* child = obj->GetChild(i);
        if (!child->activeSelf() || child->IsDestroyed()) continue;
        if (auto* g = child->GetComponentRemembered<CanvasGroup>(); g && g->enabled() && g->ignoreParentGroups)
            return true;
        if (IgnoringGroupAmong(child)) return true;
    }
    return false;
}

// Whether an active object below `obj` has an enabled canvas group that ignores the groups
// above it (none is looked for when no group of the run does).
bool GroupIgnoringParentsBelow(const GameObject* obj)
{
    return CanvasGroup::AnyIgnoringParents() && IgnoringGroupAmong(obj);
}

// The handler of type H that a component implements, or null.
template <class H>
H* HandlerOf(const Component& c)
{
    const PointerHandlers& h = c.pointerHandlers();
    if constexpr (std::is_same_v<H, IPointerDownHandler>)
        return h.down;
    else if constexpr (std::is_same_v<H, IPointerUpHandler>)
        return h.up;
    else if constexpr (std::is_same_v<H, IPointerClickHandler>)
        return h.click;
    else if constexpr (std::is_same_v<H, IScrollHandler>)
        return h.scroll;
    else
        return h.drag;
}

// The first handler of type H among the active, enabled components of `obj`, or null.
template <class H>
H* HandlerAmong(const GameObject& obj)
{
    for (auto& c : obj.components())
        if (!c->IsDestroyed() && c->enabled())
            if (H* h = HandlerOf<H>(*c)) return h;
    return nullptr;
}

// The first object from `obj` up whose active, enabled components include a handler of type H.
template <class H>
GameObject* HandlerUp(GameObject* obj, H** handler = nullptr)
{
    for (GameObject* o = obj; o; o = o->parent()) {
        if (H* h = HandlerAmong<H>(*o)) {
            if (handler) *handler = h;
            return o;
        }
    }
    return nullptr;
}

// Looks the handler up again at delivery time: the object stored at the press may since have been
// destroyed or deactivated, or its component disabled, and then gets no event.
template <class H>
H* HandlerOn(const std::weak_ptr<GameObject>& w)
{
    auto o = w.lock();
    if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return nullptr;
    return HandlerAmong<H>(*o);
}

std::weak_ptr<GameObject> WeakOf(GameObject* o)
{
    return o ? o->weak_from_this() : std::weak_ptr<GameObject>();
}
}  // namespace

// The walk's callback returns whether to descend into the node's children. Clips are tested in
// screen coordinates, rects in the node's own space. Hits gather in walk order and are reversed at
// the end, so the last one visited comes first.
std::vector<GameObject*> InputSystem::RaycastAll(Vec2 world)
{
    std::vector<GameObject*> hits;
    Vec2 screen = Canvas::WorldToScreen(world);
    WalkUi([&](const UiNode& n) {
        // Clipped away here: a clip only narrows further down, so nothing below is hit either.
        if (n.clipped && !n.clip.Contains(screen)) return false;
        // A group lets raycasts through (a hidden screen): only a group below that ignores it
        // can catch them again.
        if (!n.blocksRaycasts) return GroupIgnoringParentsBelow(n.obj);
        if (n.obj->hasRect() && IsTarget(n.obj)) {
            // An object shrunk to nothing covers no point (its inverse would map every point
            // onto its pivot).
            const Affine& m = n.localToWorld;
            // The determinant is the factor by which the transform scales area: a scale of 1e-7 on
            // both axes gives 1e-14, which is under the limit. Children are still visited.
            if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return true;
            Vec2 local = n.localToWorld.Inverse().Apply(world);
            if (n.LocalRect().Contains(local)) hits.push_back(n.obj);
        }
        return true;
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* InputSystem::Raycast(Vec2 world)
{
    auto hits = RaycastAll(world);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* InputSystem::ClickTargetAt(Vec2 world)
{
    GameObject* hit = Raycast(world);
    return hit ? HandlerUp<IPointerClickHandler>(hit) : nullptr;
}

void InputSystem::PointerDown(Vec2 world, int pointerId)
{
    auto& ps = Inputs().pointers[pointerId];
    // A second press with the same id replaces the first one's state, and the first gets no up or
    // end-drag call.
    ps = PointerState{};
    GameObject* hit = Raycast(world);
    // A press elsewhere ends editing of the focused field.
    if (auto f = Inputs().focused.lock()) {
        auto* field = dynamic_cast<InputField*>(f.get());
        // A hit on the field or on one of its descendants keeps the edit open; any other hit, or
        // none, submits it.
        if (field && (!hit || (hit != field->gameObject() && !hit->IsChildOf(field->gameObject())))) field->Submit();
    }
    ps.pressed = true;
    ps.eligibleForClick = true;
    ps.event = PointerEvent{world, world, {0, 0}, pointerId, nullptr, false, {}};
    // A press on empty space stays recorded as pressed but has no target objects, so its moves and
    // release reach no handler.
    if (!hit) return;
    IPointerDownHandler* down = nullptr;
    GameObject* downObj = HandlerUp<IPointerDownHandler>(hit, &down);
    GameObject* clickObj = HandlerUp<IPointerClickHandler>(hit);
    GameObject* dragObj = HandlerUp<IDragHandler>(hit);
    ps.downObj = WeakOf(downObj);
    ps.clickObj = WeakOf(clickObj);
    ps.dragObj = WeakOf(dragObj);
    ps.event.pressed = downObj ? downObj : clickObj;
    if (down) down->OnPointerDown(ps.event);
}

void InputSystem::PointerMove(Vec2 world, int pointerId)
{
    auto it = Inputs().pointers.find(pointerId);
    if (it == Inputs().pointers.end() || !it->second.pressed) return;
    auto& ps = it->second;
    ps.event.delta = world - ps.event.position;
    ps.event.position = world;
    // With the default threshold of 0.05, a press at (0, 0) moved to (0.03, 0) is not yet a drag.
    // Moving on to (0.06, 0) begins one, and that same move sends OnBeginDrag and then OnDrag,
    // both with a delta of 0.03.
    if (!ps.event.dragging && (world - ps.event.pressPosition).Length() > dragThreshold) {
        if (auto* drag = HandlerOn<IDragHandler>(ps.dragObj)) {
            ps.event.dragging = true;
            // Starting a drag gives up the click. Without a drag handler the press stays eligible
            // however far it travels.
            ps.eligibleForClick = false;
            drag->OnBeginDrag(ps.event);
        }
    }
    if (ps.event.dragging)
        if (auto* drag = HandlerOn<IDragHandler>(ps.dragObj)) drag->OnDrag(ps.event);
}

void InputSystem::PointerUp(Vec2 world, int pointerId)
{
    auto it = Inputs().pointers.find(pointerId);
    if (it == Inputs().pointers.end() || !it->second.pressed) return;
    // The state is copied and its entry erased before any handler runs, so a handler that clears
    // the input or starts a new press cannot disturb this release. Up comes first, then click or
    // end of drag.
    PointerState ps = it->second;
    Inputs().pointers.erase(it);
    ps.event.delta = world - ps.event.position;
    ps.event.position = world;
    if (auto* up = HandlerOn<IPointerUpHandler>(ps.downObj)) up->OnPointerUp(ps.event);
    if (ps.eligibleForClick) {
        GameObject* hit = Raycast(world);
        GameObject* clickUp = hit ? HandlerUp<IPointerClickHandler>(hit) : nullptr;
        auto clickDown = ps.clickObj.lock();
        // A click needs press and release to resolve to the same click object, though the objects
        // hit may differ, such as two children of one button. The null test matters because a
        // press without a click object would otherwise match a release without one.
        if (clickUp && clickUp == clickDown.get())
            if (auto* click = HandlerOn<IPointerClickHandler>(ps.clickObj)) click->OnPointerClick(ps.event);
    }
    if (ps.event.dragging)
        if (auto* drag = HandlerOn<IDragHandler>(ps.dragObj)) drag->OnEndDrag(ps.event);
}

void InputSystem::Tap(Vec2 world)
{
    PointerDown(world);
    PointerUp(world);
}

void InputSystem::Scroll(Vec2 world, Vec2 notches)
{
    GameObject* hit = Raycast(world);
    IScrollHandler* handler = nullptr;
    if (!hit || !HandlerUp<IScrollHandler>(hit, &handler)) return;
    PointerEvent e;
    e.position = e.pressPosition = world;
    e.scrollDelta = notches;
    handler->OnScroll(e);
}

bool InputSystem::IsInteractable(const GameObject* obj)
{
    if (!obj || obj->IsDestroyed() || !obj->activeInHierarchy()) return false;
    for (const GameObject* o = obj; o; o = o->parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        // The group's own flag is checked before this stop, so a group that ignores its parents
        // can still block its subtree.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

bool InputSystem::IsVisible(const GameObject* obj)
{
    if (!obj || obj->IsDestroyed() || !obj->activeInHierarchy()) return false;
    for (const GameObject* o = obj; o; o = o->parent()) {
        auto* g = o->GetComponentRemembered<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Each group's alpha is tested by itself, not multiplied with those above it.
        if (g->alpha <= 0.001f) return false;
        if (g->ignoreParentGroups) break;
    }
    Vec2 c = Canvas::WorldToScreen(obj->position().XY());
    return c.x >= 0 && c.y >= 0 && c.x <= Screen::width() && c.y <= Screen::height();
}

void InputSystem::SetFocus(Component* field)
{
    Inputs().focused = field ? field->weak_from_this() : std::weak_ptr<Component>();
}

Component* InputSystem::Focused()
{
    // The weak reference makes a destroyed field read as no focus.
    auto f = Inputs().focused.lock();
    return f ? f.get() : nullptr;
}

// Drops presses without sending up or end-drag calls. Focus is dropped without a submit here; an
// input field that had it notices in its next `Update` and ends its edit there.
void InputSystem::Clear()
{
    Inputs().pointers.clear();
    Inputs().focused.reset();
}

}  // namespace engine
