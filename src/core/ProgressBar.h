#pragma once
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Resources.h"

// The play screen's draining star bar: full for the first two minutes, empty at five, with three
// stars that go out as the round time (less the match bonus) passes their thresholds. Stars that
// went out stay out until the next board.
class ProgressBar : public engine::Cloneable<ProgressBar> {
public:
    engine::Image* progressBarImage = nullptr;  // fill amount 1 = full
    engine::Image* star1Image = nullptr;
    engine::Image* star2Image = nullptr;
    engine::Image* star3Image = nullptr;
    std::shared_ptr<const engine::Sprite> starOn;
    std::shared_ptr<const engine::Sprite> starOff;
    // Thresholds in seconds, expected star3 < star2 < star1.
    int star1 = 250;
    int star2 = 200;
    int star3 = 150;
    int time = 0;  // bonus seconds earned by matches, taken off the clock for the bar

    // Full bar, no bonus, all three stars on (every board set-up).
    void Init();
    // Drains the bar for round time `score` less the bonus and puts out the stars it has passed.
    void UpdateProgressBar(int score);
    // A kept round read back: bonus `bonus`, the stars lit as `stars` (1, 2, 3) and the bar as it
    // stood at round time `score`.
    void Restore(int bonus, const std::array<bool, 3>& stars, int score);
    // Whether star `n` (1, 2 or 3) is still lit.
    bool StarLit(int n) const;
    // Stars of a win at round time `t` (the bonus does not count): 3 up to star3, 2 up to star2,
    // 1 up to star1, else 0.
    static int StarsFor(int t, int star1, int star2, int star3);

    void RemapReferences(const engine::CloneMap& map) override;
    std::string DescribeJson() const override;

private:
    // Lights or puts out star `n` (1, 2 or 3).
    void SetStar(int n, bool on);

    std::array<bool, 3> lit_{true, true, true};  // kept apart from the pictures, which may be missing
};
