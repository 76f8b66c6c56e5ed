#pragma once
#include <memory>
#include <vector>

#include "core/MapData.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Text.h"

// A level cell of the level pages: the level's place in its world in digit sprites, a lock cover,
// the cleared star with the best time, and a gift mark on every fifth level not yet cleared.
// Tapping an unlocked cell starts its level.
class TemplateLevelController : public engine::Cloneable<TemplateLevelController> {
public:
    // Listener label of the cell's button.
    static constexpr const char* ClickLabel = "TemplateLevelController.OnThisLevelClick";

    std::vector<std::shared_ptr<const engine::Sprite>> LevelNumber;  // digit sprites, index = digit
    std::vector<engine::Image*> LevelName;                           // digit images, left to right
    engine::Image* Star = nullptr;                                   // cleared mark
    engine::Image* BgLevel = nullptr;                                // lock cover
    engine::Text* BestTime = nullptr;
    engine::Image* Gift = nullptr;
    int level = 0;  // place in its world, 1..60
    MapData CurrentData;
    bool hasData = false;  // whether a record was drawn

    // Draws the cell for record `data`.
    void InitData(const MapData& data);
    // Starts the cell's level unless it has no record or the record is locked.
    void OnThisLevelClick();

    void RemapReferences(const engine::CloneMap& map) override;
};
