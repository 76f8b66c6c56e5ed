#pragma once
#include <memory>
#include <vector>

#include "progression/ChunkPool.h"
#include "progression/MapData.h"
#include "progression/MapListItemData.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace TRFramework {

// Keeps the map's entries and the window of them that holds an object: the content size, which
// entries are in view, and moving chunk objects to the entries that come into view. Every entry
// of the window has an object of its own, taken from its design's pool, so a view that holds two
// entries of one design shows both.
class MapListItemManager {
public:
    engine::ScrollRect* scrollRect = nullptr;
    engine::GameObject* selfRect = nullptr;       // the scroll view's own rectangle
    engine::GameObject* scrollContent = nullptr;  // the scroll content
    std::vector<std::unique_ptr<MapData>> listDatas;
    std::vector<std::unique_ptr<MapListItemData>> listItems;
    int currFirstItemIndex = 0;  // inclusive
    int currLastItemIndex = 0;   // exclusive
    int currOffset = 1;          // margin of entries added to the window
    float currListOffset = 0;
    bool isHorizontal = false;
    int renderCount = 0;  // RenderList runs, for the scroll benchmark
    ChunkPool chunkPool;  // the objects the entries of the window are shown by

    // Stores the scroll view, its rectangle and content; starts with no entries.
    void InitData(engine::ScrollRect* scroll);
    // Appends `entry` with its position as `index_`.
    void AddListItem(std::unique_ptr<MapData> entry);
    // Drops the entry at `index`, renumbers the later ones and rebuilds the window.
    void RemoveListItem(int index);
    // Sizes the content, resets the view to the start and renders the first window.
    void InitList();
    // Content height = the sum of the entries' lengths.
    void CalculateContentSize();
    // Empties the window and moves the content back to the start of the map.
    void ClearConent();
    // First entry of the window: one below the entry at the view's bottom edge.
    int GetListFirstIndex() const;
    // End of the window (exclusive): one past the entry at the view's top edge, plus the margin.
    int GetListLastIndex() const;
    // Recomputes the window; when it changed, renders it and answers true.
    bool CheckIsOutBounds();
    // Frees items outside the window and places design objects at the window's new entries.
    void RenderList();
    // Frees every item whose entry lies below `startIndex` or above `overIndex`, handing its
    // object back to the pool.
    void ClearPartList(int startIndex, int overIndex);
    // Rebinds every item of the window to its entry (after progress changed).
    void RefreshList();
    // Moves the content so that `endPos` units of the map lie below the view (tweened over `delay`).
    void JumpIndexPos(float endPos, float delay);
    // The rendered item of entry `index`, or nullptr.
    MapListItemData* GetListObjByIndex(int index) const;
    // Forgets every rendered item; their objects go back to the pool.
    void ClearList();
    // Forgets every entry.
    void ClearData();
};

}  // namespace TRFramework
