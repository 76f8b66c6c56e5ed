#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Pointer.h"

namespace engine {

class GameObject;

// An on/off control: a tap flips `isOn`, shows `graphic` while on and fires onValueChanged.
class Toggle : public Cloneable<Toggle>, public IPointerClickHandler {
public:
    bool interactable = true;
    Event<bool> onValueChanged;
    GameObject* graphic = nullptr;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // fires the event when it changes
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEvent& e) override;
    void RemapReferences(const CloneMap& map) override;
    // The graphic follows isOn even when it was wired after the toggle was added.
    void OnEnable() override;
    void Start() override;

    // The state the driver's `inspect` shows: whether it is on.
    std::string DescribeJson() const override;

private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace engine
