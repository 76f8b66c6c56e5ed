#pragma once
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Event.h"

class BaseScene;

// Base of every pop-up opened through a BaseScene. Fires onOpen when it first becomes active;
// Close fires onClose, tells the scene, and removes the pop-up (after its "Close" animation
// when it has an animator).
class Popup : public engine::Component {
public:
    BaseScene* parentScene = nullptr;
    engine::Event<> onOpen;
    engine::Event<> onClose;
    engine::Animator* animator = nullptr;  // taken from its own object when created

    // Takes the animator of its object. Derived classes that override it call it.
    void Awake() override;
    // Fires onOpen.
    void Start() override;
    // Closes the pop-up; a second call while it is closing does nothing.
    virtual void Close();
    // The system back action (Esc, the phone's back key) while this is the top pop-up: the
    // pop-up's own cancel, so whatever it paused or held resumes. By default Close.
    virtual void OnBackAction();
    bool closing() const { return closing_; }

private:
    bool closing_ = false;
};
