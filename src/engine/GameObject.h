#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Component;
class GameObject;
namespace internal {
void DestroyComponentNow(Component* component);
void DestroyObjectNow(GameObject* obj);
}  // namespace internal

class Scene;

// Layout of a UI object inside its parent's rectangle, in canvas units (reference pixels).
// With anchors together the object has `sizeDelta` as its size; with anchors apart it stretches.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
};

// Maps objects and components of a prototype to their copies during Instantiate.
struct CloneMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    GameObject* Map(GameObject* o) const
    {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    template <class T>
    T* Map(T* c) const
    {
        if (!c) return c;
        auto it = components.find(c);
        return it == components.end() ? c : static_cast<T*>(it->second);
    }
};

// A node of the scene tree: a name, a parent owning it, ordered children, an active flag, a
// transform and components. Sibling order is draw order. Destruction is deferred to the end of
// the frame and takes the children along.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // Creates an object under `parent`, or as a root of the active scene when parent is null.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Creates a UI object (with a rect) under `parent`.
    static GameObject* CreateUI(const std::string& name, GameObject* parent, Vec2 size = {100, 100});
    // Copies `prototype` with its children and components under `parent` (root when null).
    static GameObject* Instantiate(const GameObject* prototype, GameObject* parent = nullptr);
    // Deferred destruction at the end of the frame (delay 0) or after `delay` seconds.
    static void Destroy(GameObject* obj, float delay = 0);
    static void Destroy(Component* component);
    // Finds an active object by name or "/" path across the loaded scenes.
    static GameObject* Find(const std::string& pathOrName);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    std::string Path() const;  // "/"-joined names from the root

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* newParent, bool keepWorldPosition = false);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Child by name, or descendant by "a/b/c" path (relative to this object).
    GameObject* FindChild(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject* ancestor) const;
    GameObject* Root();
    Scene* scene() const { return scene_; }

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return pendingDestroy_; }
    // Counts the changes to the hierarchy: an object or a component added or removed, a new
    // parent, a new sibling order, an activity change. While it stays the same, the objects and
    // components active in the hierarchy, and their order, are what they were.
    static uint64_t HierarchyChanges() { return hierarchyChanges_; }

    // Transform: local values relative to the parent; world position through the parents.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s, s}; }
    float localRotation() const { return localRotation_; }  // degrees about the view axis
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 position() const;  // world units
    void SetPosition(Vec3 world);
    float rotation() const;  // world degrees
    Vec3 lossyScale() const;
    // Local -> world map. For UI objects the local frame has its origin at the pivot.
    Affine LocalToWorld() const;
    Vec2 WorldToLocal(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }

    // UI rectangle (present on UI objects).
    bool hasRect() const { return hasRect_; }
    RectTransform& rect();  // adds a rect when missing
    const RectTransform& rect() const;
    Vec2 size() const;  // current size in canvas units (stretching applied)
    void SetSize(Vec2 size);
    // The rectangle in local coordinates (origin at the pivot).
    Rect LocalRect() const;
    // Local offset of the pivot from the parent's pivot, from localPosition and the anchors.
    Vec2 ParentOffset() const;
    // size() and ParentOffset() for a walk down the tree that already knows the parent's size
    // (null when the parent has no rect), so each object is measured once rather than once for
    // every descendant. The answers are the same to the bit.
    Vec2 SizeUnder(const Vec2* parentSize) const;
    Vec2 ParentOffsetUnder(const Vec2* parentSize) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), {});
        return raw;
    }
    // Adds a component, lets `init` set its fields (as a scene file would), then runs Awake.
    template <class T>
    T* AddComponentWith(const std::function<void(T&)>& init)
    {
        auto c = std::make_shared<T>();
        T* raw = c.get();
        Attach(std::move(c), [&] { init(*raw); });
        return raw;
    }
    template <class T>
    T* GetComponent() const
    {
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyed_) return p;
        return nullptr;
    }
    // GetComponent for the few kinds asked for by every frame's walk of the interface (canvas
    // groups, masks, images, texts): the answer is kept until a component is added to this object
    // or removed from it. (Changes elsewhere in the hierarchy leave it standing: a match that
    // clears two tiles does not send every other object of the screen through its casts again.)
    template <class T>
    T* GetComponentRemembered() const
    {
        if (rememberedAt_ != componentChanges_) {
            rememberedCount_ = 0;
            rememberedAt_ = componentChanges_;
        }
        const std::type_info* kind = &typeid(T);
        for (int i = 0; i < rememberedCount_; ++i)
            if (remembered_[i].kind == kind) return static_cast<T*>(remembered_[i].component);
        T* found = GetComponent<T>();
        if (rememberedCount_ < kRemembered) remembered_[rememberedCount_++] = {kind, found};
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto p = GetComponent<T>()) return p;
        for (auto& ch : children_)
            if (auto p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto p = o->GetComponent<T>()) return p;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeSelf_) return;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyed_) out.push_back(p);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // A weak handle that turns empty once the object is gone.
    std::weak_ptr<GameObject> Weak() { return weak_from_this(); }

    // Visits this object and its descendants in hierarchy order.
    void Visit(const std::function<void(GameObject&)>& fn);

private:
    friend class Engine;
    friend void internal::DestroyComponentNow(Component*);
    friend void internal::DestroyObjectNow(GameObject*);
    friend class Scene;
    friend class SceneSystem;
    friend class Component;
    explicit GameObject(std::string name) : name_(std::move(name)) {}
    void Attach(std::shared_ptr<Component> c, const std::function<void()>& init);
    void PropagateActive(bool nowActive);
    void DestroyNow();  // runs OnDisable/OnDestroy for the subtree and detaches it
    // Puts a new object last under `parent`, or last among the active scene's roots.
    static void Adopt(std::shared_ptr<GameObject> obj, GameObject* parent);
    static GameObject* CloneTree(const GameObject* src, GameObject* parent, CloneMap& map);

    std::string name_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    static inline uint64_t hierarchyChanges_ = 0;
    static inline uint64_t drawLists_ = 0;  // draw lists built so far
    static inline size_t drawnFrom_ = 0;    // items of the last draw list below this index were covered
    uint64_t drawnIn_ = 0;                  // the last draw list that had an item of this object
    size_t drawnAt_ = 0;                    // the index its first item had there, before the cover cut
    static constexpr int kRemembered = 4;
    struct Remembered {
        const std::type_info* kind;
        Component* component;
    };
    mutable Remembered remembered_[kRemembered]{};
    mutable uint64_t rememberedAt_ = ~uint64_t(0);
    uint64_t componentChanges_ = 0;  // components added to or removed from this object
    mutable int rememberedCount_ = 0;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    bool hasRect_ = false;
    RectTransform rect_{};
};

template <class T>
T* Component::GetComponent() const
{
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
