#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Pointer.h"
#include "engine/Resources.h"

namespace engine {

class Image;

// A clickable control. Its listeners carry labels ("Class.Method"). While pressed it can swap
// the target image's sprite or tint it.
class Button : public Cloneable<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    bool interactable = true;
    Event<> onClick;
    Image* targetGraphic = nullptr;
    std::shared_ptr<const Sprite> pressedSprite;
    std::shared_ptr<const Sprite> disabledSprite;
    float pressedScale = 0.95f;  // press feedback

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void Update() override;
    // A press still held when the object is hidden is let go (scale and sprite restored).
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;
    // Runs the listeners as a tap would (when interactable).
    void Click();
    bool pressed() const { return pressed_; }

    // The state the driver's `inspect` shows: whether it takes taps and the labels of its click listeners.
    std::string DescribeJson() const override;

private:
    void Release();      // ends the press feedback, if any
    void ShowEnabled();  // takes the disabled sprite down, if shown
    bool pressed_ = false;
    Vec3 releasedScale_{1, 1, 1};
    std::shared_ptr<const Sprite> normalSprite_;
    bool shownDisabled_ = false;
};

}  // namespace engine
