#include "rewards/WheelPopUp.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "config/Lang.h"
#include "core/PuzzleMatchManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "ui/BaseScene.h"
#include "ui/BubbleManager.h"
#include "ui/PuzzleADManager.h"

namespace {

void Tip(const std::string& text)
{
    engine::Log::Info("ShowTips:" + text);
    if (auto* toast = tovrel::BubbleManager::Instance()) toast->ShowTips(text);
}

void AddBoosters(int type, int amount)
{
    // Each booster type has its own stored counter, and a missing one counts as zero.
    const std::string key = "num_boosters_" + std::to_string(type);
    engine::Preferences::SetInt(key, engine::Preferences::GetInt(key, 0) + amount);
}

}  // namespace

void WheelData::SetData(std::shared_ptr<const engine::Sprite> icon, const std::string& desc)
{
    if (rewardIcon) rewardIcon->sprite = std::move(icon);
    if (rewardDesc) rewardDesc->text = desc;
}

int WheelPopUp::Count() const
{
    return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->wheelCount : count_;
}

void WheelPopUp::SetCount(int count)
{
    // The local copy is written as well, so Count still has an answer when there is no manager.
    count_ = count;
    if (PuzzleMatchManager::instance) PuzzleMatchManager::instance->wheelCount = count;
}

void WheelPopUp::Start()
{
    SetUp();
    Popup::Start();
}

void WheelPopUp::SetUp()
{
    if (setUp_) return;
    setUp_ = true;
    _wheelDatas.clear();
    if (Wheel)
        for (const auto& child : Wheel->children())
            if (auto* d = child->GetComponent<WheelData>()) _wheelDatas.push_back(d);
    struct Segment {
        std::shared_ptr<const engine::Sprite> icon;
        std::string label;
    };
    const Segment segments[8] = {{bombSprite, "提示"},  {redEnvolpeSprite, "排列"}, {goldSprite, "X20"},
                                 {goldSprite, "X50"},   {bombSprite, "提示"},       {redEnvolpeSprite, "排列"},
                                 {moneySprite, "X100"}, {moneysSprite, "X200"}};
    for (size_t i = 0; i < _wheelDatas.size() && i < 8; ++i)
        _wheelDatas[i]->SetData(segments[i].icon, TovrelGames::i18n::Lang::Text(segments[i].label));

    // The allowance comes back 24 hours after the last spin started; an unreadable time is no time.
    int count = wheelCount;
    if (engine::Preferences::HasKey(kCountKey) && engine::Preferences::HasKey(kTimeKey)) {
        engine::DateTime last;
        if (engine::DateTime::Parse(engine::Preferences::GetString(kTimeKey, ""), last,
                                    engine::DateTime::Kind::Local)) {
            const double hours =
                double(engine::WallClock::Now().ticks - last.ticks) / engine::DateTime::TicksPerSecond / 3600;
            if (hours < 24) count = engine::Preferences::GetInt(kCountKey, wheelCount);
        } else {
            engine::Log::Warning("WheelPopUp: unreadable " + kTimeKey + "; a full day's spins");
        }
    }
    SetCount(count);
    ShowCount();
}

void WheelPopUp::ShowCount()
{
    if (countText) countText->text = TovrelGames::i18n::Lang::Format("剩余次数:{0}/{1}", Count(), wheelCount);
}

// For segment 3 the angle is -1080 + 135 = -945, which folds to -225 and looks the same.
void WheelPopUp::ResetPose()
{
    // The wheel rests where a spin onto `lastResult` ends, so that segment stays under the pointer.
    if (Wheel && lastResult >= 0 && lastResult < 8)
        Wheel->SetLocalRotation(std::fmod(-1080.0f - rotateEulers[static_cast<size_t>(lastResult)], 360.0f));
    // With no result left, opening the pop-up again without a spin leaves the wheel where it is.
    lastResult = -1;
}

void WheelPopUp::OnShow()
{
    SetUp();
    ShowCount();
    ResetPose();
    isStart = false;
}

void WheelPopUp::OnTurnWheelHandle()
{
    // A spin still turning keeps its prize; the button waits for it.
    if (isStart) return;
    if (Count() <= 0) {
        Tip(kNoMoreSpins);
        return;
    }
    engine::Preferences::SetString(kTimeKey, engine::WallClock::Now().ToString());
    auto* ads = PuzzleADManager::Instance();
    if (!ads) return;
    // The video may outlast the pop-up, so the callback holds it weakly and looks it up again.
    std::weak_ptr<engine::GameObject> self = gameObject()->Weak();
    ads->ShowRewardVideo("Wheel", [self] {
        auto obj = self.lock();
        if (!obj || obj->IsDestroyed()) return;
        // A pop-up that is closing, or already turning from another callback, does not start a
        // second spin.
        if (auto* popup = obj->GetComponent<WheelPopUp>(); popup && !popup->closing() && !popup->isStart)
            popup->StartWheel();
    });
}

// Neighbouring ranges share their boundary and the search goes upwards, so 20 falls in segment 0
// and 21 in segment 1. Over 0 to 99, segment 0 has 21 draws, segments 1 to 3 have 20 each, 4 to 6
// have 5 each and segment 7 has 4.
int WheelPopUp::SegmentOf(int a) const
{
    for (int i = 0; i < 8; ++i)
        if (randomList[static_cast<size_t>(i)] <= a && a <= randomList[static_cast<size_t>(i + 1)]) return i;
    return 0;
}

void WheelPopUp::StartWheel()
{
    ShowCount();
    const int a = engine::Random::Range(0, 100);
    lastResult = SegmentOf(a);
    engine::Log::Info(std::to_string(lastResult) + "++++++++++" + std::to_string(a));
    // Three full turns plus the segment's offset: segment 2 ends at -1080 + 90 = -990.
    finalAngle = -1080.0f - rotateEulers[static_cast<size_t>(lastResult)];
    engine::Log::Info("finalAngle " + std::to_string(finalAngle));
    isStart = true;
    rotateTimer = 0;
}

void WheelPopUp::Update()
{
    if (!isStart) return;
    engine::Engine::RequestFrame();
    const float dt = engine::Time::deltaTime();
    rotateTimer += dt;
    intervalTimer += dt;
    if (intervalTimer <= interval) return;
    intervalTimer = 0;
    if (rotateTimer <= maxLerpRoateTime) {
        const float t = rotateTimer / maxLerpRoateTime;
        float s = t * t * t * (t * (6 * t - 15) + 10);
        s = s < 0 ? 0 : (s > 1 ? 1 : s);
        if (Wheel) Wheel->SetLocalRotation(startAngle + (finalAngle - startAngle) * s);
        return;
    }
    Finish();
}

void WheelPopUp::Finish()
{
    isStart = false;
    rotateTimer = maxLerpRoateTime;
    // Folded into one turn, so the next spin begins at the angle the wheel already shows.
    startAngle = std::fmod(finalAngle, 360.0f);
    // The last step may fall short of the full time, so the exact final angle is set here.
    if (Wheel) Wheel->SetLocalRotation(finalAngle);
    GetReward();
}

void WheelPopUp::GetReward()
{
    SetCount(Count() - 1);
    engine::Preferences::SetInt(kCountKey, Count());
    ShowCount();
    switch (lastResult) {
        case 0:
        case 4: {
            const int n = lastResult == 0 ? 1 : 2;
            AddBoosters(0, n);
            Tip(TovrelGames::i18n::Lang::Format("恭喜你获得 提示道具x{0}", n));
            break;
        }
        case 1:
        case 5: {
            const int n = lastResult == 1 ? 1 : 2;
            AddBoosters(1, n);
            Tip(TovrelGames::i18n::Lang::Format("恭喜你获得 排序道具{0}", n));
            break;
        }
        case 2:
        case 3:
        case 6:
        case 7: {
            const int coins[8] = {0, 0, 20, 50, 0, 0, 100, 200};
            const int amount = coins[lastResult];
            if (buyCoins)
                buyCoins(amount);
            else
                engine::Log::Warning("WheelPopUp: no coin store; " + std::to_string(amount) + " coins not granted");
            Tip(TovrelGames::i18n::Lang::Format("恭喜你获得 金币x{0}", amount));
            break;
        }
        default:
            break;
    }
}

void WheelPopUp::OnClose()
{
    if (isStart) {
        // Cleared before the grant so that Update cannot finish the same spin and pay twice.
        isStart = false;
        startAngle = std::fmod(finalAngle, 360.0f);
        GetReward();
    }
    Close();
}

std::string WheelPopUp::DescribeJson() const
{
    nlohmann::json j{{"count", Count()},
                     {"isStart", isStart},
                     {"lastResult", lastResult},
                     {"finalAngle", finalAngle},
                     {"angle", Wheel ? Wheel->localRotation() : 0.f}};
    return j.dump();
}

void WheelButton::Start()
{
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener("WheelButton.OpenWheelPopup", [this] { OpenWheelPopup(); });
}

void WheelButton::OpenWheelPopup()
{
    ::BaseScene* scene =
        host ? host : (PuzzleMatchManager::instance ? PuzzleMatchManager::instance->BaseScene : nullptr);
    if (!scene) return;
    scene->OpenPopup(
        WheelPopUp::Path,
        [](Popup* popup) {
            // OnShow runs for each opening, so the label and the wheel's position are fresh each
            // time.
            if (auto* wheel = dynamic_cast<WheelPopUp*>(popup)) wheel->OnShow();
        },
        true);
}
