#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Text.h"

class AchievementTemplateController;

// The achievement screen: one row per fixed goal (first win, first hint, first shuffle) and four
// per world, each offering one hint once reached; the gifts are taken one by one or all at once.
// The statuses persist in "USER_ACHI", written on every change. Goals are reached through
// OnRoundWon / OnHintUsed / OnShuffleUsed (the round's hooks, set in the scene), which announce
// them with PopUp whether the screen shows or not.
class AchievementController : public engine::Component {
public:
    static inline AchievementController* instance = nullptr;
    static constexpr const char* Key = "USER_ACHI";
    // Where a "USER_ACHI" that cannot be read is kept before anything overwrites it.
    static constexpr const char* DamagedKey = "USER_ACHI_DAMAGED";
    // Seconds after the first activation when the rows are made.
    static constexpr float kInitDelay = 0.5f;
    // The card announcing a reached goal goes by itself after this long, like a toast.
    static constexpr float kPopUpSeconds = 5.0f;

    engine::CanvasGroup* Main = nullptr;
    std::vector<AchievementTemplateController*> TemplateList;
    engine::GameObject* Template = nullptr;   // the row prototype (inactive)
    engine::GameObject* ParentObj = nullptr;  // parent of the rows
    engine::GameObject* GetAll = nullptr;     // the take-all button
    engine::GameObject* PopUp = nullptr;      // announces a reached goal
    engine::Text* PopUpText = nullptr;        // the goal the pop-up names
    engine::Text* TotalDone = nullptr;
    std::vector<int> UserAchi;  // one status per row (more when more were stored)
    int LastClearLevel = 0;
    std::vector<std::string> title, des;
    std::string mapAchi = "Clear {0} level in map";
    bool isShow = false;
    // Show the stage screen / the home screen on the way back (set in the scene). Empty: nothing.
    std::function<void()> showStage, showHome;

    void Awake() override;
    // Makes the rows kInitDelay seconds after the screen first becomes active.
    void Start() override;
    void OnDestroy() override;
    std::string DescribeJson() const override;

    // Builds the table and one row per entry from Template under ParentObj.
    void InitAchi();
    // Reads "USER_ACHI" into UserAchi (one status per row) and redraws; text that does not read
    // back counts as absent, is logged and kept under DamagedKey.
    void InitUserData();
    // Shows the screen with its rows, the take-all button and the count brought up to date.
    void ShowAchi();
    void HideAchi();
    // Click; hides the screen; the stage screen unless the player came from the home screen.
    void OnBackClick();
    // Redraws every row from UserAchi; rows whose gift was taken sink to the end.
    void CheckUserData();
    // Shows GetAll when any gift waits, and answers whether one does.
    bool CheckGetAllBtn();
    // TotalDone = "reached/rows".
    void checkTotalDoneAchi();
    // Takes every waiting gift in row order, then the click.
    void OnGetAllClick();
    // Stores `value` as the status of row `index` (ignored outside the rows) and saves.
    void EditAchi(int index, int value);
    // Writes UserAchi to "USER_ACHI".
    void SaveAchi();
    // Whether any row counts as reached.
    bool isGetGift();
    // Shows PopUp with the Bonus sound.
    void showPopupGetAchi();
    // Click; hides PopUp.
    void onButtonOkClick();

    // The round's events: each reaches its fixed goal the first time; a win also reaches the
    // world goals its level got to. A goal reached is stored, drawn and announced at once.
    void OnRoundWon();
    void OnHintUsed();
    void OnShuffleUsed();
    // Marks every world goal the highest level reached has got to; answers the goals marked.
    std::vector<int> CheckMapGoals();

private:
    engine::Routine HidePopUpLater();
    // The rows and statuses, made now when the delayed start has not run yet.
    void EnsureRows();
    // Marks fixed goal `row` reached when still open; answers whether it was.
    bool ReachFixedGoal(int row);
    // Redraws what shows and announces `rows` (nothing when empty).
    void Announce(const std::vector<int>& rows);
};
