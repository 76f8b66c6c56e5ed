#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Renderer;
class Component;
class GameObject;

// Pointer input from the backend or the driver, in screen pixels (origin top-left). A scroll
// (a mouse wheel) carries its notches in `scroll`, y positive away from the user.
struct PointerInput {
    enum class Type { Down, Move, Up, Scroll } type;
    Vec2 screen;
    int pointerId = 0;
    Vec2 scroll{};
};

// When the frame after the current one is needed. A loop that may sleep while nothing moves (the
// window, the browser page) asks after each step; headless runs step at their fixed rate and never
// ask, so what they play is the same frame for frame.
struct FrameDemand {
    bool now = true;  // something moves, or waits for the very next frame
    double in = 0;    // otherwise: real seconds until the next thing due (infinity: only input or a wake)
};

// The frame loop and the application-wide state. One step runs: input, Start/Update, schedules
// and routines, tweens, LateUpdate, end-of-frame routines and deferred destroys, then drawing
// when a renderer is attached.
class Engine {
public:
    // Advances one frame of `dt` seconds (real time; scaled by Time::timeScale for game time).
    static void Step(float dt);
    // Steps `frames` frames of `dt`.
    static void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Destroys every scene, routine, tween and schedule and resets time (tests, shutdown).
    static void Reset();

    static void QueuePointer(const PointerInput& input);
    static void QueueText(const std::string& utf8);  // typed text for the focused input field
    static void QueueKey(int key);                   // backspace (8) and enter (13) for input fields
    static void SetFocus(bool focused);              // application focus change
    static void Quit();                              // runs quit hooks, sets QuitRequested
    static bool QuitRequested();

    // After a step: whether the next frame is needed at once, or when the next thing is due
    // (a delayed call, a timed routine, a schedule). Input queued for the next frame, a component
    // that asked (RequestFrame), and the two frames after any activity count as "at once".
    static FrameDemand NextFrame();
    // Called during a frame by a component whose Update has work in the next one (an animation).
    static void RequestFrame();
    // Called during a frame: something of the caller's changes in `seconds` of real time.
    static void RequestFrameIn(double seconds);
    // Any thread: work arrived for the main thread (a reply, a posted task, input); a sleeping
    // loop wakes for it through the handler its platform set.
    static void Wake();
    static void SetWakeHandler(std::function<void()> handler);

    static void SetRenderer(Renderer* renderer);
    static Renderer* GetRenderer();
    // Whether anything of `obj` or of the objects below it was in the last draw list built: on
    // the screen, not faded out, clipped away or covered by a full-screen picture. True before
    // any draw list was built (headless runs draw none), so it never holds anything back there.
    static bool ShownInLastDraw(const GameObject* obj);
    // Builds the frame's draw list (what the renderer gets).
    static struct DrawList BuildDrawList();

    // Runs `fn` at the end of the current frame (after routines and tweens).
    static void AtEndOfFrame(std::function<void()> fn);
    // Visits every component of every loaded scene in hierarchy order.
    static void ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive = false);
};

// Screen size in pixels (the window's drawable size; 1080 x 1920 headless).
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h)
    {
        width_ = w;
        height_ = h;
    }

private:
    static inline int width_ = 1080, height_ = 1920;
};

// Application facts and requests: identity, focus, frame rate, URLs.
class Application {
public:
    static inline std::string identifier = "com.tovrel.mahjong";
    static inline std::string version = "1.0.0";
    static inline std::string productName = "Mahjong Garden";
    static inline int targetFrameRate = 60;
    static bool isFocused();
    // "ChineseSimplified", "English", ...: from the locale variables on the desktop.
    static std::string systemLanguage();
    static void SetSystemLanguage(const std::string& language);
    // Opens a URL with the platform; every call is also recorded. Without an opener (headless
    // runs and tests) the call is only recorded and counts as opened. False when the opener could
    // not start; the failure handler has then been told.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();
    // The opener answers whether it could start opening the URL; a failure found later (the
    // browser launcher ran and gave up) comes through ReportUrlFailure.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    // Told, on the main thread, of every URL that could not be opened.
    static void SetUrlFailureHandler(std::function<void(const std::string&)> handler);
    // Any thread: queues `url` for the failure handler, which runs at the start of the next frame.
    static void ReportUrlFailure(const std::string& url);
    // Persistent data folder (preferences live here).
    static inline std::string persistentDataPath;
};

}  // namespace engine
