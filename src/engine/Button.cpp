/*
 * Turns pointer events into press feedback and listener calls. A press shrinks the object and
 * swaps in the pressed sprite, and Release undoes both, whether the pointer goes up, the object is
 * hidden or Update finds the button no longer interactable. The pressed and the disabled look
 * share normalSprite_ as their one saved picture, so each is taken down before the other goes up.
 */
#include "engine/Button.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/StateJson.h"

namespace engine {

void Button::OnPointerDown(const PointerEvent&)
{
    if (pressed_ || !interactable || !InputSystem::IsInteractable(gameObject())) return;
    // A disabled sprite may still show if interactable was set after the last Update. Left up, it
    // would be saved below as the normal sprite and come back on release.
    ShowEnabled();
    pressed_ = true;
    releasedScale_ = gameObject()->localScale();
    gameObject()->SetLocalScale(releasedScale_ * pressedScale);
    if (targetGraphic && pressedSprite) {
        normalSprite_ = targetGraphic->sprite;
        targetGraphic->sprite = pressedSprite;
    }
}

void Button::OnPointerUp(const PointerEvent&)
{
    Release();
}

void Button::OnPointerClick(const PointerEvent&)
{
    if (interactable && InputSystem::IsInteractable(gameObject())) onClick.Invoke();
}

void Button::Update()
{
    if (!interactable) {
        Release();
        if (!shownDisabled_ && targetGraphic && disabledSprite) {
            normalSprite_ = targetGraphic->sprite;
            targetGraphic->sprite = disabledSprite;
            shownDisabled_ = true;
        }
    } else {
        ShowEnabled();
    }
}

void Button::ShowEnabled()
{
    if (!shownDisabled_) return;
    // Keep a sprite that scene code set while the button was disabled.
    if (targetGraphic && targetGraphic->sprite == disabledSprite) targetGraphic->sprite = normalSprite_;
    normalSprite_.reset();
    shownDisabled_ = false;
}

void Button::OnDisable()
{
    Release();
}

void Button::RemapReferences(const CloneMap& map)
{
    targetGraphic = map.Map(targetGraphic);
}

void Button::Click()
{
    if (interactable) onClick.Invoke();
}

void Button::Release()
{
    if (!pressed_) return;
    pressed_ = false;
    if (gameObject()) gameObject()->SetLocalScale(releasedScale_);
    if (targetGraphic && pressedSprite) {
        // Put the saved sprite back only if the pressed one still shows, so that a sprite set
        // during the press stays.
        if (targetGraphic->sprite == pressedSprite) targetGraphic->sprite = normalSprite_;
        normalSprite_.reset();
    }
}

std::string Button::DescribeJson() const
{
    nlohmann::json labels = nlohmann::json::array();
    for (const auto& listener : onClick.listeners()) labels.push_back(listener.label);
    return StateText({{"interactable", interactable}, {"listeners", labels}});
}

}  // namespace engine
