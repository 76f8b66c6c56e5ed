/*
 * Implements the nodes of the scene tree: how they are made, copied, found, moved, switched on and
 * off, destroyed and placed. A parent owns its children through shared pointers and a scene owns
 * its roots, while parent_ and scene_ are plain back pointers, so a move between lists has to
 * update both sides. Hooks called here run through GuardedCall, so one that throws does not stop
 * the rest, and enabledCalled_ keeps OnEnable and OnDisable paired. Destroy only queues the work;
 * DestroyNow takes the object out of the tree. World placement is worked out on each call by
 * walking up the parents.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace engine {

namespace {
// Empty pieces are dropped: "a//b/" gives {a, b}, and "/" or an empty path gives no parts at all.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}
}  // namespace

GameObject::~GameObject()
{
    // A child kept alive elsewhere (say, queued for destruction) must not point at a parent gone.
    for (auto& ch : children_)
        if (ch->parent_ == this) ch->parent_ = nullptr, ++hierarchyChanges_;
}

// Hands ownership to the parent's child list or, without a parent, to the active scene. The raw
// pointer is taken first because obj is empty after the move.
void GameObject::Adopt(std::shared_ptr<GameObject> obj, GameObject* parent)
{
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(obj));
        ++hierarchyChanges_;
    } else {
        Scene* scene = SceneSystem::ActiveScene();
        raw->scene_ = scene;
        scene->AddRoot(std::move(obj));
    }
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent)
{
    std::shared_ptr<GameObject> obj(new GameObject(name));
    GameObject* raw = obj.get();
    Adopt(std::move(obj), parent);
    return raw;
}

GameObject* GameObject::CreateUI(const std::string& name, GameObject* parent, Vec2 size)
{
    GameObject* obj = Create(name, parent);
    obj->hasRect_ = true;
    obj->rect_.sizeDelta = size;
    return obj;
}

// The back pointer and the list entry are in place before init and Awake, so both can already
// reach the object and its other components.
void GameObject::Attach(std::shared_ptr<Component> c, const std::function<void()>& init)
{
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ++componentChanges_;
    ++hierarchyChanges_;
    if (init) init();
    GuardedCall(name_ + ".Awake", [&] { raw->Awake(); });
    // Checked after Awake, which may have destroyed or disabled the component, or toggled the
    // object so that PropagateActive already called OnEnable.
    if (!raw->destroyed_ && raw->enabled_ && activeInHierarchy() && !raw->enabledCalled_) {
        raw->enabledCalled_ = true;
        GuardedCall(name_ + ".OnEnable", [&] { raw->OnEnable(); });
    }
}

// Copies parents before children and records each original with its copy in the map. No hooks run
// here; Instantiate calls them once the tree is whole.
GameObject* GameObject::CloneTree(const GameObject* src, GameObject* parent, CloneMap& map)
{
    std::shared_ptr<GameObject> obj(new GameObject(src->name_));
    GameObject* raw = obj.get();
    raw->activeSelf_ = src->activeSelf_;
    raw->localPosition_ = src->localPosition_;
    raw->localScale_ = src->localScale_;
    raw->localRotation_ = src->localRotation_;
    raw->hasRect_ = src->hasRect_;
    raw->rect_ = src->rect_;
    map.objects[src] = raw;
    for (auto& c : src->components_) {
        if (c->destroyed_) continue;
        auto copy = c->Clone();
        if (!copy) {
            Log::Error("Instantiate: component " + std::string(typeid(*c).name()) + " of " + src->name_ +
                       " cannot be copied; skipped");
            continue;
        }
        copy->gameObject_ = raw;
        // The copy starts its own life cycle, whatever state the original was in; otherwise a set
        // enabledCalled_ would suppress its first OnEnable.
        copy->started_ = false;
        copy->enabledCalled_ = false;
        copy->destroyed_ = false;
        map.components[c.get()] = copy.get();
        raw->components_.push_back(std::move(copy));
        ++raw->componentChanges_;
    }
    // Has to come before the children are cloned, since each child takes its scene from its
    // parent.
    Adopt(std::move(obj), parent);
    for (auto& ch : src->children_)
        if (!ch->pendingDestroy_) CloneTree(ch.get(), raw, map);
    return raw;
}

GameObject* GameObject::Instantiate(const GameObject* prototype, GameObject* parent)
{
    if (!prototype) return nullptr;
    CloneMap map;
    GameObject* copy = CloneTree(prototype, parent, map);
    // A separate pass, because a component may refer to an object cloned after it; only now does
    // the map hold every copy.
    copy->Visit([&](GameObject& o) {
        for (auto& c : o.components_) c->RemapReferences(map);
    });
    // Creation hooks run once the whole copy exists, as they would for a loaded scene.
    copy->Visit([&](GameObject& o) {
        // Awake may add or remove components, so the loop runs over a copy that also keeps them
        // alive.
        auto comps = o.components_;
        for (auto& c : comps) {
            GuardedCall(o.name_ + ".Awake", [&] { c->Awake(); });
            if (!c->destroyed_ && c->enabled_ && o.activeInHierarchy() && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                GuardedCall(o.name_ + ".OnEnable", [&] { c->OnEnable(); });
            }
        }
    });
    return copy;
}

void GameObject::Destroy(GameObject* obj, float delay)
{
    if (!obj || obj->pendingDestroy_) return;
    if (delay > 0) {
        // A weak pointer does not prolong the object's life, and pendingDestroy_ stays unset, so
        // an immediate Destroy still works during the delay.
        internal::DestroyLater(obj->weak_from_this(), delay);
        return;
    }
    obj->pendingDestroy_ = true;
    internal::QueueDestroy(obj->shared_from_this());
}

void GameObject::Destroy(Component* component)
{
    if (!component || component->destroyed_) return;
    internal::QueueDestroy(component->shared_from_this());
}

GameObject* GameObject::Find(const std::string& pathOrName)
{
    auto parts = SplitPath(pathOrName);
    if (parts.empty()) return nullptr;
    for (Scene* scene : SceneSystem::LoadedScenes()) {
        for (auto& root : scene->roots()) {
            if (root->pendingDestroy_) continue;
            // Any slash makes this a path anchored at a root: "/Menu" matches only a root called
            // Menu, while "Menu" is searched for at every depth.
            if (parts.size() > 1 || pathOrName.find('/') != std::string::npos) {
                if (root->name_ != parts[0]) continue;
                GameObject* cur = root.get();
                for (size_t i = 1; i < parts.size() && cur; ++i) cur = cur->FindChild(parts[i]);
                // FindChild also passes through inactive objects, so activity is checked on the
                // result; if it fails, the search moves on to the next root.
                if (cur && cur->activeInHierarchy()) return cur;
            } else {
                GameObject* found = nullptr;
                std::function<bool(GameObject*)> dfs = [&](GameObject* o) {
                    // An inactive object hides its whole subtree from the search by name.
                    if (!o->activeSelf_ || o->pendingDestroy_) return false;
                    if (o->name_ == parts[0]) {
                        found = o;
                        return true;
                    }
                    for (auto& ch : o->children_)
                        if (dfs(ch.get())) return true;
                    return false;
                };
                if (dfs(root.get())) return found;
            }
        }
    }
    return nullptr;
}

std::string GameObject::Path() const
{
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition)
{
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("SetParent: " + name_ + " cannot become a child of its own descendant");
        return;
    }
    // Position and activity both depend on the old parents, so they are read before the links
    // change.
    Vec3 world = position();
    bool wasActive = activeInHierarchy();
    // The list entry may be the last owner; without this pointer, erasing it could free the object
    // in the middle of the move.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    } else if (scene_) {
        scene_->RemoveRoot(this);
    }
    parent_ = newParent;
    ++hierarchyChanges_;
    if (newParent) {
        newParent->children_.push_back(self);
        scene_ = newParent->scene_;
    } else {
        scene_ = SceneSystem::ActiveScene();
        scene_->AddRoot(self);
    }
    // The whole subtree follows into the new scene, as each object stores its own scene pointer.
    Visit([&](GameObject& o) { o.scene_ = scene_; });
    // Only the position is kept; local rotation and scale stay as they are and now combine with
    // those of the new parents.
    if (keepWorldPosition) SetPosition(world);
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

// Takes the first match at each level without backtracking: with two children named A, "A/B" looks
// for B only in the first. An empty path gives null, not this object.
GameObject* GameObject::FindChild(const std::string& path) const
{
    const GameObject* cur = this;
    for (auto& part : SplitPath(path)) {
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->pendingDestroy_ && ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

int GameObject::GetSiblingIndex() const
{
    // An object with neither parent nor scene falls back to its own child list, where it is not
    // found, and so reports 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index)
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto self = shared_from_this();
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    // Clamped after the removal, so the list is one shorter: of three siblings, index 3 becomes 2,
    // which is the end. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, self);
    ++hierarchyChanges_;
}

void GameObject::SetAsLastSibling()
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(int(list.size()));
}

void GameObject::SetAsFirstSibling()
{
    SetSiblingIndex(0);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const
{
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

GameObject* GameObject::Root()
{
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool GameObject::activeInHierarchy() const
{
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    ++hierarchyChanges_;
    bool now = activeInHierarchy();
    // Under an inactive parent the effective state stays false either way, so only the flag
    // changes and no hooks run.
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive)
{
    auto comps = components_;
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        // enabledCalled_ guards both directions: no second OnEnable without an OnDisable between,
        // and no OnDisable for a component that was never enabled.
        if (nowActive && c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            GuardedCall(name_ + ".OnEnable", [&] { c->OnEnable(); });
        } else if (!nowActive && c->enabledCalled_) {
            c->enabledCalled_ = false;
            RoutineScheduler::StopAll(c.get());
            GuardedCall(name_ + ".OnDisable", [&] { c->OnDisable(); });
        }
    }
    auto kids = children_;
    // A child switched off itself was inactive before and remains so; its subtree sees no change.
    for (auto& ch : kids)
        if (ch->activeSelf_) ch->PropagateActive(nowActive);
}

void GameObject::DestroyNow()
{
    // The subtree says goodbye first, then leaves the tree in one piece.
    Tweens::OnObjectDestroyed(this);
    Visit([](GameObject& o) {
        o.pendingDestroy_ = true;
        auto comps = o.components_;
        for (auto& c : comps) internal::DestroyComponentNow(c.get());
    });
    // Keeps the object alive until the function returns, since leaving the list may drop its last
    // other owner.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
        parent_ = nullptr;
        ++hierarchyChanges_;
    } else if (scene_) {
        scene_->RemoveRoot(this);
    }
}

void GameObject::Visit(const std::function<void(GameObject&)>& fn)
{
    fn(*this);
    // Copied after fn has run on this object, so children fn adds are visited too, and later
    // changes to the list cannot upset the loop.
    auto kids = children_;
    for (auto& ch : kids) ch->Visit(fn);
}

Vec2 GameObject::size() const
{
    if (!hasRect_) return rect_.sizeDelta;
    if (parent_ && parent_->hasRect_) {
        Vec2 ps = parent_->size();
        // The anchors span a share of the parent and sizeDelta is added to it: anchors 0 to 1
        // under a width of 200 with sizeDelta -20 give 180. Equal anchors leave sizeDelta alone.
        return {(rect_.anchorMax.x - rect_.anchorMin.x) * ps.x + rect_.sizeDelta.x,
                (rect_.anchorMax.y - rect_.anchorMin.y) * ps.y + rect_.sizeDelta.y};
    }
    return rect_.sizeDelta;
}

void GameObject::SetSize(Vec2 s)
{
    hasRect_ = true;
    Vec2 ps = (parent_ && parent_->hasRect_) ? parent_->size() : Vec2{0, 0};
    // Inverse of size(): a width of 180 with anchors 0 to 1 under a parent 200 wide stores -20.
    rect_.sizeDelta = {s.x - (rect_.anchorMax.x - rect_.anchorMin.x) * ps.x,
                       s.y - (rect_.anchorMax.y - rect_.anchorMin.y) * ps.y};
}

RectTransform& GameObject::rect()
{
    hasRect_ = true;
    return rect_;
}

const RectTransform& GameObject::rect() const
{
    return rect_;
}

// Same result as size(), but the caller supplies the parent's size, which spares the walk up the
// tree. Null stands for a parent without a rect.
Vec2 GameObject::SizeUnder(const Vec2* ps) const
{
    if (!hasRect_ || !ps) return rect_.sizeDelta;
    return {(rect_.anchorMax.x - rect_.anchorMin.x) * ps->x + rect_.sizeDelta.x,
            (rect_.anchorMax.y - rect_.anchorMin.y) * ps->y + rect_.sizeDelta.y};
}

Vec2 GameObject::ParentOffsetUnder(const Vec2* ps) const
{
    Vec2 lp{localPosition_.x, localPosition_.y};
    if (!hasRect_ || !ps) return lp;
    // A non-null ps therefore requires a parent; its rectangle is rebuilt here from the given size
    // and its pivot.
    const Vec2 pivot = parent_->rect_.pivot;
    Rect pr{-pivot.x * ps->x, -pivot.y * ps->y, ps->x, ps->y};
    Vec2 amin{pr.x + rect_.anchorMin.x * pr.w, pr.y + rect_.anchorMin.y * pr.h};
    Vec2 amax{pr.x + rect_.anchorMax.x * pr.w, pr.y + rect_.anchorMax.y * pr.h};
    Vec2 ref{Lerp(amin.x, amax.x, rect_.pivot.x), Lerp(amin.y, amax.y, rect_.pivot.y)};
    return ref + lp;
}

Rect GameObject::LocalRect() const
{
    Vec2 s = size();
    // The pivot is the local origin: a width of 200 with pivot 0.5 runs from -100 to 100.
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

Vec2 GameObject::ParentOffset() const
{
    Vec2 lp{localPosition_.x, localPosition_.y};
    if (!hasRect_ || !parent_ || !parent_->hasRect_) return lp;
    Rect pr = parent_->LocalRect();
    Vec2 amin{pr.x + rect_.anchorMin.x * pr.w, pr.y + rect_.anchorMin.y * pr.h};
    Vec2 amax{pr.x + rect_.anchorMax.x * pr.w, pr.y + rect_.anchorMax.y * pr.h};
    // The reference point lies between the anchors at the object's own pivot fraction. With a
    // parent from -100 to 100 and both anchors at 1 it is x = 100, so a local x of -10 gives 90.
    Vec2 ref{Lerp(amin.x, amax.x, rect_.pivot.x), Lerp(amin.y, amax.y, rect_.pivot.y)};
    return ref + lp;
}

Affine GameObject::LocalToWorld() const
{
    Vec2 off = ParentOffset();
    // The rightmost factor applies first: scale, then rotation about the pivot, then the offset in
    // the parent.
    Affine m = Affine::Translate(off.x, off.y) * Affine::RotateDegrees(localRotation_) *
               Affine::Scale(localScale_.x, localScale_.y);
    return parent_ ? parent_->LocalToWorld() * m : m;
}

Vec3 GameObject::position() const
{
    Vec2 p = LocalToWorld().Apply({0, 0});
    float z = 0;
    // Depth is a plain sum up the chain, untouched by rotation or scale; SetPosition subtracts the
    // same sum for the parents.
    for (const GameObject* o = this; o; o = o->parent_) z += o->localPosition_.z;
    return {p.x, p.y, z};
}

void GameObject::SetPosition(Vec3 world)
{
    Vec2 target{world.x, world.y};
    Vec2 inParent = parent_ ? parent_->LocalToWorld().Inverse().Apply(target) : target;
    Vec2 off = ParentOffset();
    Vec2 lp{localPosition_.x, localPosition_.y};
    // ParentOffset is the anchor reference plus the local position, so subtracting the latter
    // leaves the part that must be taken off the target.
    Vec2 anchorRef = off - lp;
    float parentZ = 0;
    for (const GameObject* o = parent_; o; o = o->parent_) parentZ += o->localPosition_.z;
    localPosition_ = {inParent.x - anchorRef.x, inParent.y - anchorRef.y, world.z - parentZ};
}

float GameObject::rotation() const
{
    float r = 0;
    // Degrees are added without wrapping, so 350 under a parent at 20 gives 370.
    for (const GameObject* o = this; o; o = o->parent_) r += o->localRotation_;
    return r;
}

Vec3 GameObject::lossyScale() const
{
    Vec3 s{1, 1, 1};
    for (const GameObject* o = this; o; o = o->parent_)
        s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
    return s;
}

}  // namespace engine
