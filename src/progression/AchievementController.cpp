/*
 * Keeps one status per achievement row, draws the rows and announces goals as they are reached.
 * EnsureRows makes the rows first and reads the statuses second, because the statuses are padded
 * to the number of rows. Opening the screen and the round's events call it too, so they need not
 * wait for the delayed start. After loading, changes made here go through EditAchi, which saves
 * them and refreshes the take-all button and the count. Announce then redraws the rows and queues
 * the card.
 */
#include "progression/AchievementController.h"

#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "core/Config.h"
#include "core/SceneManager.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "progression/AchievementTable.h"
#include "progression/AchievementTemplateController.h"
#include "ui/PlaySound.h"
#include "ui/PopupQueue.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

void AchievementController::Awake()
{
    instance = this;
    if (!Main && gameObject()) Main = gameObject()->GetComponent<engine::CanvasGroup>();
}

void AchievementController::Start()
{
    Invoke([this] { EnsureRows(); }, kInitDelay);
}

void AchievementController::OnDestroy()
{
    // A newer instance that has registered itself meanwhile stays registered.
    if (instance == this) instance = nullptr;
}

std::string AchievementController::DescribeJson() const
{
    return nlohmann::json{{"isShow", isShow},
                          {"rows", TemplateList.size()},
                          {"userAchi", UserAchi},
                          {"totalDone", TotalDone ? TotalDone->text : ""},
                          {"getAllShown", GetAll && GetAll->activeSelf()},
                          {"popUpShown", PopUp && PopUp->activeSelf()}}
        .dump();
}

void AchievementController::EnsureRows()
{
    // Existing rows mean the setup has run. If Template or ParentObj was not set, no rows were
    // made and the next call tries again.
    if (!TemplateList.empty()) return;
    InitAchi();
    InitUserData();
    // Progress made before the goals existed (or before a damaged string) counts at once.
    Announce(CheckMapGoals());
}

void AchievementController::InitAchi()
{
    if (!Template || !ParentObj) return;
    // A named list, so that the reference below has something to bind to; without a Config only
    // the fixed rows are made.
    const std::vector<std::string> noWorlds;
    const auto& worlds = Config::instance ? Config::instance->MapName : noWorlds;
    using TovrelGames::i18n::Lang;
    // The pattern is looked up with its "{0}" still in it; BuildTable puts the thresholds in
    // afterwards.
    std::vector<achievements::Row> table = achievements::BuildTable(worlds, Lang::Text(mapAchi));
    title.clear();
    des.clear();
    for (size_t i = 0; i < table.size(); ++i) {
        achievements::Row& entry = table[i];
        // The goals as the system language words them (the worlds' names come translated).
        entry.title = Lang::Text(entry.title);
        entry.des = Lang::Text(entry.des);
        title.push_back(entry.title);
        des.push_back(entry.des);
        engine::GameObject* obj = engine::GameObject::Instantiate(Template, ParentObj);
        obj->SetName("Achi" + std::to_string(i));
        obj->SetLocalScale(1);
        obj->SetActive(true);
        auto* row = obj->GetComponent<AchievementTemplateController>();
        if (!row) continue;
        row->controller = this;
        row->InitUI(int(i), entry.title, entry.des, entry.currentLevel, entry.blockLevel, entry.realLevel);
        TemplateList.push_back(row);
    }
}

void AchievementController::InitUserData()
{
    std::string stored = engine::Preferences::GetString(Key);
    std::string why;
    // Text with fewer statuses than rows comes back padded with Open, so worlds added since the
    // last save start unreached.
    auto statuses = achievements::Parse(stored, TemplateList.size(), &why);
    if (!statuses) {
        engine::Log::Error(std::string("AchievementController: \"") + Key + "\" holds \"" + stored + "\" (" + why +
                           "); every goal reads as open, the text is kept in \"" + DamagedKey + "\"");
        engine::Preferences::SetString(DamagedKey, stored);
        // Empty text has no part that can fail, so this parse does yield a list, with one Open per
        // row.
        statuses = achievements::Parse("", TemplateList.size());
    }
    UserAchi = std::move(*statuses);
    CheckUserData();
}

void AchievementController::ShowAchi()
{
    EnsureRows();
    isShow = true;
    screenpanel::SetShown(Main, true);
    // A goal reached while the screen was away (a level opened by the next-level button) counts.
    CheckMapGoals();
    // Draws what CheckMapGoals just marked. Its answer is dropped above, so those goals get no
    // card.
    CheckUserData();
    CheckGetAllBtn();
    checkTotalDoneAchi();
}

void AchievementController::HideAchi()
{
    isShow = false;
    screenpanel::SetShown(Main, false);
}

void AchievementController::OnBackClick()
{
    PlaySound(SoundManager::Click);
    HideAchi();
    // Without a SceneManager the player counts as having come from the home screen.
    bool fromHome = !SceneManager::instance || SceneManager::instance->PreviousScreen == SceneManager::ScreenEnum::Home;
    if (fromHome) {
        if (showHome) showHome();
    } else if (showStage) {
        showStage();
    }
}

void AchievementController::CheckUserData()
{
    if (SceneManager::instance) LastClearLevel = SceneManager::instance->PreLastLevel;
    // UserAchi may hold more statuses than there are rows, so both sizes bound the index.
    for (size_t i = 0; i < TemplateList.size() && i < UserAchi.size(); ++i) {
        AchievementTemplateController* row = TemplateList[i];
        row->CheckData(int(i), UserAchi[i]);
        row->ShowProgress(row->WonInWorld());
        // Only the order on screen changes: with rows 0 to 4 in order and 1 and 3 taken, they show
        // as 0, 2, 4, 1, 3. TemplateList keeps its order, so its indexes still match UserAchi.
        if (UserAchi[i] == achievements::Taken && row->gameObject()) row->gameObject()->SetAsLastSibling();
    }
}

bool AchievementController::CheckGetAllBtn()
{
    if (GetAll) GetAll->SetActive(false);
    for (size_t i = 0; i < TemplateList.size() && i < UserAchi.size(); ++i) {
        // Only Reached means a gift is waiting: Open is not earned yet and Taken has been handed
        // out.
        if (UserAchi[i] != achievements::Reached) continue;
        if (GetAll) GetAll->SetActive(true);
        return true;
    }
    return false;
}

void AchievementController::checkTotalDoneAchi()
{
    size_t done = 0;
    for (size_t i = 0; i < TemplateList.size() && i < UserAchi.size(); ++i)
        if (UserAchi[i] > achievements::Open) ++done;
    if (TotalDone) TotalDone->text = std::to_string(done) + "/" + std::to_string(TemplateList.size());
}

void AchievementController::OnGetAllClick()
{
    // Each row gets the call whatever its status; nothing is filtered here.
    for (AchievementTemplateController* row : TemplateList) row->OnThisGiftClick();
    PlaySound(SoundManager::Click);
}

void AchievementController::EditAchi(int index, int value)
{
    if (index < 0 || size_t(index) >= TemplateList.size()) return;
    // Any gap before the index is filled with Open, which keeps each status at its row's position.
    if (UserAchi.size() <= size_t(index)) UserAchi.resize(size_t(index) + 1, achievements::Open);
    UserAchi[size_t(index)] = value;
    SaveAchi();
    // What shows follows the change (the take-all button and the count).
    CheckGetAllBtn();
    checkTotalDoneAchi();
}

void AchievementController::SaveAchi()
{
    engine::Preferences::SetString(Key, achievements::Format(UserAchi));
}

bool AchievementController::isGetGift()
{
    for (size_t i = 0; i < TemplateList.size() && i < UserAchi.size(); ++i)
        if (TemplateList[i]->isGet(int(i), UserAchi[i])) return true;
    return false;
}

void AchievementController::showPopupGetAchi()
{
    if (PopUp) {
        PopUp->SetActive(true);
        PopUp->SetAsLastSibling();
        // The old countdown is dropped so that a card shown again gets its full kPopUpSeconds, not
        // what was left of the last one.
        StopRoutine("PopUp");
        StartRoutine(HidePopUpLater(), "PopUp");
    }
    PlaySound(SoundManager::Bonus);
}

engine::Routine AchievementController::HidePopUpLater()
{
    co_await engine::Seconds(kPopUpSeconds);
    if (PopUp) PopUp->SetActive(false);
}

void AchievementController::onButtonOkClick()
{
    PlaySound(SoundManager::Click);
    // The countdown ends with its card, so it has nothing left to hide later.
    StopRoutine("PopUp");
    if (PopUp) PopUp->SetActive(false);
}

void AchievementController::OnRoundWon()
{
    EnsureRows();
    std::vector<int> reached = CheckMapGoals();
    // The first win goes to the front because Announce names the first row and only counts the
    // others.
    if (ReachFixedGoal(achievements::kFirstWin)) reached.insert(reached.begin(), achievements::kFirstWin);
    Announce(reached);
}

void AchievementController::OnHintUsed()
{
    EnsureRows();
    if (ReachFixedGoal(achievements::kFirstHint)) Announce({achievements::kFirstHint});
}

void AchievementController::OnShuffleUsed()
{
    EnsureRows();
    if (ReachFixedGoal(achievements::kFirstShuffle)) Announce({achievements::kFirstShuffle});
}

std::vector<int> AchievementController::CheckMapGoals()
{
    std::vector<int> marked;
    // Starts after the fixed rows, which are reached by events and not by level.
    for (size_t i = achievements::kFixedRows; i < TemplateList.size() && i < UserAchi.size(); ++i) {
        if (!TemplateList[i]->isGet(int(i), UserAchi[i])) continue;
        EditAchi(int(i), achievements::Reached);
        marked.push_back(int(i));
    }
    return marked;
}

bool AchievementController::ReachFixedGoal(int row)
{
    // The cast turns a negative row into a huge number, so this test refuses it too. It also
    // answers false while no rows exist.
    if (size_t(row) >= UserAchi.size() || size_t(row) >= TemplateList.size()) return false;
    // A goal already Reached or Taken is left alone, so repeating the event neither offers its
    // gift again nor shows another card.
    if (UserAchi[size_t(row)] != achievements::Open) return false;
    EditAchi(row, achievements::Reached);
    return true;
}

void AchievementController::Announce(const std::vector<int>& rows)
{
    if (rows.empty()) return;
    // EditAchi refreshes only the button and the count; the rows themselves are redrawn here.
    CheckUserData();
    size_t first = size_t(rows.front());
    // The text is finished now and copied into the request, since the card may open after `rows`
    // is gone. A first win together with two world goals reads "First Game", then "+2 more", each
    // in the player's language.
    std::string text = first < title.size() ? title[first] : "";
    // The rows of one world share its name as their title, so the goal's own wording is needed to
    // tell them apart.
    if (first >= achievements::kFixedRows && first < des.size()) text += "\n" + des[first];
    if (rows.size() > 1) text += "\n" + TovrelGames::i18n::Lang::Format("+{0} more", rows.size() - 1);
    // The card waits its turn behind other pop-ups (the win's panel among them).
    PopupQueue::Request(
        "Achievement",
        [this, text] {
            if (PopUpText) PopUpText->text = text;
            showPopupGetAchi();
        },
        [this] { return PopUp && PopUp->activeSelf(); },
        false);  // a card above the board, which stays playable: the round's clock runs on
}
