#include "progression/MapListItemData.h"

#include <vector>

#include "core/PuzzleMatchManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "progression/LevelButton.h"
#include "progression/MapData.h"

namespace TRFramework {

MapListItemData::MapListItemData(engine::GameObject* obj, bool copy)
    : itemObj(copy && obj ? engine::GameObject::Instantiate(obj, obj->parent()) : obj)
{
}

void MapListItemData::RefreshUI()
{
    if (!listData || !itemObj) return;
    // The components cached for the entry belong to the object that showed it last; another
    // object of the pool would otherwise fog or clear the wrong chunk.
    if (listData->listObj != itemObj) listData->UIDic.clear();
    listData->listObj = itemObj;
    int maxReal = PuzzleMatchManager::instance ? PuzzleMatchManager::instance->gameMaxLevel : 600;
    std::vector<LevelButton*> buttons;
    itemObj->GetComponentsInChildren<LevelButton>(buttons, true);
    int number = listData->levelIndex;
    for (LevelButton* button : buttons) {
        button->numLevel = number;
        button->isFaker = number > maxReal;
        button->CheckSelfState();
        ++number;
    }
    if (auto* mask = dynamic_cast<engine::Image*>(listData->AddUIToDic("Mask", "Image", "Mask")))
        mask->SetEnabled(listData->isLastMap);
}

}  // namespace TRFramework
