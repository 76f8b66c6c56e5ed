#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/GameConfigManager.h"
#include "core/PuzzleMatchManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/LabelPress.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UiWalk.h"
#include "progression/StartGamePopup.h"
#include "rewards/PaoMaDengManager.h"
#include "rewards/RedPacketManager.h"
#include "rewards/rob/RobManager.h"
#include "scene/Scenes.h"
#include "support/FrontendFixture.h"
#include "ui/BaseScene.h"
#include "ui/StepAside.h"

using namespace engine;

namespace {

// The screen-pixel box of an object's own rect.
Rect BoxOf(GameObject* o)
{
    return ScreenBounds(o->LocalToWorld(), o->LocalRect());
}

// The part of an object's box that its masks (a scrolling list's viewport) let show.
Rect ShownBoxOf(GameObject* o)
{
    Rect r = BoxOf(o);
    for (GameObject* up = o->parent(); up; up = up->parent())
        if (up->GetComponent<RectMask>()) r = r.Intersect(BoxOf(up));
    return r;
}

bool Overlap(const Rect& a, const Rect& b)
{
    Rect i = a.Intersect(b);
    return i.w > 2 && i.h > 2;
}

bool Under(GameObject* o, const std::string& pathPart)
{
    return o->Path().find(pathPart) != std::string::npos;
}

// The red packet with its balance, the rob entry and the withdrawal marquee float over every
// screen of the main scene.
class FloatingButtons : public FrontendTest {
protected:
    // The window the game is shown in.
    virtual Vec2 Window() const { return {540, 960}; }
    void SetUp() override
    {
        FrontendTest::SetUp();
        Screen::SetSize(static_cast<int>(Window().x), static_cast<int>(Window().y));
        scene::RegisterAll();
        ASSERT_TRUE(SceneSystem::LoadScene("OneSceneOnly"));
        Engine::StepFrames(5);
        auto* red = tovrel::RedPacketManager::Instance();
        ASSERT_NE(red, nullptr);
        // As once the server's switches turned the features on.
        red->Show();
        red->getCash->SetActive(true);
        auto* rob = TR::Rob::RobManager::Instance();
        ASSERT_NE(rob, nullptr);
        rob->OpenRobState(true);
        // The marquee as while it shows a line.
        auto* marquee = PaoMaDengManager::Instance();
        ASSERT_NE(marquee, nullptr);
        marquee->obj->SetActive(true);
        marquee->tips->text = marquee->Lines("Alex")[0];
        floating_ = {red->getCash, rob->openRob->gameObject(), marquee->obj};
        Engine::StepFrames(60);
    }
    // Every drawn part of the floating buttons (pictures and texts), with its box.
    std::vector<std::pair<GameObject*, Rect>> FloatingParts() const
    {
        std::vector<std::pair<GameObject*, Rect>> parts;
        for (GameObject* f : floating_) {
            if (!InputSystem::IsVisible(f)) continue;
            std::vector<Image*> images;
            std::vector<Text*> texts;
            f->GetComponentsInChildren<Image>(images, false);
            f->GetComponentsInChildren<Text>(texts, false);
            for (Image* i : images)
                if (i->color.a > 0.05f) parts.emplace_back(i->gameObject(), BoxOf(i->gameObject()));
            for (Text* t : texts)
                if (!t->text.empty()) parts.emplace_back(t->gameObject(), BoxOf(t->gameObject()));
        }
        return parts;
    }
    // What the floating buttons cover on the screen beneath, as "what: under whom" lines: buttons a
    // tap at their centre no longer reaches, texts they lie over, and one another. The level map
    // scrolls from under them and does not count.
    std::string Covered() const
    {
        std::string found;
        auto parts = FloatingParts();
        for (const auto& [a, boxA] : parts)
            for (const auto& [b, boxB] : parts)
                if (a < b && Owner(a) != Owner(b) && Overlap(boxA, boxB))
                    found += a->Path() + ": overlaps " + b->Path() + "\n";
        GameObject* main = GameObject::Find("MainCanvas");
        std::vector<Button*> buttons;
        main->GetComponentsInChildren<Button>(buttons, false);
        for (Button* b : buttons) {
            GameObject* o = b->gameObject();
            if (!InputSystem::IsVisible(o) || !InputSystem::IsInteractable(o) || Under(o, "MapScrollRect/")) continue;
            Rect r = BoxOf(o);
            if (r.w <= 0 || r.h <= 0) continue;  // an empty cell of a grid
            Vec2 centre = Canvas::ScreenToWorld({r.x + r.w / 2, r.y + r.h / 2});
            GameObject* hit = InputSystem::ClickTargetAt(centre);
            if (hit && hit != o)
                for (GameObject* f : floating_)
                    if (hit == f || hit->IsChildOf(f)) found += o->Path() + ": tap reaches " + hit->Path() + "\n";
        }
        std::vector<Text*> texts;
        main->GetComponentsInChildren<Text>(texts, false);
        for (Text* t : texts) {
            GameObject* o = t->gameObject();
            if (t->text.empty() || !InputSystem::IsVisible(o) || Under(o, "MapScrollRect/")) continue;
            for (const auto& [part, box] : parts)
                if (Overlap(ShownBoxOf(o), box))
                    found += o->Path() + " \"" + t->text + "\": under " + part->Path() + "\n";
        }
        return found;
    }
    // Opens the start pop-up of `level` as its map button does (on a tall phone the first level
    // lies under the map's lower edge).
    static void OpenStartPopup(int level)
    {
        ::BaseScene* host = PuzzleMatchManager::instance ? PuzzleMatchManager::instance->BaseScene : nullptr;
        ASSERT_NE(host, nullptr);
        host->OpenPopup(
            StartGamePopup::Path,
            [level](Popup* p) {
                if (auto* start = dynamic_cast<StartGamePopup*>(p)) start->LoadLevelData(level, false);
            },
            true);
    }
    // The floating button `part` belongs to.
    GameObject* Owner(GameObject* part) const
    {
        for (GameObject* f : floating_)
            if (part == f || part->IsChildOf(f)) return f;
        return nullptr;
    }
    std::vector<GameObject*> floating_;
};

// The same in other windows: the canvas grows taller than the reference on a tall phone.
class FloatingButtonsInWindows : public FloatingButtons, public ::testing::WithParamInterface<Vec2> {
protected:
    Vec2 Window() const override { return GetParam(); }
};

TEST_P(FloatingButtonsInWindows, StepAsideFromWhatEveryScreenShows)
{
    struct Screen {
        const char* name;
        std::vector<const char*> presses;  // from the screen before
        bool startPopup = false;           // then the first level's start pop-up
    };
    const Screen screens[] = {
        {"level map", {}},
        {"worlds", {"MapStageController.OnWorldsClick"}},
        {"level map again", {"MapStageController.OnCloseWorldsClick"}},
        {"home", {"MapStageController.OnBackClick"}},
        {"daily calendar", {"HomeController.OnDailyClick"}},
        {"trophies", {"DailyController.onButtonTrophyClick"}},
        {"achievements", {"TrophyController.onButtonAchievementsClick"}},
        {"home again", {"AchievementController.OnBackClick", "DailyController.onButtonBackClick"}},
        {"themes", {"HomeController.OnThemeClick"}},
        {"settings", {"ThemeController.OnBackClick", "HomeController.OnSettingClick"}},
        {"daily gift", {"SettingController.OnBackClick", "HomeController.OnGiftClick"}},
        {"start pop-up", {"HomeController.onButtonPopUpGiftClick", "HomeController.OnPlayClick"}, true},
        {"round", {"StartGamePopup.OnPlayButtonPressed"}},
    };
    bool seenOnce = false;
    for (const Screen& s : screens) {
        for (const char* label : s.presses) {
            ASSERT_TRUE(LabelPress::Press(label)) << s.name << ": " << LabelPress::Find(label).error;
            Engine::StepFrames(60);
        }
        if (s.startPopup) {
            ASSERT_NO_FATAL_FAILURE(OpenStartPopup(1)) << s.name;
            Engine::StepFrames(60);
        }
        EXPECT_EQ(Covered(), "") << s.name;
        seenOnce = seenOnce || !FloatingParts().empty();
    }
    EXPECT_TRUE(seenOnce) << "the floating buttons never showed";
}

INSTANTIATE_TEST_SUITE_P(Windows, FloatingButtonsInWindows,
                         ::testing::Values(Vec2{540, 960},     // the desktop window
                                           Vec2{1080, 2400}),  // a 20:9 phone
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

TEST_F(FloatingButtons, GoBackToTheirOwnersPlaceOnceItIsClear)
{
    GameObject* packet = floating_[0];
    const Vec3 home = packet->localPosition();
    ASSERT_TRUE(LabelPress::Press("MapStageController.OnWorldsClick"));
    Engine::StepFrames(60);
    EXPECT_NE(packet->localPosition().y, home.y) << "the worlds panel's close button lies under the packet";
    ASSERT_TRUE(LabelPress::Press("MapStageController.OnCloseWorldsClick"));
    Engine::StepFrames(60);
    EXPECT_EQ(packet->localPosition().x, home.x);
    EXPECT_EQ(packet->localPosition().y, home.y);

    // An owner that moves its button (the play screen moves the rob entry) gives it a new place.
    GameObject* entry = floating_[1];
    entry->SetLocalPosition({430, 330, 0});
    Engine::StepFrames(10);
    EXPECT_EQ(entry->localPosition().y, 330);
}

}  // namespace
