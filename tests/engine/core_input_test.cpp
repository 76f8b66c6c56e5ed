/*
 * Sends pointer input through a small canvas tree and checks which object catches it, and turns
 * the same tree into a draw list to check what is drawn. The fixture builds a canvas, a panel with
 * a group and a button whose listener counts clicks; the tests rearrange that tree and then read
 * the count, the object hit or the items drawn. InputSystem calls take world points and act at
 * once, while input queued on the engine is in screen pixels and waits for the next Step. Canvas
 * converts between the two spaces.
 */
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/ScrollRect.h"
#include "support/EngineRoot.h"

using namespace engine;

namespace {

// A 1080 x 1920 canvas with a full-screen panel holding one 200 x 100 button at its centre.
class InputTest : public EngineRoot {
protected:
    void SetUp() override
    {
        EngineRoot::SetUp();
        // The screen has the canvas's reference size, so one canvas pixel is one screen pixel and
        // the numbers in the tests need no scaling.
        Screen::SetSize(1080, 1920);
        canvas = GameObject::CreateUI("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        panel = GameObject::CreateUI("Panel", canvas);
        panel->rect().anchorMin = {0, 0};
        panel->rect().anchorMax = {1, 1};
        // With the anchors on the parent's corners, a size delta of zero makes the panel exactly
        // as large as the canvas.
        panel->rect().sizeDelta = {0, 0};
        group = panel->AddComponent<CanvasGroup>();
        button = GameObject::CreateUI("Play", panel, {200, 100});
        // The image is what a raycast hits; an object without one, like the panel, catches nothing
        // itself.
        button->AddComponent<Image>();
        auto* b = button->AddComponent<Button>();
        b->onClick.AddListener("Test.OnPlayClick", [this] { ++clicks; });
    }
    // The middle of the 1080 x 1920 screen, which is the world origin and the centre of the
    // button.
    static Vec2 Centre() { return Canvas::ScreenToWorld({540, 960}); }

    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    CanvasGroup* group = nullptr;
    // Adds up over a whole test, so a test that runs several cases sets it back to zero for each.
    int clicks = 0;
};

TEST_F(InputTest, CanvasMapsReferencePixelsToWorldUnits)
{
    // The 1920 pixels of height span 10 world units, so one pixel is about 0.0052 units and one
    // unit is 192 pixels.
    EXPECT_FLOAT_EQ(canvas->localScale().x, 10.0f / 1920.0f);
    Vec2 w = button->position().XY();
    EXPECT_NEAR(w.x, 0, 1e-5);
    // The point is the button's upper right corner in its own pixels, measured from its centre. Up
    // is positive there but y grows downwards on the screen, hence 960 - 50 = 910.
    Vec2 s = Canvas::WorldToScreen(button->LocalToWorld().Apply({100, 50}));
    EXPECT_NEAR(s.x, 640, 1e-2);  // right edge: centre + 100 px
    EXPECT_NEAR(s.y, 910, 1e-2);  // top edge, y down on screen
}

TEST_F(InputTest, TapClicksAndMissesOutside)
{
    InputSystem::Tap(Centre());
    EXPECT_EQ(clicks, 1);
    // The button reaches 100 pixels to each side of its centre, so a point 150 pixels to the right
    // misses it by 50.
    InputSystem::Tap(Canvas::ScreenToWorld({540 + 150, 960}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, QueuedPointerGoesThroughFrame)
{
    Engine::QueuePointer({PointerInput::Type::Down, {540, 960}, 0});
    Engine::QueuePointer({PointerInput::Type::Up, {540, 960}, 0});
    // Both events are handled in this one step and in the order queued; an up taken before its
    // down would give no click.
    Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
}

// The hit and the click are expected separately, because a group that is not interactable still
// catches the raycast but keeps the tap from the listener.
struct GroupCase {
    const char* name;
    float alpha;
    bool interactable;
    bool blocks;
    bool hit;     // the raycast finds the button
    bool clicks;  // the tap runs its listener
};

TEST_F(InputTest, CanvasGroupsGateRaycastAndClicks)
{
    const GroupCase cases[] = {
        {"open", 1, true, true, true, true},
        {"transparent still catches", 0, true, true, true, true},
        {"not interactable blocks but ignores", 1, false, true, true, false},
        {"lets raycasts through", 1, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        group->alpha = c.alpha;
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocks;
        // The count of the row before would otherwise pass for a click in this one.
        clicks = 0;
        EXPECT_EQ(InputSystem::Raycast(Centre()) == button, c.hit);
        InputSystem::Tap(Centre());
        EXPECT_EQ(clicks > 0, c.clicks);
    }
}

TEST_F(InputTest, AGroupIgnoringTheGroupsAboveCatchesWhatTheyLetThrough)
{
    // The button under a group of its own, inside the panel whose group may let raycasts through.
    GameObject* inner = GameObject::CreateUI("Inner", panel, {400, 400});
    auto* own = inner->AddComponent<CanvasGroup>();
    // The inner object is centred on the panel just as the button was, so the button stays under
    // the tested point.
    button->SetParent(inner);
    // The button is hit when its own group lets nothing through and the panel's group either
    // blocks or is ignored. A group that is switched off cannot shield it: in the last row the
    // panel's setting applies again.
    struct Case {
        const char* name;
        bool panelBlocks;
        bool ignores;
        bool ownEnabled;
        bool ownBlocks;
        bool hit;
    };
    const Case cases[] = {
        {"both block", true, false, true, true, true},
        {"the panel lets through", false, false, true, true, false},
        {"the inner group ignores the panel's", false, true, true, true, true},
        {"ignoring, but letting through itself", false, true, true, false, false},
        {"the ignoring group switched off", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group->blocksRaycasts = c.panelBlocks;
        own->ignoreParentGroups = c.ignores;
        own->SetEnabled(c.ownEnabled);
        own->blocksRaycasts = c.ownBlocks;
        EXPECT_EQ(InputSystem::Raycast(Centre()) == button, c.hit);
    }
    // A copy of the ignoring group catches them too, once the first is gone.
    group->blocksRaycasts = false;
    // The last row left the inner group switched off, so the state of the third row, which is hit,
    // is set again before copying.
    own->ignoreParentGroups = true;
    own->SetEnabled(true);
    own->blocksRaycasts = true;
    GameObject* copy = GameObject::Instantiate(inner, panel);
    GameObject::Destroy(inner);
    // Destruction waits for the end of the frame. Until then the original is still in the tree and
    // could take the raycast.
    Engine::Step(1.0f / 60.0f);
    // Stops here if the copy has no button, since the next check would otherwise compare null with
    // null and pass.
    ASSERT_NE(copy->FindChild("Play"), nullptr);
    EXPECT_EQ(InputSystem::Raycast(Centre()), copy->FindChild("Play"));
}

TEST_F(InputTest, FrontMostTargetWins)
{
    GameObject* cover = GameObject::CreateUI("Cover", canvas, {400, 400});
    cover->AddComponent<Image>();
    // The cover is a later sibling of the panel, so it is drawn after the button and is met first
    // by the raycast.
    EXPECT_EQ(InputSystem::Raycast(Centre()), cover);
    InputSystem::Tap(Centre());
    EXPECT_EQ(clicks, 0) << "the cover drawn over the button takes the tap";
    cover->GetComponent<Image>()->raycastTarget = false;
    InputSystem::Tap(Centre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, PanelMovedAwayIsNotHit)
{
    // At 192 pixels to the unit this is about 52 units away, on a screen 10 units high.
    panel->SetLocalPosition({10000, 10000, 0});
    EXPECT_EQ(InputSystem::Raycast(Centre()), nullptr);
    EXPECT_FALSE(InputSystem::IsVisible(button));
}

TEST_F(InputTest, AnObjectShrunkToNothingIsNotHitAnywhere)
{
    GameObject* shrunk = GameObject::CreateUI("Shrunk", panel, {200, 100});
    shrunk->AddComponent<Image>();
    shrunk->SetLocalPosition({300, 600, 0});
    // A scale of zero has no inverse, so a point cannot be mapped back into this object's
    // rectangle. It must count as a miss wherever the pointer is.
    shrunk->SetLocalScale(0.0f);
    // It lies over the button in draw order, but covers nothing.
    EXPECT_EQ(InputSystem::Raycast(Centre()), button);
}

TEST_F(InputTest, DragPastThresholdCancelsTheClick)
{
    GameObject* view = GameObject::CreateUI("View", canvas, {600, 600});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::CreateUI("Content", view, {600, 2000});
    scroll->content = content;
    // The button now lies inside the scrolled content, so the same press can turn into a click or
    // into a drag of the view.
    button->SetParent(content);
    Engine::Step(1.0f / 60.0f);
    Vec2 start = Centre();
    InputSystem::PointerDown(start);
    // Moves are in world units: 0.2 is about 38 pixels and 0.5 is 96, enough to count as a drag.
    InputSystem::PointerMove(start + Vec2{0, 0.2f});
    InputSystem::PointerMove(start + Vec2{0, 0.5f});
    InputSystem::PointerUp(start + Vec2{0, 0.5f});
    EXPECT_EQ(clicks, 0);
    // The content went up with the pointer, which shows that the view took over the drag and the
    // click was not simply lost.
    EXPECT_GT(content->localPosition().y, 0);
}

TEST_F(InputTest, AWheelScrollsTheViewUnderThePointerThroughAButtonAndNothingElsewhere)
{
    GameObject* view = GameObject::CreateUI("View", canvas, {600, 600});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::CreateUI("Content", view, {600, 2000});
    content->rect().anchorMin = content->rect().anchorMax = content->rect().pivot = {0.5f, 1};
    // Starting from zero, the position read below is exactly the distance the wheel has added.
    content->SetLocalPosition({0, 0, 0});
    scroll->content = content;
    button->SetParent(content);
    Engine::Step(1.0f / 60.0f);
    // Over the button in the list: the wheel reaches the view holding it, and taps nothing.
    Engine::QueuePointer({PointerInput::Type::Scroll, {540, 960}, 0, {0, -2}});
    Engine::Step(1.0f / 60.0f);
    // The wheel delta of -2 moves the content by +2 times the sensitivity: turning down pushes the
    // content up and brings its lower part into view.
    EXPECT_FLOAT_EQ(content->localPosition().y, 2 * scroll->scrollSensitivity);
    EXPECT_EQ(clicks, 0);
    // Outside the view the wheel moves nothing.
    Engine::QueuePointer({PointerInput::Type::Scroll, {40, 40}, 0, {0, -2}});
    // The view covers x from 240 to 840 and y from 660 to 1260 on the screen, so (40, 40) lies
    // outside and the position must stay as it was.
    Engine::Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(content->localPosition().y, 2 * scroll->scrollSensitivity);
}

TEST_F(InputTest, DrawListFollowsSiblingOrderAndSkipsHidden)
{
    GameObject* second = GameObject::CreateUI("Second", panel, {50, 50});
    second->AddComponent<Image>()->color = {1, 0, 0, 1};
    GameObject* hidden = GameObject::CreateUI("Hidden", panel, {50, 50});
    hidden->AddComponent<Image>()->color = {0, 0, 0, 0};
    DrawList list = Engine::BuildDrawList();
    // Three objects have images, but the one with zero alpha gives no item. That leaves the button
    // and then its later sibling.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].vertices[0].color, (Color{1, 0, 0, 1}));
    group->alpha = 0.5f;
    // A draw list is a snapshot, so the new group alpha shows only in a list built after the
    // change.
    list = Engine::BuildDrawList();
    EXPECT_FLOAT_EQ(list.items[1].vertices[0].color.a, 0.5f) << "group alpha multiplies down the tree";
}

TEST_F(InputTest, AFullScreenOpaquePictureHidesWhatLiesBeneathIt)
{
    GameObject* beneath = GameObject::CreateUI("Beneath", panel, {50, 50});
    beneath->AddComponent<Image>()->color = {1, 0, 0, 1};
    // The flag marks a picture without see-through pixels. The second sprite leaves it unset and
    // so must not hide anything.
    auto opaque = std::make_shared<Sprite>(Sprite{.name = "bg", .width = 4, .height = 4, .opaque = true});
    auto seeThrough = std::make_shared<Sprite>(Sprite{.name = "glass", .width = 4, .height = 4});
    GameObject* cover = GameObject::CreateUI("Cover", panel, {1080, 1920});
    auto* picture = cover->AddComponent<Image>();
    picture->sprite = opaque;
    GameObject* above = GameObject::CreateUI("Above", panel, {50, 50});
    above->AddComponent<Image>()->color = {0, 0, 1, 1};
    // The cover hides what is beneath it when three things hold together: an opaque sprite, full
    // alpha and the whole screen covered. A width of 1000 fails, leaving 40 pixels free on each
    // side.
    struct Case {
        const char* name;
        std::shared_ptr<const Sprite> sprite;
        float alpha;
        Vec2 size;
        bool hides;
    };
    const Case cases[] = {
        {"opaque full screen", opaque, 1, {1080, 1920}, true},
        {"see-through picture", seeThrough, 1, {1080, 1920}, false},
        {"faded", opaque, 0.5f, {1080, 1920}, false},
        {"smaller than the screen", opaque, 1, {1000, 1920}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture->sprite = c.sprite;
        picture->color.a = c.alpha;
        cover->SetSize(c.size);
        DrawList list = Engine::BuildDrawList();
        // Calling back() on an empty vector is undefined, so the test must stop here if nothing
        // was drawn.
        ASSERT_FALSE(list.items.empty());
        EXPECT_EQ(list.items.back().vertices[0].color, (Color{0, 0, 1, 1})) << "what lies above is always drawn";
        // The list is searched by colour: red was given to the object beneath and blue to the one
        // above.
        bool beneathDrawn = false;
        for (const DrawItem& item : list.items)
            beneathDrawn = beneathDrawn || item.vertices[0].color == Color{1, 0, 0, 1};
        EXPECT_EQ(beneathDrawn, !c.hides);
        // The answer belongs to the list built last, so it has to be read after the BuildDrawList
        // call of this row.
        EXPECT_EQ(Engine::ShownInLastDraw(beneath), !c.hides);
        EXPECT_TRUE(Engine::ShownInLastDraw(above));
        EXPECT_TRUE(Engine::ShownInLastDraw(panel)) << "something below it is shown";
    }
    beneath->SetActive(false);
    // The last row did show this object, so the check needs a new list that takes the answer back.
    Engine::BuildDrawList();
    EXPECT_FALSE(Engine::ShownInLastDraw(beneath)) << "switched off";
}

}  // namespace
