/*
 * Keeps an on/off flag and the active state of a linked graphic in step. A click that passes both
 * interactable checks goes through SetIsOn, which stores the flag and updates the graphic before
 * it fires the event.
 */
#include "engine/Toggle.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/StateJson.h"

namespace engine {

void Toggle::SetIsOn(bool on)
{
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&)
{
    if (interactable && InputSystem::IsInteractable(gameObject())) SetIsOn(!isOn_);
}

void Toggle::OnEnable()
{
    ShowGraphic();
}

void Toggle::Start()
{
    ShowGraphic();
}

void Toggle::RemapReferences(const CloneMap& map)
{
    graphic = map.Map(graphic);
}

void Toggle::ShowGraphic()
{
    // Skipped when already right, so SetActive runs on real changes.
    if (graphic && graphic->activeSelf() != isOn_) graphic->SetActive(isOn_);
}

std::string Toggle::DescribeJson() const
{
    return StateText({{"isOn", isOn()}});
}

}  // namespace engine
