/*
 * Checks the two ways a round's time becomes stars: the static StarsFor, which rates a finished
 * time, and the live bar, which drains and puts its star images out as UpdateProgressBar is
 * called. The live bar first subtracts the bonus held in its time field, and a star once put out
 * stays out until Init. The fixture therefore calls Init after the images and sprites are in
 * place, and the tests read the result back through Fill and Lit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "core/ProgressBar.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

namespace {

TEST(ProgressBarStars, StarsOfAWinFollowTheThresholds)
{
    struct Case {
        int t;
        int stars;
    };
    // Each threshold is tried on both sides and belongs to the better rating: 150 s still earns
    // three stars and 151 s earns two. A time past the last threshold, such as 251 s, earns none.
    const std::vector<Case> cases{{0, 3}, {150, 3}, {151, 2}, {200, 2}, {201, 1}, {250, 1}, {251, 0}, {6000, 0}};
    for (const Case& c : cases) EXPECT_EQ(ProgressBar::StarsFor(c.t, 250, 200, 150), c.stars) << c.t;
}

// A bar with its three star images and the example thresholds 250 / 200 / 150.
class ProgressBarTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::GameObject* root = engine::GameObject::CreateUI("ProgressBar", nullptr);
        auto image = [&](const char* name) {
            return engine::GameObject::CreateUI(name, root)->AddComponent<engine::Image>();
        };
        bar_ = root->AddComponentWith<ProgressBar>([&](ProgressBar& b) {
            b.progressBarImage = image("Fill");
            b.star1Image = image("Star1");
            b.star2Image = image("Star2");
            b.star3Image = image("Star3");
            // Two separate sprite objects are needed because Lit compares pointers, not names.
            // With one shared sprite a lit star and a dark one would look the same.
            b.starOn = std::make_shared<engine::Sprite>(engine::Sprite{"on", "", 0, 0});
            b.starOff = std::make_shared<engine::Sprite>(engine::Sprite{"off", "", 0, 0});
        });
        bar_->Init();
    }

    std::vector<bool> Lit() const
    {
        return {bar_->star1Image->sprite == bar_->starOn, bar_->star2Image->sprite == bar_->starOn,
                bar_->star3Image->sprite == bar_->starOn};
    }
    float Fill() const { return bar_->progressBarImage->fillAmount; }

    ProgressBar* bar_ = nullptr;
};

TEST_F(ProgressBarTest, DrainsFromTwoToFiveMinutes)
{
    // The fill is (300 - t) / 180, held between 0 and 1. At 210 s that is 90 / 180 = 0.5, and two
    // stars are out because 210 is past both 150 and 200.
    bar_->UpdateProgressBar(120);
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true}));
    bar_->UpdateProgressBar(210);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false}));
    bar_->UpdateProgressBar(300);
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    bar_->UpdateProgressBar(400);
    EXPECT_FLOAT_EQ(Fill(), 0);  // never below empty
}

TEST_F(ProgressBarTest, MatchBonusHoldsTheBarBackButNotTheWinStars)
{
    // The bar works with 200 - 30 = 170 s, giving a fill of 130 / 180, about 0.72. Star 3 is out
    // because 170 is past 150. StarsFor is handed the unadjusted 200 s.
    bar_->time = 30;  // six matches after the two-minute mark
    bar_->UpdateProgressBar(200);
    EXPECT_FLOAT_EQ(Fill(), (300.0f - 170) / 180);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));  // star 2 (200) still on
    EXPECT_EQ(ProgressBar::StarsFor(200, bar_->star1, bar_->star2, bar_->star3), 2);
}

TEST_F(ProgressBarTest, StarsStayOutUntilTheNextBoard)
{
    // 260 s is past the last threshold of 250, so all three stars go out here. This has to come
    // before the bonus is raised, since the point is that an adjusted time of 70 s cannot bring
    // them back.
    bar_->UpdateProgressBar(260);
    bar_->time = 200;  // a large bonus afterwards does not relight them
    bar_->UpdateProgressBar(270);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    EXPECT_FLOAT_EQ(Fill(), 1);  // adjusted time 70 s: the bar does not overfill
    bar_->Init();
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(bar_->time, 0);
}

}  // namespace
