#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

class Popup;

// The pop-up host of a scene: opens pop-ups by template path over a background panel (darkened
// when asked) and closes them in stack order.
class BaseScene : public engine::Component {
public:
    engine::GameObject* canvas = nullptr;                          // the scene's canvas object
    std::vector<std::weak_ptr<engine::GameObject>> currentPopups;  // open pop-ups, top last
    std::vector<std::weak_ptr<engine::GameObject>> currentPanels;  // their background panels
    std::string currPopName;                                       // the pop-up being loaded; "" once created

    // Opens the pop-up at `popupName` over a new panel, then calls `onOpened` with it. Ignored
    // while a pop-up of the same name is still loading.
    void OpenPopup(const std::string& popupName, std::function<void(Popup*)> onOpened = nullptr,
                   bool darkenBackground = true);
    // Forgets the top pop-up and fades out and removes its panel; nothing when none is open.
    void ClosePopup();
    // Closes the top pop-up as its own Close does, when there is one.
    void CloseCurrentPopup();
    // The system back action over the pop-ups: the top pop-up's OnBackAction (its cancel). False,
    // doing nothing, when no pop-up is open.
    bool BackOnTopPopup();
    // Whether the pop-up at `popupName` is loading or open (not yet closing).
    bool IsOpen(const std::string& popupName) const;

private:
    // Pops the top panel and fades it out before removing it.
    void ClosePopupPanelOnly();
    engine::Routine OpenPopupAsync(std::string popupName, std::function<void(Popup*)> onOpened, bool darkenBackground);
};
