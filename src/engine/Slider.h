#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Pointer.h"

namespace engine {

class GameObject;

// A horizontal value control; dragging or tapping along its rect sets the value and `fillRect`
// (a stretched child) follows it.
class Slider : public Cloneable<Slider>, public IPointerDownHandler, public IDragHandler {
public:
    bool interactable = true;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    GameObject* fillRect = nullptr;
    GameObject* handleRect = nullptr;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void RemapReferences(const CloneMap& map) override;
    // Re-clamp the value to the range set up by the scene and place fill and handle.
    void OnEnable() override;
    void Start() override;

private:
    void SetFromPointer(Vec2 world);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace engine
