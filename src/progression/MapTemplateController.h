#pragma once
#include <memory>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

class MapStageController;

// A world card of the stage screen: one block of campaign levels, locked until every level of
// the block before it is cleared, showing how many levels remain or how far the player got.
class MapTemplateController : public engine::Cloneable<MapTemplateController> {
public:
    // Listener label of the card's button.
    static constexpr const char* ClickLabel = "MapTemplateController.OnThisMapClick";

    ::MapStageController* MapController = nullptr;
    engine::Image* Bg = nullptr;
    std::shared_ptr<const engine::Sprite> LockBg, UnlockBg;
    engine::Image* LockIcon = nullptr;       // shown only while locked
    engine::Image* MainBg = nullptr;         // shown only while locked
    engine::GameObject* So = nullptr;        // the progress group
    engine::GameObject* LockText = nullptr;  // the lock group
    engine::Text* Lock = nullptr;            // "N to unlock"
    engine::Text* SoNumber = nullptr;        // "cleared/L"
    engine::Text* Name = nullptr;
    int Index_ = 0;
    bool isLock = false;

    // Draws the card of world `index` from the progress records.
    void InitTemplate(int index);
    // A locked card shows the locked-world notice; an unlocked one selects its world and leaves
    // the stage screen (the scene opens the level pages on the same tap).
    void OnThisMapClick();

    void RemapReferences(const engine::CloneMap& map) override;
};
