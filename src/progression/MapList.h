#pragma once
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "progression/MapListItemManager.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace TRFramework {

// The scrolling level map: builds the list of chunk entries for a level count, scrolls to a
// level and walks the avatar to the current level. A handful of chunk objects exist: each design's
// own object, and a copy of it only while a view tall enough to hold two entries of that design
// needs one. The manager moves and renumbers them as the view moves.
class MapList : public engine::Component {
public:
    static inline MapList* Instance = nullptr;

    std::vector<engine::GameObject*> mapPrefabList;  // chunk designs, each its pool's first object
    engine::GameObject* avatarPrefab = nullptr;
    std::vector<engine::GameObject*> mapSpriteList;  // one decoration per design; may hold nulls
    engine::GameObject* avatar = nullptr;
    MapListItemManager mapListItemManager;
    engine::ScrollRect* map = nullptr;
    std::vector<engine::GameObject*> Clouds;
    int currMaxLevel = 1;
    int NowLevel = 1;
    int PreLevel = 0;

    // Becomes the instance.
    void Awake() override;
    // Stops being the instance.
    void OnDestroy() override;

    // Hooks the scroll view, sizes the view to the screen and creates the hidden avatar.
    void Init();
    // Builds the entries for at least `maxLevel` levels, always ending on the last design.
    void CreatList(int maxLevel);
    // The chunk-design object `index`.
    engine::GameObject* GetMapListItem(int index);
    // Scrolls to `nowLevel` next frame; with `isSetCurrLevel` the avatar then goes to it (walking
    // from `preLevel` when that is not 0).
    void StartListAtLevel(int nowLevel, int preLevel, bool isSetCurrLevel, bool isSuccessLoad);
    // Scrolls to `nowLevel` while `maxLevel` stays the current level.
    void JumpLevel(int nowLevel, int maxLevel, bool isSetCurrLevel, bool isSuccessLoad);
    // Re-reads the level buttons' state of the window.
    void RefreshList();
    // Keeps each design's decoration on that design's object.
    void RefreshMapSprite();
    // Every scroll movement: renders a changed window.
    void OnRectValueChanged(engine::Vec2 position);
    // Shows or hides the clouds.
    void ShowOrHide(bool state);
    // No effect: the manager hands freed objects back to their pool itself.
    void RecycleItem(MapListItemData* item);

    // Button count of design `index` (0 for a missing design).
    int ButtonCount(int index) const;
    // The content offset that centres `level` in a 1920-unit view.
    float LevelOffset(int level) const;

private:
    engine::Routine WaitNextFrameDo(float offset, bool isSetCurrLevel);
    void SetCurrLevel();
    engine::GameObject* FindButtonObject(int level) const;
    // World position of `level`'s button: the rendered one, else where its design places it in
    // the entry that holds it; nullopt for a level the list does not hold.
    std::optional<engine::Vec3> LevelPosition(int level) const;
    std::vector<int> buttonCounts_;
};

}  // namespace TRFramework
