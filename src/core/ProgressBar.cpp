#include "core/ProgressBar.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

void ProgressBar::Init()
{
    if (progressBarImage) progressBarImage->fillAmount = 1;
    time = 0;
    SetStar(star1Image, true);
    SetStar(star2Image, true);
    SetStar(star3Image, true);
}

void ProgressBar::UpdateProgressBar(int score)
{
    int elapsed = score - time;
    // The bonus can push the adjusted time below two minutes; the bar never overfills.
    if (progressBarImage) progressBarImage->fillAmount = std::clamp((300.0f - elapsed) / 180.0f, 0.0f, 1.0f);
    if (elapsed >= star1) SetStar(star1Image, false);
    if (elapsed >= star2) SetStar(star2Image, false);
    if (elapsed >= star3) SetStar(star3Image, false);
}

int ProgressBar::StarsFor(int t, int star1, int star2, int star3)
{
    if (t <= star3) return 3;
    if (t <= star2) return 2;
    if (t <= star1) return 1;
    return 0;
}

void ProgressBar::SetStar(engine::Image* star, bool on) const
{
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
