/*
 * Exercises app::Driver by giving it text commands and checking the JSON it answers, against a
 * small UI scene built from real engine objects. The fixture sets up the scene, and Run passes one
 * command line to the driver and parses the reply, so the tests read fields such as ok, error or
 * value. Many checks also look past the reply at the state behind it: the click counter, game
 * time, preferences and the wall clock. GoogleTest builds a new fixture object for each test, so
 * the driver and the counter start fresh, and commands within one test build on those before them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Preferences.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Toggle.h"
#include "engine/WallClock.h"
#include "support/FixtureRoot.h"

using namespace engine;
using nlohmann::json;

namespace {

// A screen with a visible "Play" button, a hidden "Shop" button and a label.
class DriverTest : public FixtureRoot {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because the screen size and the objects below
        // are created on top of it.
        FixtureRoot::SetUp();
        Screen::SetSize(1080, 1920);
        GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        GameObject* home = GameObject::CreateUI("Home", canvas, {1080, 1920});
        home->AddComponent<CanvasGroup>();
        GameObject* play = GameObject::CreateUI("Play", home, {300, 120});
        play->AddComponent<Image>();
        // The first argument is the label that `press` looks up and `inspect` lists; the lambda
        // counts the clicks, so a test can tell a real click from a mere ok reply.
        play->AddComponent<Button>()->onClick.AddListener("HomeController.OnPlayClick", [this] { ++plays; });
        GameObject* shop = GameObject::CreateUI("Shop", canvas, {300, 120});
        // An offset of 10000 puts the button far outside the 1080 x 1920 screen. It stays active
        // and interactable but cannot be seen, which is the case the "1 hidden or disabled" error
        // needs.
        shop->SetLocalPosition({10000, 10000, 0});
        shop->AddComponent<Image>();
        shop->AddComponent<Button>()->onClick.AddListener("HomeController.OnShopClick", [] {});
        GameObject* title = GameObject::CreateUI("Title", home, {600, 100});
        title->SetLocalPosition({0, 600, 0});
        title->AddComponent<Text>()->text = "麻将";
        // Cover is the last child of the canvas and as large as the screen, so once it is
        // activated its Image lies over Play and takes the raycast. It starts inactive to leave
        // the other tests a free path to the button.
        cover = GameObject::CreateUI("Cover", canvas, {1080, 1920});
        cover->AddComponent<Image>();
        cover->SetActive(false);
    }
    // A reply that is not valid JSON makes json::parse throw, which fails the test that sent the
    // command.
    json Run(const std::string& line) { return json::parse(driver.Execute(line)); }

    app::Driver driver;
    GameObject* cover = nullptr;
    int plays = 0;
};

TEST_F(DriverTest, PressTapsThroughTheRaycast)
{
    json r = Run("press HomeController.OnPlayClick");
    EXPECT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(r["pressed"], "Canvas/Home/Play");
    EXPECT_EQ(plays, 1);
}

TEST_F(DriverTest, PressErrorsNameTheProblem)
{
    // INDEX counts from 0: with a single matching button, index 1 is already out of range. The
    // hidden Shop button gets a different error from a label that no button has.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"press Nobody.OnClick", "no button with label 'Nobody.OnClick'"},
        {"press HomeController.OnShopClick",
         "no visible, interactable button with label 'HomeController.OnShopClick' (1 hidden or disabled)"},
        {"press HomeController.OnPlayClick 1", "only 1 button(s) with label 'HomeController.OnPlayClick'"},
        {"press HomeController.OnPlayClick x", "INDEX must be a whole number, got 'x'"},
        {"press", "usage: press LABEL [INDEX]"},
    };
    for (auto& c : cases) {
        json r = Run(c.line);
        EXPECT_FALSE(r["ok"]) << c.line;
        EXPECT_EQ(r["error"], c.error) << c.line;
    }
    // With the cover active, Play is still visible and interactable, so the press is refused by
    // the raycast and not by the label lookup. The error names both the button wanted and the
    // object hit.
    cover->SetActive(true);
    json r = Run("press HomeController.OnPlayClick");
    EXPECT_FALSE(r["ok"]);
    EXPECT_EQ(r["error"], "the raycast at 'Canvas/Home/Play' hits 'Canvas/Cover' instead");
    // Checked at the end, so it covers the refused presses of the table as well as the blocked
    // one.
    EXPECT_EQ(plays, 0);
}

TEST_F(DriverTest, WaitAndStepAdvanceGameTime)
{
    double before = Time::time();
    EXPECT_TRUE(Run("wait 1")["ok"]);
    // The wait is made of frames whose times add up in floating point, so the second is compared
    // with a small tolerance; the frame count of `step` is exact.
    EXPECT_NEAR(Time::time() - before, 1.0, 1e-4);
    int64_t frame = Time::frameCount();
    EXPECT_EQ(Run("step 5")["frame"], frame + 5);
    EXPECT_FALSE(Run("wait -1")["ok"]);
    EXPECT_FALSE(Run("step many")["ok"]);
    EXPECT_EQ(Time::frameCount(), frame + 5) << "a malformed command changes nothing";
}

TEST_F(DriverTest, PreferencesByType)
{
    EXPECT_TRUE(Run("pref set int HINT 7")["ok"]);
    EXPECT_TRUE(Run("pref set float VOLUME 0.5")["ok"]);
    // The value holds a space, so the string must be taken as the rest of the line and not as one
    // word. The Chinese characters check that UTF-8 survives the round trip.
    EXPECT_TRUE(Run("pref set string NAME 玩家 one")["ok"]);
    json hint = Run("pref get HINT");
    EXPECT_EQ(hint["value"], 7);
    EXPECT_EQ(hint["type"], "int");
    EXPECT_FLOAT_EQ(Run("pref get VOLUME")["value"].get<float>(), 0.5f);
    EXPECT_EQ(Run("pref get NAME")["value"], "玩家 one");
    EXPECT_EQ(Run("pref get MISSING")["exists"], false);
    // A wrong value for a known type and an unknown type name are both refused; HINT must still
    // hold the 7 stored above.
    EXPECT_FALSE(Run("pref set int HINT seven")["ok"]);
    EXPECT_FALSE(Run("pref set bool HINT 1")["ok"]);
    EXPECT_EQ(Preferences::GetInt("HINT"), 7) << "a malformed set changes nothing";
    EXPECT_EQ(Run("pref del HINT")["deleted"], true);
    EXPECT_FALSE(Preferences::HasKey("HINT"));
    json dump = Run("pref dump");
    EXPECT_EQ(dump["prefs"]["NAME"], "玩家 one");
    // A write the store refuses answers an error, not ok.
    json big = Run("pref set string NAME " + std::string(static_cast<size_t>(Preferences::MaxValueBytes) + 1, 'x'));
    EXPECT_FALSE(big["ok"]);
    // Only the part naming the key is compared, which leaves the rest of the message free to
    // change. The value was one byte longer than MaxValueBytes.
    EXPECT_NE(big["error"].get<std::string>().find("'NAME' was not stored"), std::string::npos) << big["error"];
}

TEST_F(DriverTest, ClockSeedAndLog)
{
    EXPECT_EQ(Run("clock set 2026-02-28T23:59:30")["now"], "2026-02-28 23:59:30");
    // 45 seconds after 23:59:30 is 00:00:15 of the next day, and as 2026 is not a leap year, the
    // day after 28 February is 1 March.
    EXPECT_EQ(Run("clock advance 45")["now"], "2026-03-01 00:00:15");
    EXPECT_FALSE(Run("clock set yesterday")["ok"]);
    EXPECT_EQ(WallClock::Now().ToString(), "2026-03-01 00:00:15");
    // Steps past the calendar's ends are refused and leave the clock alone.
    for (const char* step : {"900000000000", "-900000000000", "1e300", "-64000000000"}) {
        json r = Run(std::string("clock advance ") + step);
        EXPECT_FALSE(r["ok"]) << step;
        EXPECT_EQ(WallClock::Now().ToString(), "2026-03-01 00:00:15") << step;
    }
    // Minus 86400 seconds is exactly one day back, so the time of day stays 00:00:15 while the
    // date returns to 28 February.
    EXPECT_EQ(Run("clock advance -86400")["now"], "2026-02-28 00:00:15");
    EXPECT_TRUE(Run("seed 42")["ok"]);
    EXPECT_TRUE(Run("log 5")["lines"].is_array());
}

TEST_F(DriverTest, AClockMoveBeyondTheYearsItHoldsIsRefusedAndChangesNothing)
{
    Run("clock set 2026-02-28T23:59:30");
    // Two values are too big for a 64-bit integer (the 23-digit one and 1e300), so a range check
    // made after converting would come too late. The others are ordinary numbers that leave the
    // calendar: 64000000000 seconds is about 2028 years, just enough to go back from 2026 to
    // before year 1.
    for (const char* seconds : {"900000000000", "-900000000000", "36092233720368547758070", "1e300", "-64000000000"}) {
        SCOPED_TRACE(seconds);
        json answer = Run(std::string("clock advance ") + seconds);
        EXPECT_FALSE(answer["ok"]);
        EXPECT_NE(answer["error"].get<std::string>().find("years 1 to 9999"), std::string::npos);
        EXPECT_EQ(WallClock::Now().ToString(), "2026-02-28 23:59:30");
    }
    // Up to the last second of 9999 and back to the first of year 1 is still a move.
    EXPECT_TRUE(Run("clock set 9999-12-31T23:59:00")["ok"]);
    // 23:59:00 plus 59 seconds is the last second of year 9999; the limits themselves are allowed,
    // so a check that is off by one would fail here or on the first second of year 1.
    EXPECT_EQ(Run("clock advance 59")["now"], "9999-12-31 23:59:59");
    EXPECT_TRUE(Run("clock set 0001-01-01T00:01:00")["ok"]);
    EXPECT_EQ(Run("clock advance -60")["now"], "0001-01-01 00:00:00");
}

TEST_F(DriverTest, FindTextInspect)
{
    json f = Run("find Canvas/Home/Title");
    EXPECT_EQ(f["exists"], true);
    EXPECT_EQ(f["visible"], true);
    // An inactive object is still found, with active false; exists is false just for a name that
    // matches nothing.
    EXPECT_EQ(Run("find Cover")["active"], false);
    EXPECT_EQ(Run("find Nope")["exists"], false);
    EXPECT_EQ(Run("text Title")["text"], "麻将");
    EXPECT_FALSE(Run("text Play")["ok"]);
    json in = Run("inspect Play");
    ASSERT_TRUE(in["ok"]);
    // Components are listed in the order they were added: Play got its Image first, so its Button
    // is at index 1.
    EXPECT_EQ(in["components"][1]["type"], "Button");
    EXPECT_EQ(in["components"][1]["listeners"][0], "HomeController.OnPlayClick");
    // Home is the one child of the canvas with a CanvasGroup; Shop and the inactive Cover are not
    // listed as screens.
    EXPECT_EQ(Run("screens")["screens"], json::array({"Home"}));
    // A name holding a "/" (a pop-up named after its template) is still reached by its path.
    GameObject* popup = GameObject::CreateUI("Popups/Start", GameObject::Find("Canvas"), {600, 600});
    GameObject::CreateUI("Title", popup, {600, 100})->AddComponent<Text>()->text = "第 1 关";
    // Two objects are now named Title. The full path must lead to the one in the pop-up, not to
    // the "麻将" under Home, although splitting at each "/" would look for a "Start" inside a
    // "Popups" that does not exist.
    EXPECT_EQ(Run("text Canvas/Popups/Start/Title")["text"], "第 1 关");
    EXPECT_EQ(Run("find Canvas/Popups/Start")["exists"], true);
    EXPECT_EQ(Run("find Canvas/Popups/Nope/Title")["exists"], false);
}

// Each widget shows its own state in `inspect`, beside its type and enabled flag.
TEST_F(DriverTest, InspectShowsEachWidgetsState)
{
    // The expected texts are whole JSON dumps with keys in alphabetical order, as nlohmann::json
    // writes them, so a missing, extra or renamed field fails. The fractions used (0.5, 0.25,
    // 0.75) are exact in binary and print without rounding digits.
    const struct {
        const char* name;
        std::function<void(GameObject*)> add;
        const char* expected;
    } cases[] = {
        {"Picture",
         [](GameObject* o) {
             auto* image = o->AddComponent<Image>();
             image->color = {1, 0.5f, 0.25f, 1};
             image->fillAmount = 0.75f;
             image->raycastTarget = false;
         },
         R"({"color":[1.0,0.5,0.25,1.0],"enabled":true,"fillAmount":0.75,"raycastTarget":false,"sprite":"","type":"Image"})"},
        {"Label",
         [](GameObject* o) {
             auto* text = o->AddComponent<Text>();
             text->text = "第 2 关";
             text->fontSize = 48;
         },
         R"({"color":[0.0,0.0,0.0,1.0],"enabled":true,"fontSize":48.0,"text":"第 2 关","type":"Text"})"},
        {"Knob",
         [](GameObject* o) {
             auto* button = o->AddComponent<Button>();
             button->interactable = false;
             button->onClick.AddListener("HomeController.OnKnobClick", [] {});
         },
         R"({"enabled":true,"interactable":false,"listeners":["HomeController.OnKnobClick"],"type":"Button"})"},
        {"Panel",
         [](GameObject* o) {
             auto* group = o->AddComponent<CanvasGroup>();
             group->alpha = 0.5f;
             group->blocksRaycasts = false;
         },
         R"({"alpha":0.5,"blocksRaycasts":false,"enabled":true,"interactable":true,"type":"CanvasGroup"})"},
        {"Speaker",
         [](GameObject* o) {
             auto* audio = o->AddComponent<AudioSource>();
             audio->SetVolume(0.5f);
             audio->SetMute(true);
             audio->loop = true;
         },
         R"({"clip":"","enabled":true,"loop":true,"mute":true,"playing":false,"type":"AudioSource","volume":0.5})"},
        {"Switch", [](GameObject* o) { o->AddComponent<Toggle>()->SetIsOnWithoutNotify(false); },
         R"({"enabled":true,"isOn":false,"type":"Toggle"})"},
        {"Field", [](GameObject* o) { o->AddComponent<InputField>()->SetText("abc"); },
         R"({"enabled":true,"text":"abc","type":"InputField"})"},
        {"Frame", [](GameObject* o) { o->AddComponent<Canvas>(); }, R"({"enabled":true,"type":"Canvas"})"},
    };
    for (const auto& c : cases) {
        GameObject* o = GameObject::CreateUI(c.name, GameObject::Find("Canvas"), {100, 100});
        c.add(o);
        json in = Run(std::string("inspect Canvas/") + c.name);
        ASSERT_TRUE(in["ok"]) << c.name << ": " << in.dump();
        // The widget under test was added last, so back() finds it whatever components CreateUI
        // put on the object before.
        EXPECT_EQ(in["components"].back().dump(), c.expected) << c.name;
    }
}

TEST_F(DriverTest, UnknownAndUnavailableCommands)
{
    EXPECT_EQ(Run("fly away")["error"], "unknown command 'fly'");
    // `board` is a known command with nothing behind it in this fixture, so its error differs from
    // the one for an unknown word.
    EXPECT_EQ(Run("board")["error"], "board is not available");
    EXPECT_FALSE(driver.quitRequested());
    // Quitting just raises a flag for the program that owns the driver; the driver itself still
    // answers and the process goes on.
    EXPECT_TRUE(Run("quit")["ok"]);
    EXPECT_TRUE(driver.quitRequested());
}

TEST_F(DriverTest, TapAndDragByPath)
{
    EXPECT_TRUE(Run("tap Play")["ok"]);
    EXPECT_EQ(plays, 1);
    // 540, 960 is the middle of the 1080 x 1920 screen, where Play lies because it was given no
    // offset. The tap by coordinates therefore clicks the same button as the tap by name.
    EXPECT_EQ(Run("tapxy 540 960")["hit"], "Canvas/Home/Play");
    EXPECT_EQ(plays, 2);
    EXPECT_FALSE(Run("tap Nowhere")["ok"]);
    EXPECT_TRUE(Run("drag Title 0 100")["ok"]);
}

}  // namespace
