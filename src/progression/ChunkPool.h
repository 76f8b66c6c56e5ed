#pragma once
#include <cstddef>
#include <vector>

namespace engine {
class GameObject;
}

namespace TRFramework {

// The objects that show the map's chunks, kept per design: the design's own object first, then
// the copies made when the window holds more entries of one design than there are objects for
// it (a view taller than one chunk). Each object shows at most one entry at a time; objects no
// entry holds are hidden, so that nothing unnumbered lies over the entries shown. Copies are
// made only on demand and kept for later, so their count stays at the most the window has
// ever needed at once.
class ChunkPool {
public:
    // A free object of `design` (the design itself first), now taken; a copy of it, placed
    // beside it in the draw order, when every object of the design is taken. Nullptr for no design.
    engine::GameObject* Take(engine::GameObject* design);
    // Frees `obj` for the next entry of its design; an object not taken is ignored.
    void Release(engine::GameObject* obj);
    // Frees every object.
    void ReleaseAll();
    // Shows the taken objects and hides the free ones, those of `designs` never taken included.
    void ShowTakenOnly(const std::vector<engine::GameObject*>& designs);
    // How many objects show `design`'s entries, the design itself included (0 before its first use).
    size_t InstanceCount(const engine::GameObject* design) const;

private:
    struct Instance {
        engine::GameObject* obj = nullptr;
        bool taken = false;
    };
    struct Design {
        engine::GameObject* prototype = nullptr;
        std::vector<Instance> instances;
    };
    Design& DesignOf(engine::GameObject* prototype);
    std::vector<Design> designs_;
};

}  // namespace TRFramework
