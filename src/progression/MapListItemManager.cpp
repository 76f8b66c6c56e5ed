#include "progression/MapListItemManager.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/ScrollRect.h"
#include "engine/Tween.h"
#include "progression/MapList.h"

namespace TRFramework {

void MapListItemManager::InitData(engine::ScrollRect* scroll)
{
    scrollRect = scroll;
    selfRect = scroll ? scroll->gameObject() : nullptr;
    scrollContent = scroll ? scroll->content : nullptr;
    listDatas.clear();
    ClearList();
}

void MapListItemManager::AddListItem(std::unique_ptr<MapData> entry)
{
    if (!entry) return;
    // index_ always equals the entry's place in listDatas; lookups, the window and the positions
    // rely on it.
    entry->index_ = static_cast<int>(listDatas.size());
    listDatas.push_back(std::move(entry));
}

void MapListItemManager::RemoveListItem(int index)
{
    if (index < 0 || index >= static_cast<int>(listDatas.size())) return;
    // Items still pointing at the removed entry would bind a dangling record.
    std::erase_if(listItems, [&](const auto& item) {
        if (item->listData != listDatas[index].get()) return false;
        chunkPool.Release(item->itemObj);
        return true;
    });
    listDatas.erase(listDatas.begin() + index);
    for (int i = index; i < static_cast<int>(listDatas.size()); ++i) --listDatas[i]->index_;
    InitList();
}

void MapListItemManager::InitList()
{
    CalculateContentSize();
    // Rewinds the content to y 0 before the window is worked out, since both index methods read
    // that y.
    ClearConent();
    currLastItemIndex = GetListLastIndex();
    currFirstItemIndex = GetListFirstIndex();
    RenderList();
}

void MapListItemManager::CalculateContentSize()
{
    if (!scrollContent) return;
    float height = 0;
    for (const auto& entry : listDatas) height += entry->length;
    engine::Vec2 size = scrollContent->size();
    scrollContent->SetSize({size.x, height});
}

void MapListItemManager::ClearConent()
{
    currFirstItemIndex = 0;
    currLastItemIndex = 0;
    if (!scrollContent) return;
    engine::Vec3 p = scrollContent->localPosition();
    scrollContent->SetLocalPosition({p.x, 0, p.z});
}

namespace {

// Index of the first entry whose running length sum exceeds `edge`. An edge at or past the top
// of the map answers the last entry: answering the first would empty the window whenever the
// view rests against the map's end.
int EntryAtEdge(const std::vector<std::unique_ptr<MapData>>& entries, float edge)
{
    float sum = 0;
    for (const auto& entry : entries) {
        sum += entry->length;
        if (sum > edge) return entry->index_;
    }
    return entries.empty() ? 0 : entries.back()->index_;
}

}  // namespace

// The content moves down as the player climbs, so -y is the height of the view's lower edge. With
// entries of 1920 and y at -2000 the edge lies in entry 1, and currOffset widens the window below
// it. An empty list gives 0.
int MapListItemManager::GetListFirstIndex() const
{
    float y = scrollContent ? scrollContent->localPosition().y : 0;
    int index = EntryAtEdge(listDatas, -y) - currOffset;
    index = std::min(index, static_cast<int>(listDatas.size()) - 1);
    return std::max(index, 0);
}

// The upper edge is the view height minus y: 1920 + 2000 = 3920 lies in entry 2. The result is an
// exclusive end, so currOffset is what brings that entry into the window; the cap at the list size
// keeps RenderList within listDatas.
int MapListItemManager::GetListLastIndex() const
{
    float y = scrollContent ? scrollContent->localPosition().y : 0;
    float viewHeight = selfRect ? selfRect->size().y : 0;
    int index = EntryAtEdge(listDatas, viewHeight - y) + currOffset;
    return std::min(index, static_cast<int>(listDatas.size()));
}

bool MapListItemManager::CheckIsOutBounds()
{
    int first = GetListFirstIndex();
    int last = GetListLastIndex();
    if (first == currFirstItemIndex && last == currLastItemIndex) return false;
    currFirstItemIndex = first;
    currLastItemIndex = last;
    RenderList();
    return true;
}

void MapListItemManager::ClearPartList(int startIndex, int overIndex)
{
    for (int i = static_cast<int>(listItems.size()) - 1; i >= 0; --i) {
        int index = listItems[i]->listData ? listItems[i]->listData->index_ : -1;
        if (index >= startIndex && index <= overIndex) continue;
        chunkPool.Release(listItems[i]->itemObj);
        listItems.erase(listItems.begin() + i);
    }
}

void MapListItemManager::RenderList()
{
    ++renderCount;
    // The window's end is exclusive: the entry just past it gives its object back too, or a view
    // scrolled down would make a copy for an entry while the design's own object sits unseen.
    ClearPartList(currFirstItemIndex, currLastItemIndex - 1);
    MapList* owner = MapList::Instance;
    for (int k = currFirstItemIndex; k < currLastItemIndex; ++k) {
        if (GetListObjByIndex(k)) continue;
        MapData* entry = listDatas[k].get();
        engine::GameObject* obj = chunkPool.Take(owner ? owner->GetMapListItem(entry->mapIndex) : nullptr);
        if (!obj) continue;
        obj->SetActive(true);
        auto item = std::make_unique<MapListItemData>(obj);
        item->listData = entry;
        entry->isInit = true;
        MapListItemData* raw = item.get();
        listItems.push_back(std::move(item));
        raw->RefreshUI();
        obj->SetName(std::to_string(k));
        engine::Vec3 p = obj->localPosition();
        obj->SetLocalPosition({0, k * entry->length, p.z});
    }
    // An object no entry of the window holds would lie, unnumbered, over the entries shown.
    if (owner) chunkPool.ShowTakenOnly(owner->mapPrefabList);
}

void MapListItemManager::RefreshList()
{
    for (int k = currFirstItemIndex; k < currLastItemIndex; ++k)
        if (MapListItemData* item = GetListObjByIndex(k)) item->RefreshUI();
}

// A positive endPos moves the content down by that much, the sign the index methods expect. delay
// is the length of the tween, not a wait before it; 0 jumps at once. Neither way renders here: the
// window follows through CheckIsOutBounds.
void MapListItemManager::JumpIndexPos(float endPos, float delay)
{
    if (!scrollRect || !scrollContent) return;
    if (delay > 0) {
        engine::Tweens::LocalMoveY(scrollContent, -endPos, delay);
        return;
    }
    engine::Vec3 p = scrollContent->localPosition();
    scrollContent->SetLocalPosition({p.x, -endPos, p.z});
}

MapListItemData* MapListItemManager::GetListObjByIndex(int index) const
{
    for (const auto& item : listItems)
        if (item->listData && item->listData->index_ == index) return item.get();
    // RenderList takes nullptr as the sign that the entry still needs an object.
    return nullptr;
}

void MapListItemManager::ClearList()
{
    listItems.clear();
    chunkPool.ReleaseAll();
}

void MapListItemManager::ClearData()
{
    // Rendered items point into the entries.
    ClearList();
    listDatas.clear();
}

}  // namespace TRFramework
