/*
 * Displays the rob targets, the two record histories and the attempt counter, and turns button
 * clicks into calls on RobManager. Data travels in a circle: a click sends a request through the
 * manager, and the Update methods fill the rows from the lists they are handed. winType remembers
 * which view is in front, 1 for the targets and 2 for the record view, and decides what Close
 * does. The history lists are kept as members because the scroll views' row callbacks read them by
 * index.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "rewards/RedPacketManager.h"
#include "rewards/rob/RobManager.h"
#include "rewards/rob/RobScreens.h"
#include "ui/PuzzleADManager.h"
#include "ui/WindowHelp.h"

namespace TR::Rob {

namespace {
void Tip(const std::string& text)
{
    PuzzleADManager::ShowTip(text);
}
void Bind(engine::Button* button, const std::string& label, std::function<void()> fn)
{
    if (button) button->onClick.AddListener(label, std::move(fn));
}
}  // namespace

void RobItem::Start()
{
    Bind(Rob, "RobItem.RobHandler", [this] { RobHandler(); });
}

void RobItem::UpdateShow(const RobModule& data)
{
    // The whole record is kept, since a later click on this row sends it as the chosen target.
    userData = data;
    switch (data.state) {
        case RobModule::kCanRob:
            // The same row is refilled with new targets, so a button hidden by an earlier result
            // has to come back and the old result text has to go.
            if (Rob) Rob->gameObject()->SetActive(true);
            if (Result) Result->text.clear();
            break;
        case RobModule::kRobbed:
            if (Result) Result->text = TovrelGames::i18n::Lang::Text(kRobbed);
            if (Rob) Rob->gameObject()->SetActive(false);
            break;
        case RobModule::kFailed:
            if (Result) Result->text = TovrelGames::i18n::Lang::Text(kFailed);
            if (Rob) Rob->gameObject()->SetActive(false);
            break;
        // An unknown state leaves the button and the result text as they were; the name and the
        // amount below are still updated.
        default:
            break;
    }
    if (PlayerName) PlayerName->text = ShownPlayerName(data.username);
    if (RobMoney) RobMoney->text = TovrelGames::i18n::Lang::Format("{0}元", AmountText(data.money));
}

void RobItem::RobHandler()
{
    auto* manager = RobManager::Instance();
    if (!manager) return;
    // Checked against the manager's counters before anything is sent: no attempts left, or ten
    // successes today, ends in the tip.
    if (!manager->CanRob()) {
        Tip(RobManager::kNoMoreTimes);
        return;
    }
    manager->Send_CGData_Rob_Result(userData);
}

namespace {
// Both history rows hold a name, an amount and a time.
template <class Row>
void RemapRow(Row& row, const engine::CloneMap& map)
{
    // A cloned row still holds the template's text pointers. Mapping them gives it its own texts;
    // otherwise the clones would write over one another.
    row.PlayerName = map.Map(row.PlayerName);
    row.RobMoney = map.Map(row.RobMoney);
    row.Time = map.Map(row.Time);
}

// Shows `data` on `row`, the amount after `sign` ("+" taken by the player, "-" taken from them).
template <class Row>
void ShowRecord(Row& row, const RobRecordEntity& data, const char* sign)
{
    if (row.PlayerName) row.PlayerName->text = ShownPlayerName(data.userName);
    // The sign is joined before formatting, so the templates passed to Format are "+{0}元" and
    // "-{0}元", not the plain "{0}元".
    if (row.RobMoney)
        row.RobMoney->text = TovrelGames::i18n::Lang::Format(sign + std::string("{0}元"), AmountText(data.param));
    if (row.Time) row.Time->text = WindowHelp::GetDate(data.createTime);
}
}  // namespace

void RobRecordItem::RemapReferences(const engine::CloneMap& map)
{
    RemapRow(*this, map);
}

void RobRecordItem::UpdateUpdateShow(const RobRecordEntity& _data)
{
    ShowRecord(*this, _data, "+");
}

void PassiveRobRecordItem::RemapReferences(const engine::CloneMap& map)
{
    RemapRow(*this, map);
}

void PassiveRobRecordItem::UpdateShow(const RobRecordEntity& _data)
{
    ShowRecord(*this, _data, "-");
}

void RobPopup::Awake()
{
    instance_ = this;
}

void RobPopup::OnDestroy()
{
    if (instance_ == this) instance_ = nullptr;
}

std::string RobPopup::DescribeJson() const
{
    // The tab is read from what is visible, not from a stored index, so a missing second panel
    // reports tab 0.
    const bool second = PassiveRobRecordObj && PassiveRobRecordObj->activeSelf();
    return nlohmann::json{{"winType", winType},
                          {"records", RobRecordEntitys.size()},
                          {"robbedRecords", PassiveRobRecordEntitys.size()},
                          {"tab", second ? 1 : 0}}
        .dump();
}

void RobPopup::Start()
{
    // A repeated call would add each listener again, and one click would then send its request
    // twice.
    if (bound_) return;
    bound_ = true;
    Bind(CloseButton, "RobPopup.Close", [this] { Close(); });
    Bind(AddTime, "RobPopup.AddTimesHandler", [this] { AddTimesHandler(); });
    Bind(ChangeButton, "RobPopup.ChangeHandler", [this] { ChangeHandler(); });
    Bind(RobRecordButton, "RobPopup.OpenRobRecord", [this] { OpenRobRecord(); });
    Bind(StartRob, "RobPopup.StartRob", [this] { SwitchRobAndPassiveRobRecord(0); });
    Bind(PassiveRobRecord, "RobPopup.PassiveRobRecord", [this] { SwitchRobAndPassiveRobRecord(1); });
}

void RobPopup::Show()
{
    // Nothing is drawn here; the popup keeps its earlier content until the reply is handled.
    if (auto* manager = RobManager::Instance()) manager->Send_CGData_Rob();
}

void RobPopup::ShowRob()
{
    if (RobContent) RobContent->SetActive(true);
    winType = 1;
}

void RobPopup::UpdateRobItems(const std::vector<RobModule>& _RobItems)
{
    // Stops at the shorter of the two lists. With six rows and four targets, the last two rows
    // keep what they showed before.
    for (size_t k = 0; k < RobItems.size() && k < _RobItems.size(); ++k)
        if (RobItems[k]) RobItems[k]->UpdateShow(_RobItems[k]);
}

void RobPopup::UpdateRobNumb(int _surplusRobNum)
{
    if (RobSurplusRobNum)
        RobSurplusRobNum->text = TovrelGames::i18n::Lang::Text(kSurplus) + std::to_string(_surplusRobNum);
}

void RobPopup::UpdateRobRecordItems(int _totalSuccessNum, const std::vector<RobRecordEntity>& _RobRecordItems)
{
    if (RobSuccess) RobSuccess->text = TovrelGames::i18n::Lang::Text(kSuccess) + std::to_string(_totalSuccessNum);
    // From now on Close leads back to the targets instead of closing the popup.
    winType = 2;
    if (RobRecordContent) RobRecordContent->SetActive(true);
    ShowTab(0);
    // Stored before the scroll view is filled, because the row callback reads the member and can
    // run after the argument is gone.
    RobRecordEntitys = _RobRecordItems;
    if (!shopSv) return;
    // An empty history clears the rows of an earlier one.
    shopSv->OpenControl(RobRecordItem, static_cast<int>(RobRecordEntitys.size()), kRecordRowHigh,
                        [this](int i, engine::GameObject* row) {
                            // The type is written with its namespace because the popup's member
                            // RobRecordItem, the row template passed above, hides it inside this
                            // class.
                            auto* item = row ? row->GetComponent<TR::Rob::RobRecordItem>() : nullptr;
                            // The callback reads the list as it is when it runs, so an index from
                            // a longer, earlier list is ignored.
                            if (item && i >= 0 && static_cast<size_t>(i) < RobRecordEntitys.size())
                                item->UpdateUpdateShow(RobRecordEntitys[static_cast<size_t>(i)]);
                        });
}

void RobPopup::UpdatePassiveRobRecordItems(const std::vector<RobRecordEntity>& _records)
{
    PassiveRobRecordEntitys = _records;
    // Done before the scroll view test, so the empty notice is right even when there is no list to
    // fill.
    if (PassiveEmpty) PassiveEmpty->SetActive(PassiveRobRecordEntitys.empty());
    if (!passiveSv) return;
    passiveSv->OpenControl(PassiveRobRecordTemplate, static_cast<int>(PassiveRobRecordEntitys.size()), kRecordRowHigh,
                           [this](int i, engine::GameObject* row) {
                               auto* item = row ? row->GetComponent<PassiveRobRecordItem>() : nullptr;
                               if (item && i >= 0 && static_cast<size_t>(i) < PassiveRobRecordEntitys.size())
                                   item->UpdateShow(PassiveRobRecordEntitys[static_cast<size_t>(i)]);
                           });
    // Collected anew after OpenControl, since filling the view can change its set of rows and
    // leave old pointers in this list.
    PassiveRobRecordItems.clear();
    for (const auto& child : passiveSv->all_child_list)
        if (auto* item = child.obj ? child.obj->GetComponent<PassiveRobRecordItem>() : nullptr)
            PassiveRobRecordItems.push_back(item);
}

void RobPopup::OpenRobRecord()
{
    // The record view does not open on the click; it appears when UpdateRobRecordItems is called
    // with the history.
    if (auto* manager = RobManager::Instance()) manager->Send_CGData_Rob_Record(kRecordOwn);
}

void RobPopup::OpenRobWindow(const RobModule& otherName)
{
    if (!RobWindo) return;
    auto* client = tovrel::RedPacketManager::Instance();
    // Without a client the id is 0 and the window shows the player as 用户0.
    const int64_t player = client ? client->GetPlayerId() : 0;
    WindowHelp::OpenWindow(RobWindo->gameObject());
    RobWindo->Show(TovrelGames::i18n::Lang::Format("用户{0}", player), otherName);
}

void RobPopup::StopRobHandler(const GCData_Rob_Trigger& _data)
{
    // The rows are brought up to date first, then the rob window is given the amount won.
    UpdateRobItems(_data.robList);
    if (RobWindo) RobWindo->StopRobHandler(_data.redMoney);
}

void RobPopup::AddTimesHandler()
{
    auto* manager = RobManager::Instance();
    if (!manager) return;
    // CanRob is not used here because it also refuses when no attempts are left, which is just
    // when a player wants to add one. The daily success limit alone blocks the video.
    if (manager->todaySuccessNum > RobManager::kMaxSuccessPerDay) {
        Tip(RobManager::kNoMoreTimes);
        return;
    }
    manager->ShowRewardVideo("Rob_Increase_times", [] {
        // The manager is looked up again because it may have been destroyed while the video
        // played; a captured pointer could dangle.
        if (auto* m = RobManager::Instance()) m->Send_CGData_Rob_Add();
    });
}

void RobPopup::ChangeHandler()
{
    auto* manager = RobManager::Instance();
    if (!manager) return;
    manager->ShowRewardVideo("Rob_Change", [] {
        // As with adding attempts, the request goes out from the video's callback, to whichever
        // manager exists by then.
        if (auto* m = RobManager::Instance()) m->Send_CGData_Rob_Change();
    });
}

void RobPopup::SwitchRobAndPassiveRobRecord(int state)
{
    ShowTab(state);
    // The first tab just becomes visible again, while the second asks for its history each time it
    // is chosen.
    if (state != 1) return;
    if (auto* manager = RobManager::Instance()) manager->Send_CGData_Rob_Record(kRecordRobbedBy);
}

void RobPopup::ShowTab(int state)
{
    if (RobObj) RobObj->SetActive(state == 0);
    if (PassiveRobRecordObj) PassiveRobRecordObj->SetActive(state == 1);
    if (switchImage && state >= 0 && static_cast<size_t>(state) < switchSprites.size())
        switchImage->sprite = switchSprites[static_cast<size_t>(state)];
    // Any state other than 1 puts the marker on the first tab's button.
    engine::Button* tab = state == 1 ? PassiveRobRecord : StartRob;
    if (switchImage && tab) {
        engine::Vec3 at = switchImage->gameObject()->localPosition();
        // Only x is taken from the button, so the marker slides sideways and keeps its own height
        // and depth.
        at.x = tab->gameObject()->localPosition().x;
        switchImage->gameObject()->SetLocalPosition(at);
    }
}

void RobPopup::Close()
{
    // Closing works in two steps: from the record view the first click returns to the targets, and
    // the next one closes the popup through the manager, which also stops the countdown and the
    // reply intake.
    if (winType != 2) {
        if (auto* manager = RobManager::Instance()) manager->CloseRobPopup();
        return;
    }
    if (RobRecordContent) RobRecordContent->SetActive(false);
    winType = 1;
}

}  // namespace TR::Rob
