/*
 * Hands out scene objects for map chunks and reuses them. Take marks an object as taken, Release
 * and ReleaseAll only clear that mark, and existing objects are not shown or hidden until
 * ShowTakenOnly matches their active state to the mark, so that call comes last. The pool holds
 * plain pointers and destroys nothing.
 */
#include "progression/ChunkPool.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace TRFramework {

ChunkPool::Design& ChunkPool::DesignOf(engine::GameObject* prototype)
{
    for (Design& design : designs_)
        if (design.prototype == prototype) return design;
    // The design's own object is the first instance and starts free, so three entries of one
    // design need only two copies.
    designs_.push_back({prototype, {{prototype, false}}});
    return designs_.back();
}

engine::GameObject* ChunkPool::Take(engine::GameObject* design)
{
    if (!design) return nullptr;
    Design& pool = DesignOf(design);
    for (Instance& instance : pool.instances)
        if (!instance.taken) {
            instance.taken = true;
            return instance.obj;
        }
    engine::GameObject* copy = engine::GameObject::Instantiate(design, design->parent());
    // Among the chunks, below whatever the map draws over them (the avatar, decorations).
    if (design->parent()) copy->SetSiblingIndex(design->GetSiblingIndex() + 1);
    pool.instances.push_back({copy, true});
    return copy;
}

void ChunkPool::Release(engine::GameObject* obj)
{
    for (Design& design : designs_)
        for (Instance& instance : design.instances)
            if (instance.obj == obj) instance.taken = false;
}

void ChunkPool::ReleaseAll()
{
    for (Design& design : designs_)
        for (Instance& instance : design.instances) instance.taken = false;
}

void ChunkPool::ShowTakenOnly(const std::vector<engine::GameObject*>& designs)
{
    // Enters designs not used so far, so that their own objects are known to the pool and get
    // hidden too.
    for (engine::GameObject* design : designs)
        if (design) DesignOf(design);
    for (Design& design : designs_)
        for (Instance& instance : design.instances)
            if (instance.obj->activeSelf() != instance.taken) instance.obj->SetActive(instance.taken);
}

size_t ChunkPool::InstanceCount(const engine::GameObject* design) const
{
    auto it = std::find_if(designs_.begin(), designs_.end(), [&](const Design& d) { return d.prototype == design; });
    return it == designs_.end() ? 0 : it->instances.size();
}

}  // namespace TRFramework
