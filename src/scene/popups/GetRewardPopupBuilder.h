#pragma once
#include <string>

#include "engine/GameObject.h"

class Popup;

namespace scene {

inline const std::string GetRewardPopupPath = "Popups/GetRewardPopup";

// Builds the reward pop-up under `parent`: a panel with a title, the reward picture, the amount
// text and a close button; answers its GetRewardPopup.
Popup* BuildGetRewardPopup(engine::GameObject* parent);
// Registers the template "Popups/GetRewardPopup".
void RegisterGetRewardPopup();

}  // namespace scene
