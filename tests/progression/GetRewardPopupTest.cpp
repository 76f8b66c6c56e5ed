/*
 * Opens the reward popup through a scene's popup handling and checks that what a draw shows is
 * what it adds to the stored preferences. Draws are random, so the tests run through a fixed range
 * of seeds and look at the outcome instead of expecting a certain one. The remaining tests cover
 * the coin store behind the popup and a component that starts a random clip when its object is
 * activated.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

#include "common/EngineFixture.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Resources.h"
#include "progression/CoinsSystem.h"
#include "progression/GetRewardPopup.h"
#include "scene/popups/GetRewardPopupBuilder.h"
#include "support/SystemLanguage.h"
#include "ui/BaseScene.h"
#include "ui/PlayOnShow.h"

namespace {

// The language member is built before SetUp and destroyed after TearDown, so it covers the whole
// life of the popup. The coin store is a member too, which keeps the pointer handed to the popup
// valid throughout a test.
class GetRewardPopupTest : public EngineFixture {
protected:
    // The texts checked here are the Chinese ones, as a Chinese system shows them.
    testsupport::SystemLanguage chinese_ = testsupport::SystemLanguage::Chinese();
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::Resources::SetRoots({MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
        scene::RegisterGetRewardPopup();
        canvas_ = engine::GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
        canvas_->AddComponent<engine::Canvas>();
        host_ =
            engine::GameObject::Create("Scene")->AddComponentWith<BaseScene>([&](BaseScene& s) { s.canvas = canvas_; });
    }

    // The callback hands over the popup and gives it the coin store before the first frame runs.
    // The result stays null if the callback is not called or the popup is of another type.
    GetRewardPopup* OpenReward()
    {
        GetRewardPopup* popup = nullptr;
        host_->OpenPopup(
            scene::GetRewardPopupPath,
            [&](Popup* p) {
                popup = dynamic_cast<GetRewardPopup*>(p);
                popup->coinsSystem = &coins_;
            },
            true);
        engine::Engine::Step(1 / 60.f);
        return popup;
    }

    engine::GameObject* canvas_ = nullptr;
    BaseScene* host_ = nullptr;
    CoinsSystem coins_;
};

TEST_F(GetRewardPopupTest, EachDrawGrantsWhatItShows)
{
    // What each outcome must show and grant.
    struct Row {
        std::string text;
        std::string key;
        int delta;
        int sprite;
    };  // sprite: 0 hint, 1 shuffle, 2 coin
    // Keyed by the text on the popup, which is how a draw is recognised. Both coin outcomes share
    // one preference key and one sprite and differ only in the amount.
    const std::map<std::string, Row> table{
        {"提示\n+1", {"提示\n+1", "num_boosters_0", 1, 0}},
        {"重新排列\n+1", {"重新排列\n+1", "num_boosters_1", 1, 1}},
        {"金币\n+100", {"金币\n+100", "num_coins", 100, 2}},
        {"金币\n+200", {"金币\n+200", "num_coins", 200, 2}},
    };
    engine::Preferences::SetInt("num_coins", 1000);
    // Starts at -1, a total the store cannot report here, so a listener that was not called is
    // noticed.
    int heard = -1;
    coins_.Subscribe("Test.OnCoins", [&](int total) { heard = total; });

    GetRewardPopup* popup = OpenReward();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->amountText, nullptr);
    // Three separate objects, because the check below compares pointers and must tell the sprites
    // apart.
    popup->HorizontalSprite = std::make_shared<engine::Sprite>(engine::Sprite{"hint", "", 0, 0});
    popup->DynamiteSprite = std::make_shared<engine::Sprite>(engine::Sprite{"shuffle", "", 0, 0});
    popup->GoldSprite = std::make_shared<engine::Sprite>(engine::Sprite{"coin", "", 0, 0});
    const std::shared_ptr<const engine::Sprite> sprites[] = {popup->HorizontalSprite, popup->DynamiteSprite,
                                                             popup->GoldSprite};

    std::set<std::string> seen;
    // Calling OnShow again on the same popup makes a new draw and a new grant, so one popup serves
    // all 40 seeds.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        std::map<std::string, int> before;
        for (auto& [_, row] : table) before[row.key] = engine::Preferences::GetInt(row.key);
        popup->OnShow();
        auto it = table.find(popup->amountText->text);
        ASSERT_NE(it, table.end()) << popup->amountText->text;
        const Row& row = it->second;
        seen.insert(row.text);
        EXPECT_EQ(popup->rewardImg->sprite, sprites[row.sprite]) << row.text;
        // The drawn key must rise by its amount and the other keys must stay put: a draw of 200
        // coins at 1000 expects 1200 coins and both booster counts unchanged.
        for (auto& [key, value] : before)
            EXPECT_EQ(engine::Preferences::GetInt(key), value + (key == row.key ? row.delta : 0))
                << row.text << " " << key;
        if (row.key == "num_coins") {
            EXPECT_EQ(heard, engine::Preferences::GetInt("num_coins"));
        }
    }
    EXPECT_EQ(seen.size(), table.size());  // every outcome comes up
}

// Only indexes 0 and 1 are boosters with a sprite; 2 and -1 give null.
TEST_F(GetRewardPopupTest, BuilderWiresThePopupAndItsCloseButton)
{
    GetRewardPopup* popup = OpenReward();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->rewardImg, nullptr);
    EXPECT_NE(popup->animator, nullptr);
    EXPECT_EQ(popup->maxRange, 3);
    EXPECT_EQ(popup->rangeDic.size(), 3u);
    EXPECT_EQ(popup->GetBoosterSprite(0), popup->HorizontalSprite);
    EXPECT_EQ(popup->GetBoosterSprite(1), popup->DynamiteSprite);
    EXPECT_EQ(popup->GetBoosterSprite(2), nullptr);
    EXPECT_EQ(popup->GetBoosterSprite(-1), nullptr);

    auto* close = popup->gameObject()->FindChild("CloseButton")->GetComponent<engine::Button>();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->onClick.HasLabel("GetRewardPopup.OnClose"));
    // Taken before the click, since the popup must not be touched through its raw pointer once
    // closed. It leaves the scene's list at once, while its object is gone within the next 32
    // frames.
    auto obj = popup->gameObject()->Weak();
    close->Click();
    EXPECT_TRUE(host_->currentPopups.empty());
    engine::Engine::StepFrames(32);
    EXPECT_TRUE(obj.expired());
}

TEST_F(GetRewardPopupTest, CoinsWithoutAStoreStillReachThePlayer)
{
    engine::Preferences::SetInt("num_coins", 5);
    GetRewardPopup* popup = OpenReward();
    popup->coinsSystem = nullptr;
    // Booster draws leave the coins at 5, so the loop goes on until a coin draw changes them. If
    // no seed brings one, the check after the loop fails.
    for (uint64_t seed = 1; seed <= 40 && engine::Preferences::GetInt("num_coins") == 5; ++seed) {
        engine::Random::Seed(seed);
        popup->OnShow();
    }
    EXPECT_GT(engine::Preferences::GetInt("num_coins"), 5);
}

TEST_F(GetRewardPopupTest, CoinStoreAddsWithinRangeAndUnsubscribes)
{
    int calls = 0;
    coins_.Subscribe("Test.OnCoins", [&](int) { ++calls; });
    coins_.BuyCoins(30);
    EXPECT_EQ(coins_.GetCoins(), 30);
    coins_.Unsubscribe("Test.OnCoins");
    // Adding 200 to INT_MAX - 10 would overflow, so the total has to stop at INT_MAX. The listener
    // was removed before this purchase, which is why it counts one call for two purchases.
    engine::Preferences::SetInt("num_coins", INT_MAX - 10);
    coins_.BuyCoins(200);
    EXPECT_EQ(coins_.GetCoins(), INT_MAX);
    EXPECT_EQ(calls, 1);
}

TEST_F(GetRewardPopupTest, PlayOnShowPicksAClipEachActivation)
{
    engine::GameObject* obj = engine::GameObject::Create("Deco");
    // Starts inactive, and each round ends inactive, so that every SetActive(true) in the loop is
    // a real activation and makes a new pick.
    obj->SetActive(false);
    auto* skeleton = obj->AddComponentWith<engine::SkeletonAnimation>([](engine::SkeletonAnimation& s) {
        s.clips = {{"idle", 1}, {"jump", 1}, {"wave", 1}};
    });
    auto* play = obj->AddComponentWith<PlayOnShow>([&](PlayOnShow& p) {
        p.armature = skeleton;
        p.Times = 2;
    });
    std::set<std::string> picked;
    for (int i = 0; i < 30; ++i) {
        obj->SetActive(true);
        ASSERT_GE(play->randomIndex, 0);
        ASSERT_LT(play->randomIndex, 3);
        EXPECT_EQ(play->animationName, skeleton->clips[static_cast<size_t>(play->randomIndex)].name);
        EXPECT_EQ(skeleton->currentAnimation(), play->animationName);
        EXPECT_EQ(skeleton->loopsLeft(), 2);
        picked.insert(play->animationName);
        obj->SetActive(false);
    }
    EXPECT_EQ(picked.size(), 3u);

    skeleton->clips.clear();
    obj->SetActive(true);  // no clips: a warning, nothing else
    EXPECT_TRUE(obj->activeSelf());
}

}  // namespace
