#pragma once

class HomeController;
class PlayGameController;
namespace engine {
class GameObject;
}

namespace scene {

// The red-packet layer on its own canvas over the main screens: the widget with its panels
// (RedPacketManager), the marquee and RedManager. Built once per scene.
engine::GameObject* BuildRedPacketLayer();
// The home screen's play action starts the red-packet layer; every match asks it for a packet.
void WireRewards(HomeController* home, PlayGameController* play);

}  // namespace scene
