#pragma once
#include "engine/GameObject.h"

class Popup;

namespace scene {

// The win pop-up: three stars with sparkles, the round time, retry and home.
Popup* BuildWinPopup(engine::GameObject* parent);
// The in-round settings pop-up: sound, music, exit and cancel.
Popup* BuildInGameSettingsPopup(engine::GameObject* parent);
// The exit pop-up: exit (costs a life), resume and close.
Popup* BuildExitGamePopup(engine::GameObject* parent);
// The offer of a round kept from an earlier start: its name, its board's picture, continue and decline.
Popup* BuildContinuePopup(engine::GameObject* parent);

}  // namespace scene
