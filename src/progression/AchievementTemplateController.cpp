/*
 * Draws one row of the achievement screen and pays out its gift. InitUI stores the row number and
 * the levels, CheckData stores the status in sta, and ShowProgress reads both, so it has to come
 * after them. A click on a waiting gift marks the row taken, adds one hint, redraws the row and
 * hands the status to the controller for storing.
 */
#include "progression/AchievementTemplateController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "core/SceneManager.h"
#include "engine/Button.h"
#include "progression/AchievementController.h"
#include "progression/AchievementTable.h"
#include "ui/PlaySound.h"
#include "ui/SoundManager.h"

namespace {

// Replaces only the alpha of an image's colour.
void SetAlpha(engine::Image* image, float alpha)
{
    if (image) image->color.a = alpha;
}

}  // namespace

void AchievementTemplateController::InitUI(int index, const std::string& title, const std::string& des, int level,
                                           int block, int real)
{
    index_ = index;
    currentLevel = level;
    blockLevel = block;
    realLevel = real;
    if (Title) Title->text = title;
    if (Des) Des->text = des;
}

void AchievementTemplateController::CheckData(int index, int status)
{
    // Shown first and hidden again further down when the gift is taken, so a row drawn anew as
    // open gets its greyed button back.
    if (GetObj) GetObj->SetActive(true);
    isBlock = false;
    sta = status;
    bool fixed = index < achievements::kFixedRows;
    if (status == achievements::Reached || status == achievements::Taken) {
        bool taken = status == achievements::Taken;
        SetAlpha(New, taken ? 0 : 1);
        SetAlpha(Gift, taken ? 1 : 0);
        if (Get) Get->fillAmount = 1;
        if (Percent) Percent->text = TovrelGames::i18n::Lang::Text("GET !");
        if (GetObj) GetObj->SetActive(!taken);
    } else if (fixed) {
        SetAlpha(New, 0);
        SetAlpha(Gift, 0);
        if (Get) Get->fillAmount = 0;
        if (Percent) Percent->text = "0/1";
    }
    // Only a waiting gift can be taken; the button shows greyed until then.
    if (auto* button = GetObj ? GetObj->GetComponent<engine::Button>() : nullptr)
        button->interactable = status == achievements::Reached;
}

// Leaves fixed rows and rows already reached or taken as CheckData drew them; the test on
// currentLevel also keeps a zero out of the division below. With a threshold of 40, 15 levels won
// give a fill of 0.375 and "15/40", while 47 won are cut to "40/40".
void AchievementTemplateController::ShowProgress(int wonInWorld)
{
    if (index_ < achievements::kFixedRows || sta != achievements::Open || currentLevel <= 0) return;
    int done = std::clamp(wonInWorld, 0, currentLevel);
    if (Get) Get->fillAmount = float(done) / float(currentLevel);
    if (Percent) Percent->text = std::to_string(done) + "/" + std::to_string(currentLevel);
}

// Counts the records with at least one star among the 60 levels after blockLevel: with blockLevel
// 60 these are levels 61 to 120.
int AchievementTemplateController::WonInWorld() const
{
    if (index_ < achievements::kFixedRows || !SceneManager::instance) return 0;
    const auto& records = SceneManager::instance->AllMapData;
    return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const MapData& record) {
        return record.Level > blockLevel && record.Level <= blockLevel + achievements::kLevelsPerWorld &&
               record.Star > 0;
    }));
}

void AchievementTemplateController::OnThisGiftClick()
{
    if (sta != achievements::Reached) return;
    PlaySound(SoundManager::Click);
    // Set before the hint is paid, so that a further click finds the gift taken and returns at the
    // test above.
    sta = achievements::Taken;
    if (SceneManager::instance) SceneManager::instance->AddHint(1);
    CheckData(index_, achievements::Taken);
    if (controller) controller->EditAchi(index_, achievements::Taken);
}

// The levels won are counted for index_, so the answer fits only when index is this row's own
// number.
bool AchievementTemplateController::isGet(int index, int status) const
{
    achievements::Row row;
    row.currentLevel = currentLevel;
    row.blockLevel = blockLevel;
    row.realLevel = realLevel;
    return achievements::IsGet(index, status, row, WonInWorld());
}

void AchievementTemplateController::RemapReferences(const engine::CloneMap& map)
{
    // GetObj is mapped before its button is looked up, since the lookup would otherwise find the
    // prototype's button.
    New = map.Map(New);
    Gift = map.Map(Gift);
    Get = map.Map(Get);
    GetObj = map.Map(GetObj);
    Title = map.Map(Title);
    Des = map.Map(Des);
    Percent = map.Map(Percent);
    // A copied row's button must take the copy's gift, not the prototype's.
    if (auto* button = GetObj ? GetObj->GetComponent<engine::Button>() : nullptr) {
        button->onClick.RemoveListener(ClickLabel);
        button->onClick.AddListener(ClickLabel, [this] { OnThisGiftClick(); });
    }
}

std::string AchievementTemplateController::DescribeJson() const
{
    return nlohmann::json{{"index", index_},
                          {"status", sta},
                          {"title", Title ? Title->text : ""},
                          {"percent", Percent ? Percent->text : ""},
                          {"rewardShown", GetObj && GetObj->activeSelf()}}
        .dump();
}
