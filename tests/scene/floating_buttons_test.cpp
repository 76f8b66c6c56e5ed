#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/GameConfigManager.h"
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
#include "rewards/RedPacketManager.h"
#include "rewards/rob/RobManager.h"
#include "scene/Scenes.h"
#include "support/FrontendFixture.h"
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

// The red packet with its balance and the rob entry float over every screen of the main scene.
class FloatingButtons : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        Screen::SetSize(540, 960);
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
        floating_ = {red->getCash, rob->openRob->gameObject()};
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
    // tap at their centre no longer reaches, and texts they lie over. The level map scrolls from
    // under them and does not count.
    std::string Covered() const
    {
        std::string found;
        auto parts = FloatingParts();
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
    std::vector<GameObject*> floating_;
};

TEST_F(FloatingButtons, StepAsideFromWhatEveryScreenShows)
{
    struct Screen {
        const char* name;
        std::vector<const char*> presses;  // from the screen before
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
    };
    bool seenOnce = false;
    for (const Screen& s : screens) {
        for (const char* label : s.presses) {
            ASSERT_TRUE(LabelPress::Press(label)) << s.name << ": " << LabelPress::Find(label).error;
            Engine::StepFrames(60);
        }
        EXPECT_EQ(Covered(), "") << s.name;
        seenOnce = seenOnce || !FloatingParts().empty();
    }
    EXPECT_TRUE(seenOnce) << "the floating buttons never showed";
}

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
