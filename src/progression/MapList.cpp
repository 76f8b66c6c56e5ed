/*
 * Turns a number of levels into a long strip of map entries, scrolls it to a level and moves a
 * marker there. Init empties the entry list, so CreatList has to follow it before StartListAtLevel
 * or JumpLevel: both work out their offset from the entries at once and leave the scrolling and
 * the marker to a routine over the next frames. The item manager fetches the design objects back
 * through Instance, so Awake must have run before anything is rendered.
 */
#include "progression/MapList.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ScrollRect.h"
#include "engine/Tween.h"
#include "progression/LevelAvatar.h"
#include "progression/LevelButton.h"

namespace TRFramework {

namespace {

constexpr float kEntryLength = 1920;
constexpr float kReferenceAspect = 1.7777778f;
const engine::Vec3 kAvatarLift{0, 0.8f, 0};
const char* const kValueListener = "MapList.OnRectValueChanged";

}  // namespace

void MapList::Awake()
{
    Instance = this;
}

void MapList::OnDestroy()
{
    if (Instance == this) Instance = nullptr;
}

void MapList::Init()
{
    mapListItemManager.InitData(map);
    if (map) {
        // The play action runs Init again on every visit; one listener is enough.
        map->onValueChanged.RemoveListener(kValueListener);
        map->onValueChanged.AddListener(kValueListener, [this](engine::Vec2 p) { OnRectValueChanged(p); });
        engine::GameObject* view = map->gameObject();
        // The height follows the screen's shape: 1080 by 1920 gives 1920 units, 1080 by 2400 gives
        // 2.222 / 1.778 * 1920 = 2400.
        float screenRatio = static_cast<float>(engine::Screen::height()) / std::max(1, engine::Screen::width());
        view->SetSize({view->size().x, screenRatio / kReferenceAspect * kEntryLength});
    }
    // A second visit keeps the marker it has, so the map never shows two of them.
    if (!avatar && avatarPrefab && map && map->content)
        avatar = engine::GameObject::Instantiate(avatarPrefab, map->content);
    if (avatar) avatar->SetActive(false);
}

int MapList::ButtonCount(int index) const
{
    if (index >= 0 && index < static_cast<int>(buttonCounts_.size())) return buttonCounts_[index];
    if (index < 0 || index >= static_cast<int>(mapPrefabList.size()) || !mapPrefabList[index]) return 0;
    std::vector<LevelButton*> buttons;
    mapPrefabList[index]->GetComponentsInChildren<LevelButton>(buttons, true);
    return static_cast<int>(buttons.size());
}

void MapList::CreatList(int maxLevel)
{
    // Emptied first, since ButtonCount would otherwise answer from the old cache instead of
    // counting the designs again.
    buttonCounts_.clear();
    int designs = static_cast<int>(mapPrefabList.size());
    int perPass = 0;
    for (int i = 0; i < designs; ++i) {
        buttonCounts_.push_back(ButtonCount(i));
        perPass += buttonCounts_.back();
    }
    mapListItemManager.ClearData();
    // An empty design list ends here too, which keeps the remainder below from dividing by zero.
    if (perPass == 0) {
        // No design carries a button: the list could never reach `maxLevel`.
        engine::Log::Error("MapList.CreatList: the map designs hold no level buttons");
        mapListItemManager.InitList();
        return;
    }
    if (maxLevel % designs != 0) maxLevel += maxLevel % designs;
    currMaxLevel = 1;
    int counter = 1;
    while (true) {
        for (int i = 0; i < designs; ++i) {
            auto entry = std::make_unique<MapData>();
            entry->loadPath = "LevelMap" + std::to_string(i);
            entry->length = kEntryLength;
            // Taken before the count is added, so it is the number of the entry's first button:
            // designs of 10 and 12 buttons give entries starting at 1, 11, 23 and 33.
            entry->levelIndex = currMaxLevel;
            entry->mapIndex = i;
            currMaxLevel += buttonCounts_[i];
            counter += buttonCounts_[i];
            entry->isLastMap = counter >= maxLevel && i == designs - 1;
            mapListItemManager.AddListItem(std::move(entry));
        }
        // `counter` is one past the last level built, so whole passes are added until `maxLevel`
        // has a button.
        if (maxLevel < counter) break;
    }
    // A pass ending exactly on `maxLevel` is followed by one more; only the true end is masked.
    auto& entries = mapListItemManager.listDatas;
    for (size_t k = 0; k + 1 < entries.size(); ++k) entries[k]->isLastMap = false;
    mapListItemManager.InitList();
    RefreshMapSprite();
}

engine::GameObject* MapList::GetMapListItem(int index)
{
    if (index < 0 || index >= static_cast<int>(mapPrefabList.size())) return nullptr;
    return mapPrefabList[index];
}

float MapList::LevelOffset(int level) const
{
    const auto& entries = mapListItemManager.listDatas;
    int before = 0;
    for (const auto& entry : entries) {
        int count = ButtonCount(entry->mapIndex);
        if (count > 0 && before + count >= level) {
            // `place` counts from 1 within the entry. With 10 buttons per entry a step is 192
            // units, so level 15 has place 5 in entry 1 and gives 1920 + 0 * 192, and level 17
            // gives 1920 + 2 * 192 = 2304.
            int place = level - before;
            return entry->index_ * kEntryLength + (place - count * 0.5f) * (static_cast<int>(kEntryLength) / count);
        }
        before += count;
    }
    // Beyond the built list: the end of the map.
    if (entries.empty()) return 0;
    int count = std::max(1, ButtonCount(entries.back()->mapIndex));
    return entries.back()->index_ * kEntryLength + (count * 0.5f) * (static_cast<int>(kEntryLength) / count);
}

void MapList::StartListAtLevel(int nowLevel, int preLevel, bool isSetCurrLevel, bool)
{
    NowLevel = nowLevel;
    PreLevel = preLevel;
    StartRoutine(WaitNextFrameDo(LevelOffset(nowLevel), isSetCurrLevel), "waitNextFrameDo");
}

void MapList::JumpLevel(int nowLevel, int maxLevel, bool isSetCurrLevel, bool)
{
    // The view goes to `nowLevel` but the marker to `maxLevel`; a PreLevel of 0 places it without
    // a walk.
    NowLevel = maxLevel;
    PreLevel = 0;
    StartRoutine(WaitNextFrameDo(LevelOffset(nowLevel), isSetCurrLevel), "waitNextFrameDo");
}

engine::Routine MapList::WaitNextFrameDo(float offset, bool isSetCurrLevel)
{
    co_await engine::EndOfFrame();
    mapListItemManager.JumpIndexPos(offset, 0);
    // The frame after the jump lets the window catch up, so that SetCurrLevel can find the
    // rendered button rather than a computed place.
    co_await engine::EndOfFrame();
    if (isSetCurrLevel) {
        SetCurrLevel();
        co_await engine::EndOfFrame();
    }
    co_await engine::EndOfFrame();
}

engine::GameObject* MapList::FindButtonObject(int level) const
{
    if (!map || !map->content) return nullptr;
    std::vector<LevelButton*> buttons;
    // Active buttons only: a chunk object that has left the window can still carry the numbers of
    // the entry it showed last.
    map->content->GetComponentsInChildren<LevelButton>(buttons, false);
    for (LevelButton* button : buttons)
        if (button->numLevel == level) return button->gameObject();
    return nullptr;
}

std::optional<engine::Vec3> MapList::LevelPosition(int level) const
{
    if (engine::GameObject* button = FindButtonObject(level)) return button->position();
    // Not in the window (the view was sent elsewhere in the same frames): the button stands
    // where its design puts it, in the entry that holds the level.
    if (!map || !map->content) return std::nullopt;
    int before = 0;
    for (const auto& entry : mapListItemManager.listDatas) {
        const int count = ButtonCount(entry->mapIndex);
        if (count <= 0 || before + count < level) {
            before += count;
            continue;
        }
        engine::GameObject* design = mapPrefabList[static_cast<size_t>(entry->mapIndex)];
        std::vector<LevelButton*> buttons;
        design->GetComponentsInChildren<LevelButton>(buttons, true);
        // Zero-based, in the same button order RefreshUI numbers by. A level below 1 wraps to a
        // huge unsigned value and so ends in nullopt as well.
        const size_t place = static_cast<size_t>(level - before - 1);
        if (place >= buttons.size()) return std::nullopt;
        const float unitsPerEntry = map->content->lossyScale().y * kEntryLength;
        // The design's object may be standing at another entry, so its button is shifted by the
        // difference: an object at y 3840 is at entry 2, and a level in entry 5 lies 3 entries
        // higher.
        const float entriesAway = entry->index_ - design->localPosition().y / kEntryLength;
        return buttons[place]->gameObject()->position() + engine::Vec3{0, entriesAway * unitsPerEntry, 0};
    }
    return std::nullopt;
}

void MapList::SetCurrLevel()
{
    if (map) map->vertical = false;
    engine::Vec3 fromPos = PreLevel != 0 ? LevelPosition(PreLevel).value_or(engine::Vec3{}) : engine::Vec3{};
    engine::Vec3 toPos = LevelPosition(NowLevel).value_or(engine::Vec3{});
    // Each way out of this method has to reach this, or scrolling stays locked: at once when there
    // is no walk, otherwise when the walk completes.
    auto resume = [this] {
        if (avatar)
            if (auto* marker = avatar->GetComponent<LevelAvatar>()) marker->floating = true;
        if (map) map->vertical = true;
    };
    if (!avatar) {
        resume();
        return;
    }
    // A walk starts from a still marker; a walk still under way gives way to the new one.
    engine::Tweens::KillTarget(avatar);
    if (auto* marker = avatar->GetComponent<LevelAvatar>()) marker->floating = false;
    avatar->SetActive(true);
    if (PreLevel == 0) {
        avatar->SetPosition(toPos + kAvatarLift);
        avatar->SetAsLastSibling();
        resume();
        return;
    }
    avatar->SetPosition(fromPos + kAvatarLift);
    engine::Vec3 scale = avatar->localScale();
    auto walk = engine::Tweens::NewSequence();
    // x and y keep their values, so the marker stays at the old level for half a second before it
    // moves.
    walk->Append(engine::Tweens::Scale(avatar, engine::Vec3{scale.x, scale.y, 1}, 0.5f));
    walk->Append(engine::Tweens::Move(avatar, toPos + kAvatarLift, 0.8f));
    walk->SetTarget(avatar);
    walk->OnComplete(resume);
}

void MapList::RefreshList()
{
    mapListItemManager.RefreshList();
}

void MapList::RefreshMapSprite()
{
    const auto& manager = mapListItemManager;
    // The end index is exclusive. When two entries in the window share a design, its single
    // decoration ends up on the later one.
    for (int k = manager.currFirstItemIndex; k < manager.currLastItemIndex; ++k) {
        MapData* entry = manager.listDatas[k].get();
        if (entry->mapIndex < 0 || entry->mapIndex >= static_cast<int>(mapSpriteList.size())) continue;
        engine::GameObject* decoration = mapSpriteList[entry->mapIndex];
        if (!decoration || !entry->listObj) continue;
        decoration->SetLocalPosition(entry->listObj->localPosition());
    }
}

void MapList::OnRectValueChanged(engine::Vec2)
{
    // CheckIsOutBounds also renders the new window, so the decorations are placed after the chunk
    // objects have moved.
    if (mapListItemManager.CheckIsOutBounds()) RefreshMapSprite();
}

void MapList::ShowOrHide(bool state)
{
    for (engine::GameObject* cloud : Clouds)
        if (cloud) cloud->SetActive(state);
}

void MapList::RecycleItem(MapListItemData*) {}

}  // namespace TRFramework
