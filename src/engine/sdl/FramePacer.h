#pragma once

namespace engine {
struct FrameDemand;
}

namespace engine::sdl {

// How long the window waits before its next frame. A frame that changed much of the picture, or
// any while the player is touching the game, comes at the full frame rate; small changes alone
// (a pulsing button, a bobbing tile) come at half of it once the player has left the game alone
// for a moment, and three times a second after a longer while (every frame wakes the processor
// twice, once for the wait and once for the window system's reply, so a screen left alone with
// a breathing button wakes it about as often as the board's clock does); a picture that stays unchanged is
// checked only a few times a second, and an input event ends any wait at once. When nothing
// moves at all the pacer's interval gives way to the engine's own demand (Wait).
class FramePacer {
public:
    static constexpr double kQuietAfter = 1.0;        // seconds without input
    static constexpr double kRestAfter = 3.0;         // seconds without input
    static constexpr double kSmallShare = 0.15;       // of the game area
    static constexpr double kStillAfter = 0.5;        // seconds without a change
    static constexpr double kStillInterval = 0.1;     // seconds between checks of a still picture
    static constexpr double kRestInterval = 1.0 / 3;  // seconds between small changes once at rest
    // While nothing moves the loop still wakes this often, so that what reads the clock for itself
    // (a countdown's text, a switch a reply set) is seen.
    static constexpr double kHeartbeat = 1.0;

    explicit FramePacer(int frameRate = 60) { SetFrameRate(frameRate); }
    void SetFrameRate(int frameRate) { full_ = 1.0 / (frameRate > 0 ? frameRate : 60); }
    // An input event arrived.
    void Input() { sinceInput_ = 0; }
    // After a frame of `dt` seconds: whether it presented a picture and which share of the game
    // area it drew again. Answers the seconds from this frame's start to the next one's.
    double Next(double dt, bool presented, double drawnShare);
    // The seconds from this frame's start to the next one's, given the pacer's `interval` and
    // what the engine asks for: the interval while something moves; else until the next thing
    // due, at most kHeartbeat, even when this frame drew (the clock's new second is on the
    // screen, and nothing else changes it).
    static double Wait(double interval, const FrameDemand& demand);

private:
    double full_ = 1.0 / 60;
    double sinceInput_ = 0;
    double sinceChange_ = 0;
};

}  // namespace engine::sdl
