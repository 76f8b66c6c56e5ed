#pragma once
#include <set>

#include "core/board/Board.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}
class BoardView;

// The way matched tiles leave the board and come back: the bookkeeping of a tile leaving or
// returning, the flight apart, together with a burst and into the tray, and the tray's show and
// return. Undo puts tiles back with a short glide to their cells. It owns the tray's timers and
// the tiles still gliding back.
class MatchFlight {
public:
    // The scene objects of the flight (set in the scene; any may be null).
    struct Parts {
        engine::GameObject* flying = nullptr;  // AnimTemp, carries tiles while they fly
        engine::GameObject* anim1 = nullptr;   // where the first and the second tile fly to
        engine::GameObject* anim2 = nullptr;
        engine::GameObject* rest1 = nullptr;  // Pos1, Pos2: their places in the tray
        engine::GameObject* rest2 = nullptr;
        engine::GameObject* dis1 = nullptr;  // markers whose distance sets the pair's gap
        engine::GameObject* dis2 = nullptr;
        engine::GameObject* blast1 = nullptr;  // bursts of the left and the right tile
        engine::GameObject* blast2 = nullptr;
        engine::GameObject* tray = nullptr;  // AnimHolder, with its parked and shown places
        engine::GameObject* trayStart = nullptr;
        engine::GameObject* trayTarget = nullptr;
    };
    // What the flight reads and touches of the round.
    class Host {
    public:
        virtual ~Host() = default;
        virtual board::Board& MutableBoard() = 0;
        virtual Parts FlightParts() const = 0;
        // Taps on the board accepted or not (canClick).
        virtual void AcceptTaps(bool accept) = 0;
        // The free-tile update with its reactions (win timer, overlays, automatic shuffle).
        virtual void CheckBlockPerCard() = 0;
    };

    MatchFlight(Host& host, BoardView& view) : host_(host), view_(view) {}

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

    Host& host_;
    BoardView& view_;
    bool stopTween_ = false;
    int tweenId1_ = 0, tweenId2_ = 0, tweenId3_ = 0;
    std::set<int> returning_;  // tiles gliding back to their cells
};
