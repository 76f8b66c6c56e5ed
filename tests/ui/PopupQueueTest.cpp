#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "ui/BaseScene.h"
#include "ui/Popup.h"
#include "ui/PopupQueue.h"
#include "ui/PopupRegistry.h"

namespace {

class QueuedPopup : public Popup {};

// A pop-up host with the queue beside it, as the main scene has them, and three kinds of pop-up
// that arrive by themselves: a panel that stays until closed (a red packet), a host pop-up (the
// offer to continue) and a card that closes itself.
class PopupQueueTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        canvas_ = engine::GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
        canvas_->AddComponent<engine::Canvas>();
        host_ = canvas_->AddComponentWith<BaseScene>([&](BaseScene& s) { s.canvas = canvas_; });
        queue_ = canvas_->AddComponentWith<PopupQueue>([&](PopupQueue& q) {
            q.screenBusy = [this] { return !host_->currentPopups.empty() || !host_->currPopName.empty(); };
        });
        PopupRegistry::Register("Popups/Offer", [](engine::GameObject* parent) {
            return engine::GameObject::CreateUI("Offer", parent, {600, 600})->AddComponent<QueuedPopup>();
        });
        panel_ = engine::GameObject::CreateUI("Packet", canvas_, {600, 600});
        panel_->SetActive(false);
    }

    void Frames(int n) { engine::Engine::StepFrames(n); }

    // The three arrivals of one frame, in order.
    void ArriveTogether()
    {
        PopupQueue::Request(
            "RedPacket",
            [this] {
                opened_.push_back("RedPacket");
                panel_->SetActive(true);
            },
            [this] { return panel_->activeSelf(); });
        PopupQueue::Request(
            "Popups/Offer",
            [this] {
                opened_.push_back("Popups/Offer");
                host_->OpenPopup("Popups/Offer");
            },
            [this] { return host_->IsOpen("Popups/Offer"); });
        PopupQueue::Request(
            "Achievement",
            [this] {
                opened_.push_back("Achievement");
                cardUp_ = true;
            },
            [this] { return cardUp_; });
    }

    engine::GameObject* canvas_ = nullptr;
    engine::GameObject* panel_ = nullptr;
    BaseScene* host_ = nullptr;
    PopupQueue* queue_ = nullptr;
    std::vector<std::string> opened_;
    bool cardUp_ = false;
};

TEST_F(PopupQueueTest, ThreePopupsArrivingInOneFrameOpenOneAfterAnother)
{
    ArriveTogether();
    EXPECT_EQ(opened_, std::vector<std::string>{"RedPacket"});
    EXPECT_EQ(queue_->Current(), "RedPacket");
    EXPECT_EQ(queue_->Waiting(), (std::vector<std::string>{"Popups/Offer", "Achievement"}));
    Frames(5);
    EXPECT_EQ(opened_.size(), 1u) << "nothing opens over the packet";

    panel_->SetActive(false);  // declined
    Frames(1);
    EXPECT_EQ(opened_.back(), "Popups/Offer");
    Frames(3);
    ASSERT_EQ(host_->currentPopups.size(), 1u);
    EXPECT_EQ(opened_.size(), 2u);

    host_->CloseCurrentPopup();
    Frames(1);
    EXPECT_EQ(opened_.back(), "Achievement");
    cardUp_ = false;
    Frames(1);
    EXPECT_EQ(queue_->Current(), "");
    EXPECT_TRUE(queue_->Waiting().empty());
    EXPECT_EQ(opened_.size(), 3u);
}

TEST_F(PopupQueueTest, ArrivalsWaitBehindThePlayersOwnPopupAndAreNotQueuedTwice)
{
    host_->OpenPopup("Popups/Offer");  // as a tap would open it: not through the queue
    Frames(2);
    ArriveTogether();
    ArriveTogether();
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(queue_->Waiting().size(), 3u);

    host_->CloseCurrentPopup();
    Frames(1);
    EXPECT_EQ(opened_, std::vector<std::string>{"RedPacket"});
}

TEST_F(PopupQueueTest, AnArrivalWithNothingLeftToShowGivesTheNextItsTurnAndAWithdrawnOneNeverOpens)
{
    PopupQueue::Request(
        "Achievement", [this] { cardUp_ = true; }, [this] { return cardUp_; });
    // A packet opened meanwhile from its icon: its turn comes and it shows nothing.
    PopupQueue::Request(
        "RedPacket", [this] { opened_.push_back("RedPacket"); }, [] { return false; });
    PopupQueue::Request(
        "DailyGift", [this] { opened_.push_back("DailyGift"); }, [] { return false; });
    PopupQueue::Request(
        "Rate", [this] { opened_.push_back("Rate"); }, [] { return true; });
    PopupQueue::Withdraw("DailyGift");
    cardUp_ = false;
    Frames(1);
    EXPECT_EQ(opened_, (std::vector<std::string>{"RedPacket", "Rate"}));
    EXPECT_EQ(queue_->Current(), "Rate");
}

}  // namespace
