#pragma once

namespace engine {
class GameObject;
}

namespace TRFramework {

struct MapData;

// A rendered entry: the chunk-design object showing one map entry for now.
class MapListItemData {
public:
    // Wraps `obj` itself; with `copy` set, wraps a fresh copy of it instead.
    explicit MapListItemData(engine::GameObject* obj, bool copy = false);

    engine::GameObject* itemObj = nullptr;
    MapData* listData = nullptr;
    bool isInPool = false;

    // The object showing the entry.
    engine::GameObject* ItemObj() const { return itemObj; }
    // Binds the object to `listData`: numbers its level buttons from the entry's first level and
    // shows the "Mask" child only on the last entry.
    void RefreshUI();
};

}  // namespace TRFramework
