#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

class AchievementController;

// A row of the achievement screen: the goal's title and description, a progress bar, the "new"
// badge while its gift waits, the taken mark once the gift is taken, and the reward button.
class AchievementTemplateController : public engine::Cloneable<AchievementTemplateController> {
public:
    // Listener label of the row's reward button.
    static constexpr const char* ClickLabel = "AchievementTemplateController.OnThisGiftClick";

    engine::Image* New = nullptr;          // the "new" badge
    engine::Image* Gift = nullptr;         // the taken-gift mark
    engine::Image* Get = nullptr;          // the progress fill
    engine::GameObject* GetObj = nullptr;  // the reward button
    engine::Text* Title = nullptr;
    engine::Text* Des = nullptr;
    engine::Text* Percent = nullptr;
    ::AchievementController* controller = nullptr;  // stores the taken status
    bool isBlock = false;
    int currentLevel = 0, blockLevel = 0, realLevel = 0;
    int index_ = 0;
    int sta = 0;

    // Stores the row number and the three levels; writes the title and the description.
    void InitUI(int index, const std::string& title, const std::string& des, int level, int block, int realLevel);
    // Draws the row for `status`: the badge, the mark, the fill, the percent text and whether the
    // reward button shows (a world row still open keeps what it shows).
    void CheckData(int index, int status);
    // A world row still open: how far the player got, from `wonInWorld` levels won of its world.
    void ShowProgress(int wonInWorld);
    // The levels of this row's world that the player has won (0 for the fixed rows).
    int WonInWorld() const;
    // Takes the row's gift when it waits: one hint, drawn and stored as taken.
    void OnThisGiftClick();
    // Whether the row counts as reached for `status` (see achievements::IsGet).
    bool isGet(int index, int status) const;

    void RemapReferences(const engine::CloneMap& map) override;
    std::string DescribeJson() const override;
};
