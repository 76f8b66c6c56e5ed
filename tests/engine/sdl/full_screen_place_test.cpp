#include <gtest/gtest.h>

#include "engine/sdl/FullScreenPlace.h"

namespace {

using engine::sdl::FullScreenPlace;
using engine::sdl::WindowPlace;

TEST(FullScreenPlace, LeavingGivesBackThePlaceBeforeTheFirstEnter)
{
    const WindowPlace display{0, 0, 1280, 1024};
    struct Case {
        const char* name;
        WindowPlace windowed;
        WindowPlace display;
        WindowPlace back;
    } const cases[] = {
        {"OnTheDisplay", {370, 32, 540, 960}, display, {370, 32, 540, 960}},
        {"PartlyOff", {1000, 500, 540, 960}, display, {1000, 500, 540, 960}},
        // The monitor it stood on is gone: centred on the one left, no larger than it.
        {"OnAMonitorNowGone", {1400, 0, 540, 960}, display, {370, 32, 540, 960}},
        {"LargerThanTheDisplayLeft", {2000, 0, 1500, 1200}, display, {0, 0, 1280, 1024}},
        {"OnASecondMonitor", {1500, 60, 540, 960}, {1280, 0, 1920, 1080}, {1500, 60, 540, 960}},
    };
    for (const Case& c : cases) {
        FullScreenPlace place;
        EXPECT_FALSE(place.full()) << c.name;
        place.Enter(c.windowed);
        EXPECT_TRUE(place.full()) << c.name;
        // A second request while full (the full-screen rectangle itself) changes nothing.
        place.Enter(c.display);
        auto back = place.Leave(c.display);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(*back, c.back) << c.name << ": " << back->x << "," << back->y << " " << back->w << "x" << back->h;
        EXPECT_FALSE(place.full()) << c.name;
        EXPECT_FALSE(place.Leave(c.display)) << c.name << ": left twice";
    }
}

}  // namespace
