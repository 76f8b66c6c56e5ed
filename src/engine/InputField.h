#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Pointer.h"

namespace engine {

class Text;

// A one-line text entry: a tap focuses it; typed text goes into `textComponent`; enter or focus
// loss fires onEndEdit. `placeholder` shows while empty.
class InputField : public Cloneable<InputField>, public IPointerClickHandler {
public:
    bool interactable = true;
    int characterLimit = 0;  // 0: none
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    void OnPointerClick(const PointerEvent& e) override;
    void RemapReferences(const CloneMap& map) override;
    // Input from the backend while focused.
    void Type(const std::string& utf8);
    void Backspace();
    void Submit();
    bool focused() const;

    void OnEnable() override;
    void Start() override;
    // Notices focus moving elsewhere and ends the edit.
    void Update() override;
    // Hiding the focused field ends the edit; destroying it drops the focus.
    void OnDisable() override;
    void OnDestroy() override;

    // The state the driver's `inspect` shows: the text typed.
    std::string DescribeJson() const override;

private:
    void Refresh();
    std::string text_;
    bool wasFocused_ = false;
};

}  // namespace engine
