/*
 * Drives Button, Toggle, Slider and InputField by calling their pointer handlers directly with
 * hand-made events, so no hit testing takes part. The tests then read back the control's state,
 * the objects it alters (sprites, scale, active flags, anchors) and the events its listeners
 * collected. The engine is stepped where a control catches up once per frame, as with disabled
 * sprites, late wiring and focus loss. A second fixture adds a fully wired input field and records
 * its events in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "support/EngineRoot.h"

using namespace engine;

namespace {

class WidgetsControls : public EngineRoot {
protected:
    // Press and current position are equal, so the event reads as a tap that has not travelled.
    PointerEvent At(Vec2 world)
    {
        PointerEvent e;
        e.position = e.pressPosition = world;
        return e;
    }
};

// --- Button ---

TEST_F(WidgetsControls, ButtonPressFeedbackAndRelease)
{
    GameObject* obj = GameObject::CreateUI("Play", nullptr);
    // A rest scale other than 1 shows that pressedScale multiplies the current scale (2 * 0.5 = 1)
    // and that release returns to 2 rather than to a fixed 1.
    obj->SetLocalScale(2);
    auto* image = obj->AddComponent<Image>();
    auto normal = std::make_shared<Sprite>(Sprite{"Normal", "", 1, 1});
    auto pressed = std::make_shared<Sprite>(Sprite{"Pressed", "", 1, 1});
    image->sprite = normal;
    auto* button = obj->AddComponent<Button>();
    button->targetGraphic = image;
    button->pressedSprite = pressed;
    button->pressedScale = 0.5f;

    button->OnPointerDown(At({}));
    EXPECT_TRUE(button->pressed());
    EXPECT_FLOAT_EQ(obj->localScale().x, 1);
    EXPECT_EQ(image->sprite, pressed);
    button->OnPointerDown(At({}));  // a second down does not shrink again
    // Applying the factor twice would give 0.5. Remembering the shrunk scale as the rest scale
    // would make the release below stop at 1.
    EXPECT_FLOAT_EQ(obj->localScale().x, 1);

    button->OnPointerUp(At({}));
    EXPECT_FALSE(button->pressed());
    EXPECT_FLOAT_EQ(obj->localScale().x, 2);
    EXPECT_EQ(image->sprite, normal);

    // Hidden while held: let go rather than stay shrunk.
    button->OnPointerDown(At({}));
    // No pointer up follows, so deactivation alone has to undo the press.
    obj->SetActive(false);
    EXPECT_FALSE(button->pressed());
    EXPECT_FLOAT_EQ(obj->localScale().x, 2);
}

TEST_F(WidgetsControls, ButtonClickNeedsInteractableButtonAndGroups)
{
    GameObject* panel = GameObject::CreateUI("Panel", nullptr);
    // The group sits on the parent, so these checks also show that its flag reaches buttons
    // further down.
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* button = GameObject::CreateUI("Ok", panel)->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener("Test.OnOk", [&] { ++clicks; });

    button->OnPointerClick(At({}));
    EXPECT_EQ(clicks, 1);
    group->interactable = false;
    button->OnPointerClick(At({}));
    EXPECT_EQ(clicks, 1);
    button->OnPointerDown(At({}));
    EXPECT_FALSE(button->pressed()) << "no press feedback where input cannot reach";
    button->Click();  // the code path ignores groups
    EXPECT_EQ(clicks, 2);

    group->interactable = true;
    button->interactable = false;
    button->OnPointerClick(At({}));
    // The button's own flag blocks both paths, unlike the group's, which blocks only pointer
    // input.
    button->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsControls, ButtonShowsDisabledSpriteUntilInteractableAgain)
{
    GameObject* obj = GameObject::CreateUI("Buy", nullptr);
    auto* image = obj->AddComponent<Image>();
    auto normal = std::make_shared<Sprite>(Sprite{"Normal", "", 1, 1});
    auto disabled = std::make_shared<Sprite>(Sprite{"Disabled", "", 1, 1});
    image->sprite = normal;
    auto* button = obj->AddComponent<Button>();
    button->targetGraphic = image;
    button->disabledSprite = disabled;

    button->interactable = false;
    // interactable is a plain field, so the sprite changes when the button next runs a frame, not
    // on assignment.
    Engine::Step(1 / 60.f);
    EXPECT_EQ(image->sprite, disabled);
    button->interactable = true;
    Engine::Step(1 / 60.f);
    EXPECT_EQ(image->sprite, normal);

    // A sprite set by scene code while disabled wins over the remembered one.
    auto other = std::make_shared<Sprite>(Sprite{"Other", "", 1, 1});
    button->interactable = false;
    Engine::Step(1 / 60.f);
    image->sprite = other;
    button->interactable = true;
    Engine::Step(1 / 60.f);
    EXPECT_EQ(image->sprite, other);
}

TEST_F(WidgetsControls, ButtonCopyPointsAtItsOwnImage)
{
    GameObject* proto = GameObject::CreateUI("Proto", nullptr);
    GameObject* face = GameObject::CreateUI("Face", proto);
    auto* button = proto->AddComponent<Button>();
    button->targetGraphic = face->AddComponent<Image>();

    GameObject* copy = GameObject::Instantiate(proto);
    auto* copied = copy->GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    // A reference into the cloned tree has to be redirected to the matching child of the clone.
    // Copied as it stands, it would make pressing the clone change the prototype's face.
    EXPECT_EQ(copied->targetGraphic, copy->FindChild("Face")->GetComponent<Image>());
}

// --- Toggle ---

TEST_F(WidgetsControls, ToggleFlipsOnTapAndNotifiesOnlyOnChange)
{
    GameObject* obj = GameObject::CreateUI("Sound", nullptr);
    GameObject* check = GameObject::CreateUI("Check", obj);
    auto* toggle = obj->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener("Test.OnSound", [&](bool on) { seen.push_back(on); });

    // The silent setter skips the event but still updates the check mark.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->activeSelf());
    EXPECT_TRUE(seen.empty());

    toggle->OnPointerClick(At({}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->activeSelf());
    toggle->SetIsOn(true);  // no change, no event
    toggle->OnPointerClick(At({}));
    EXPECT_FALSE(toggle->isOn());
    // Two entries for three attempts after the silent set: the tap on, the ignored SetIsOn(true),
    // and the tap off.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    toggle->interactable = false;
    toggle->OnPointerClick(At({}));
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(WidgetsControls, ToggleGraphicWiredLateFollowsStateOnFirstFrame)
{
    GameObject* obj = GameObject::CreateUI("Music", nullptr);
    GameObject* check = GameObject::CreateUI("Check", obj);
    auto* toggle = obj->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    toggle->graphic = check;  // wired after the state was set, as scene code may do
    // Assigning graphic does not apply the state by itself; the first frame does.
    Engine::Step(1 / 60.f);
    EXPECT_FALSE(check->activeSelf());
}

// --- Slider ---

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float input;
    // Expected results: the value after clamping and rounding, then its place in the range from 0
    // to 1.
    float value;
    float normalized;
};

TEST_F(WidgetsControls, SliderClampsRoundsAndPlacesFillAndHandle)
{
    // Clamping comes before use of the value: 12.2 in 0..10 becomes 10, while 3.6 only rounds to 4
    // and lands at 4 / 10 = 0.4. An empty range such as 5..5 has no width to divide by and reports
    // position 0. With min 1 above max 0 the value settles on min, again at position 0.
    const std::vector<SliderCase> cases = {
        {"inside", 0, 1, false, 0.25f, 0.25f, 0.25f},
        {"below", 0, 1, false, -3, 0, 0},
        {"above", 0, 1, false, 7, 1, 1},
        {"offset range", 10, 20, false, 15, 15, 0.5f},
        {"whole numbers round", 0, 10, true, 3.6f, 4, 0.4f},
        {"whole numbers clamp first", 0, 10, true, 12.2f, 10, 1},
        {"empty range", 5, 5, false, 9, 5, 0},
        {"range the wrong way round", 1, 0, false, 2, 1, 0},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* obj = GameObject::CreateUI("Volume", nullptr, {200, 20});
        GameObject* fill = GameObject::CreateUI("Fill", obj);
        GameObject* handle = GameObject::CreateUI("Handle", obj);
        auto* slider = obj->AddComponent<Slider>();
        // The limits go in before SetValue, since the value is fitted to whatever range is set at
        // that moment.
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->SetValue(c.input);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
        // The fill stretches from the left edge to the value, while the handle has both anchors on
        // the value and so moves without stretching.
        EXPECT_FLOAT_EQ(fill->rect().anchorMin.x, 0);
        EXPECT_FLOAT_EQ(fill->rect().anchorMax.x, c.normalized);
        EXPECT_FLOAT_EQ(handle->rect().anchorMin.x, c.normalized);
        EXPECT_FLOAT_EQ(handle->rect().anchorMax.x, c.normalized);
    }
}

TEST_F(WidgetsControls, SliderFollowsPointerAndNotifiesOnChange)
{
    GameObject* obj = GameObject::CreateUI("Volume", nullptr, {200, 20});
    obj->SetLocalPosition({50, 0});
    auto* slider = obj->AddComponent<Slider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> seen;
    slider->onValueChanged.AddListener("Test.OnVolume", [&](float v) { seen.push_back(v); });

    // The slider is 200 wide and centred on x = 50, so it spans -50 to 150. The pointer at 100 is
    // 150 / 200 = 0.75 along, which is 7.5 on a range of 10.
    slider->OnPointerDown(At({50 + 50, 0}));  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 8);      // 7.5 rounded
    // 151 / 200 * 10 = 7.55, which rounds to 8 again. Change is judged on the rounded value, not
    // on the pointer.
    slider->OnDrag(At({50 + 51, 3}));         // still 8: no event
    slider->OnDrag(At({-1000, 0}));           // past the left end
    EXPECT_FLOAT_EQ(slider->value(), 0);
    slider->SetValueWithoutNotify(5);
    // The 5 is missing because it was set without notifying.
    EXPECT_EQ(seen, (std::vector<float>{8, 0}));

    slider->interactable = false;
    slider->OnDrag(At({1000, 0}));
    EXPECT_FLOAT_EQ(slider->value(), 5);
}

// --- InputField ---

class WidgetsInputField : public WidgetsControls {
protected:
    void SetUp() override
    {
        WidgetsControls::SetUp();
        GameObject* obj = GameObject::CreateUI("Name", nullptr);
        text_ = GameObject::CreateUI("Text", obj)->AddComponent<Text>();
        placeholder_ = GameObject::CreateUI("Placeholder", obj)->AddComponent<Text>();
        field_ = obj->AddComponent<InputField>();
        // The field writes its content into text_ and shows placeholder_ only while that content
        // is empty.
        field_->textComponent = text_;
        field_->placeholder = placeholder_;
        field_->onValueChanged.AddListener("Test.OnChanged", [this](std::string s) { changes_.push_back(s); });
        field_->onEndEdit.AddListener("Test.OnEndEdit", [this](std::string s) { ends_.push_back(s); });
    }
    InputField* field_ = nullptr;
    Text* text_ = nullptr;
    Text* placeholder_ = nullptr;
    // Texts passed to onValueChanged and onEndEdit, in the order they arrived.
    std::vector<std::string> changes_, ends_;
};

TEST_F(WidgetsInputField, TypesChineseWithinTheLimitAndBackspacesWholeCharacters)
{
    // The limit counts characters, not bytes. Each of these Chinese characters takes three bytes
    // in UTF-8, so a limit of 3 bytes would hold just one.
    field_->characterLimit = 3;
    field_->Type("你好");
    EXPECT_EQ(field_->text(), "你好");
    EXPECT_EQ(text_->text, "你好");
    EXPECT_FALSE(placeholder_->gameObject()->activeSelf());

    field_->Type("世界");  // only one more fits
    EXPECT_EQ(field_->text(), "你好世");
    // The field is full, so this adds nothing and raises no event.
    field_->Type("!");
    EXPECT_EQ(field_->text(), "你好世");

    field_->Backspace();
    EXPECT_EQ(field_->text(), "你好");
    field_->Type("a");
    field_->Backspace();
    field_->Backspace();
    field_->Backspace();
    EXPECT_EQ(field_->text(), "");
    EXPECT_TRUE(placeholder_->gameObject()->activeSelf());
    field_->Backspace();  // nothing left: no event
    // One event per call that changed the text, however many characters it added: typing two at
    // once gives a single entry. The refused "!" and the backspace on empty text leave no trace.
    EXPECT_EQ(changes_, (std::vector<std::string>{"你好", "你好世", "你好", "你好a", "你好", "你", ""}));
}

TEST_F(WidgetsInputField, DropsBrokenBytesAndControlCharacters)
{
    field_->Type("a\xFF\xE4\xBD\n\tb\xF0\x9F\x98\x80");  // stray, truncated, controls, emoji
    EXPECT_EQ(field_->text(), "ab\xF0\x9F\x98\x80");
    // The emoji is four bytes long and goes in one step.
    field_->Backspace();
    EXPECT_EQ(field_->text(), "ab");

    field_->characterLimit = 2;
    // Setting the text from code obeys the limit too, and the cut falls between characters.
    field_->SetText("三个字");
    EXPECT_EQ(field_->text(), "三个");
}

TEST_F(WidgetsInputField, TapFocusesSubmitAndFocusLossEndTheEdit)
{
    field_->OnPointerClick(At({}));
    EXPECT_TRUE(field_->focused());
    field_->Type("玩家");
    field_->Submit();
    EXPECT_FALSE(field_->focused());
    EXPECT_EQ(ends_, (std::vector<std::string>{"玩家"}));

    // Focus moving to another field ends this edit on the next frame.
    auto* other = GameObject::CreateUI("Other", nullptr)->AddComponent<InputField>();
    field_->OnPointerClick(At({}));
    // Lets the field run one frame while focused, before the focus moves away.
    Engine::Step(1 / 60.f);
    other->OnPointerClick(At({}));
    Engine::Step(1 / 60.f);
    // The second entry appears although nothing was typed: ending an edit is reported whether or
    // not the text changed.
    EXPECT_EQ(ends_, (std::vector<std::string>{"玩家", "玩家"}));

    field_->interactable = false;
    field_->OnPointerClick(At({}));
    EXPECT_FALSE(field_->focused());
    // Other tests type without focusing first, so it is interactable, not missing focus, that
    // blocks this.
    field_->Type("x");
    EXPECT_EQ(field_->text(), "玩家");
}

TEST_F(WidgetsInputField, HidingTheFocusedFieldDropsFocus)
{
    field_->OnPointerClick(At({}));
    field_->gameObject()->SetActive(false);
    // Checked without stepping the engine: hiding the field gives up focus at once and ends the
    // edit exactly once.
    EXPECT_EQ(InputSystem::Focused(), nullptr);
    EXPECT_EQ(ends_.size(), 1u);
}

}  // namespace
