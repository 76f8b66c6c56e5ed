/*
 * Drives the time bar and its three stars from the round's clock. Init starts a round full with no
 * bonus, UpdateProgressBar then drains the bar and puts stars out as time passes, and Restore
 * rebuilds both for a resumed round. The time field holds bonus seconds that are subtracted from
 * the clock, and lit_ remembers the stars apart from their pictures.
 */
#include "core/ProgressBar.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

void ProgressBar::Init()
{
    if (progressBarImage) progressBarImage->fillAmount = 1;
    time = 0;
    SetStar(1, true);
    SetStar(2, true);
    SetStar(3, true);
}

void ProgressBar::UpdateProgressBar(int score)
{
    // With a clock of 230 and a bonus of 20, elapsed is 210 and the bar stands at (300 - 210) /
    // 180 = 0.5. It is full up to 120 and empty from 300.
    int elapsed = score - time;
    // The bonus can push the adjusted time below two minutes; the bar never overfills.
    if (progressBarImage) progressBarImage->fillAmount = std::clamp((300.0f - elapsed) / 180.0f, 0.0f, 1.0f);
    // Stars only go out here; a bonus that lowers elapsed again does not relight them.
    if (elapsed >= star1) SetStar(1, false);
    if (elapsed >= star2) SetStar(2, false);
    if (elapsed >= star3) SetStar(3, false);
}

// Stars are taken as stored, not worked out from the time, because one already lost must stay
// lost.
void ProgressBar::Restore(int bonus, const std::array<bool, 3>& stars, int score)
{
    time = bonus;
    SetStar(1, stars[0]);
    SetStar(2, stars[1]);
    SetStar(3, stars[2]);
    // The clock drains the bar only from two minutes on.
    if (progressBarImage)
        progressBarImage->fillAmount =
            score >= 120 ? std::clamp((300.0f - (score - bonus)) / 180.0f, 0.0f, 1.0f) : 1.0f;
}

bool ProgressBar::StarLit(int n) const
{
    return n >= 1 && n <= 3 && lit_[n - 1];
}

int ProgressBar::StarsFor(int t, int star1, int star2, int star3)
{
    if (t <= star3) return 3;
    if (t <= star2) return 2;
    if (t <= star1) return 1;
    return 0;
}

// n must be 1 to 3, since it indexes lit_ unchecked. The flag is set even without an image, so
// StarLit works with no pictures.
void ProgressBar::SetStar(int n, bool on)
{
    lit_[n - 1] = on;
    engine::Image* star = n == 1 ? star1Image : n == 2 ? star2Image : star3Image;
    if (star) star->sprite = on ? starOn : starOff;
}

void ProgressBar::RemapReferences(const engine::CloneMap& map)
{
    progressBarImage = map.Map(progressBarImage);
    star1Image = map.Map(star1Image);
    star2Image = map.Map(star2Image);
    star3Image = map.Map(star3Image);
}

std::string ProgressBar::DescribeJson() const
{
    auto lit = [this](const engine::Image* star) { return star && starOn && star->sprite == starOn; };
    nlohmann::json state{
        {"fill", progressBarImage ? progressBarImage->fillAmount : 0.0f},
        {"bonus", time},
        {"stars", {lit(star1Image), lit(star2Image), lit(star3Image)}},
    };
    return state.dump();
}
