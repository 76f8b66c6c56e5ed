/*
 * Sweeps an arrow across a field until the player stops it, then shows an outcome that was decided
 * before the sweep began. Show resets the state and starts the sweep, which Update advances.
 * StopRob takes the outcome from RobManager, picks a parking place and sends the trigger request,
 * and Update then parks the arrow. The reply comes back through StopRobHandler, whose routine
 * shows the amount and closes the window.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "rewards/rob/RobManager.h"
#include "rewards/rob/RobScreens.h"
#include "ui/PuzzleADManager.h"
#include "ui/WindowHelp.h"

void RobWindow::Start()
{
    // A second Start must not add the listeners again.
    if (bound_) return;
    bound_ = true;
    if (Stop) Stop->onClick.AddListener("RobWindow.StopRob", [this] { StopRob(); });
    if (Close) Close->onClick.AddListener("RobWindow.CLoseWindow", [this] { CLoseWindow(); });
}

void RobWindow::Show(const std::string& playerName, const TR::Rob::RobModule& other)
{
    StopInteractable = true;
    robState = false;
    // Each attempt starts without an outcome: neither the last one's amount nor its result display.
    StopRoutine("ShowResult");
    if (resultMoney) resultMoney->text.clear();
    if (bg) bg->SetActive(true);
    if (result) result->gameObject()->SetActive(false);
    data = other;
    if (PlayerName) PlayerName->text = playerName;
    if (OtherName) OtherName->text = TR::Rob::ShownPlayerName(other.username);
    // The arrow's place and direction are not reset, so a new sweep goes on from where the last
    // one ended.
    isStart = true;
}

void RobWindow::Update()
{
    if (!isStart || !arrow) return;
    engine::Vec3 p = arrow->localPosition();
    // The step is per Update call, not per second, and the turn comes after the edge is passed.
    // With the offset of 70, a leftward arrow at 0 goes to -70, -140, -210 and -280, which is
    // below -250, so the next step leads back to -210.
    p = come ? p + offset : p - offset;
    if (!come && p.x < -kEdge)
        come = true;
    else if (come && p.x > kEdge)
        come = false;
    arrow->SetLocalPosition(p);
    // Parking overrides the step just taken, and clearing isStart keeps later updates from moving
    // the arrow away.
    if (robState) {
        arrow->SetLocalPosition({stopX, 0, 0});
        isStart = false;
        robState = false;
    }
}

void RobWindow::StopRob()
{
    if (!StopInteractable) {
        PuzzleADManager::ShowTip(kWait);
        return;
    }
    robState = true;
    StopInteractable = false;
    auto* manager = TR::Rob::RobManager::Instance();
    // Without a manager the attempt counts as failed and nothing is sent.
    robResult = manager && manager->robResult;
    // Success parks right of the centre, failure left of it. The gap between -20 and 20 keeps the
    // arrow from stopping where the outcome would be unclear.
    stopX = static_cast<float>(robResult ? engine::Random::Range(20, 250) : engine::Random::Range(-250, -20));
    if (manager) manager->Send_CGData_Rob_Trigger(data.robID);
}

void RobWindow::StopRobHandler(double _redMoney)
{
    redMoney = _redMoney;
    // A window the player already closed shows nothing; the counters and balance moved anyway.
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(ShowResult(), "ShowResult");
}

engine::Routine RobWindow::ShowResult()
{
    co_await engine::Seconds(0.5);
    if (result) {
        result->gameObject()->SetActive(true);
        result->sprite = robResult ? success : fail;
    }
    if (bg) bg->SetActive(false);
    if (resultMoney) {
        const std::string amount = TR::Rob::AmountText(redMoney);
        resultMoney->text = robResult ? fmt::format("<color=#F6C628>+{}</color>", amount)
                                      : fmt::format("<color=white>+{}</color>", amount);
    }
    co_await engine::Seconds(1.0);
    CLoseWindow();
}

void RobWindow::CLoseWindow()
{
    // The close callback may run after the picture is gone, so it holds a weak reference and does
    // nothing once that has expired.
    std::weak_ptr<engine::GameObject> picture =
        result ? result->gameObject()->Weak() : std::weak_ptr<engine::GameObject>();
    WindowHelp::CloseWindow(gameObject(), [picture] {
        if (auto p = picture.lock()) p->SetActive(false);
    });
}

std::string RobWindow::DescribeJson() const
{
    nlohmann::json j{{"isStart", isStart},
                     {"StopInteractable", StopInteractable},
                     {"robResult", robResult},
                     {"stopX", stopX},
                     {"arrowX", arrow ? arrow->localPosition().x : 0.f},
                     {"robID", data.robID}};
    return j.dump();
}
