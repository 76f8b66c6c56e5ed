#pragma once
#include <set>

#include "engine/Math.h"

namespace engine {
class GameObject;
}
class PlayGameController;

// The way matched tiles leave the board and come back: the bookkeeping of a tile leaving or
// returning, the flight apart, together with a burst and into the tray, and the tray's show and
// return. Undo puts tiles back with a short glide to their cells.
class MatchFlight {
public:
    explicit MatchFlight(PlayGameController& play) : play_(play) {}

    // Carries the matched pair off: `first` is the tile selected first, `second` the one tapped.
    void FlyPair(int first, int second);
    // Takes tile `id` off the board and flies it via `target` and `centre` into the tray.
    void DisappearCard(int id, engine::Vec3 target, engine::Vec3 centre, engine::GameObject* blast, bool isFirst);
    // Puts tile `id` back on the board and glides it to its cell; `react` runs the free-tile
    // update with its reactions, otherwise only the free flags are refreshed.
    void AppearCard(int id, bool react);
    // After every tween was cancelled: tiles gliding back are put at their cells and taps are
    // accepted again. Answers whether any glide was cut short.
    bool SettleCancelled();
    // The tray parked, nothing in flight (board set-up).
    void Reset();

private:
    // Stops whatever still moves tile `id` (a flight cut short by undo) and hides the bursts.
    void StopTile(engine::GameObject* tile);

    PlayGameController& play_;
    bool stopTween_ = false;
    int tweenId1_ = 0, tweenId2_ = 0, tweenId3_ = 0;
    std::set<int> returning_;  // tiles gliding back to their cells
};
