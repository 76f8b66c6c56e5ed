#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

// Keeps buttons that float over every screen (the red packet, the rob entry) off what the screens
// drawn beneath them show. Each stays where its owner puts it while that place covers no control,
// text or picture; otherwise it moves to the clear place of `places` nearest to its owner's, and
// leaves the screen while none is clear, coming back once its own place is clear again. Backdrops
// (pictures stretched under a panel, a quarter of the screen or more) and the content of a
// scrolling view the size of the screen (the level map) are the ground the buttons float over:
// the player scrolls it from under them.
class StepAside : public engine::Component {
public:
    // The floating buttons, in order of precedence: each keeps clear of the ones before it too.
    std::vector<engine::GameObject*> items;
    // Other local positions to try, in the items' parents' space.
    std::vector<engine::Vec2> places;
    // Frames between two looks at the screens beneath (a screen that just opened is seen this late).
    // An item that shows again after being hidden is placed on the frame it shows; while none of
    // the items shows, nothing is looked at.
    int everyFrames = 6;

    void LateUpdate() override;
    // Where each item is meant to be, where it is, and whether it stepped aside.
    std::string DescribeJson() const override;

    // Local position of a button that stepped off the screen.
    static constexpr engine::Vec2 kAway{10000, 10000};

private:
    struct Slot {
        engine::Vec2 home;    // the owner's place for it
        engine::Vec2 placed;  // where it was last put here
        bool known = false;
        bool active = false;  // active in the hierarchy at the last frame
    };
    std::vector<Slot> slots_;
    int frames_ = 0;
};
