#include "engine/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/PointerEvents.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/WindowRenderer.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebWork.h"

namespace engine::web {

namespace {

constexpr float kMaxFrameTime = 0.1f;
// A display frame, in ms: a step due sooner than this is asked of the next animation frame.
constexpr double kFrameMs = 1000.0 / 60.0;

struct Page;
Page& ThePage();
void OnAnimationFrame();

// What the loop keeps between steps. The page steps on animation frames, and only on those it
// asked for: while nothing is due it asks for none and sleeps on a timer until the next thing is
// (as the desktop window sleeps), and input, replies and page events wake it at once.
struct Page {
    WebPageOptions options;
    SDL_Window* window = nullptr;  // the canvas's input and size; its pixels are the canvas's
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<WebCanvas> canvas;
    std::unique_ptr<sdl::WindowRenderer> drawer;
    std::unique_ptr<sdl::SdlAudioDevice> audio;
    std::function<void()> backAction;
    sdl::Viewport viewport;
    sdl::FramePacer pacer;
    double last = 0;      // ms of the last step
    double nextDue = 0;   // ms before which no step is needed unless input arrives
    long frameAsked = 0;  // the animation frame asked for
    long timer = 0;       // the timer that asks for one later
    bool mouseDown = false;
    bool input = false;  // input arrived since the last step
    bool first = true;
    bool visible = true;
    bool stopped = false;
    bool polling = false;  // Frame is taking SDL's events

    // An animation frame as soon as the browser draws again.
    void AskFrame()
    {
        if (timer) emscripten_clear_timeout(timer);
        timer = 0;
        if (!frameAsked && !stopped)
            frameAsked = emscripten_request_animation_frame(
                [](double, void*) -> EM_BOOL {
                    OnAnimationFrame();
                    return EM_FALSE;
                },
                nullptr);
    }

    // The animation frame at page time `ms`: a timer until shortly before it.
    void AskFrameAt(double ms)
    {
        if (frameAsked || stopped) return;
        const double wait = ms - emscripten_get_now();
        if (wait < kFrameMs) {
            AskFrame();
            return;
        }
        if (timer) emscripten_clear_timeout(timer);
        timer = emscripten_set_timeout(
            [](void*) {
                ThePage().timer = 0;
                ThePage().AskFrame();
            },
            wait - kFrameMs / 2, nullptr);
    }

    // Something for the game arrived: a step on the next animation frame.
    void Wake()
    {
        input = true;
        AskFrame();
    }

    // A surface and a software renderer of the canvas's size, and the frames' drawer on them.
    bool OpenCanvas(int w, int h)
    {
        Engine::SetRenderer(nullptr);
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        canvas = std::make_unique<WebCanvas>(w, h);
        if (canvas->Surface()) renderer = SDL_CreateSoftwareRenderer(canvas->Surface());
        if (!renderer) {
            Log::Error(std::string("Cannot draw into the canvas: ") + SDL_GetError());
            return false;
        }
        drawer = std::make_unique<sdl::WindowRenderer>(renderer, canvas.get());
        Engine::SetRenderer(drawer.get());
        return true;
    }

    bool Layout()
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if ((!canvas || canvas->width() != w || canvas->height() != h) && !OpenCanvas(w, h)) return false;
        viewport = sdl::Letterbox::Fit(canvas->width(), canvas->height());
        if (viewport.w > 0 && viewport.h > 0) Screen::SetSize(viewport.w, viewport.h);
        drawer->SetViewport(viewport);
        drawer->Invalidate();
        return true;
    }

    void Handle(const SDL_Event& e)
    {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // The canvas's pixels are the window's points.
                if (auto pointer = sdl::PointerEvents::From(e, renderer, viewport, 1.0f, mouseDown))
                    Engine::QueuePointer(*pointer);
                else
                    return;
                break;
            case SDL_TEXTINPUT:
                Engine::QueueText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE)
                    WebPage::RunBackAction();
                else if (InputSystem::Focused() && e.key.keysym.sym == SDLK_BACKSPACE)
                    Engine::QueueKey(8);
                else if (InputSystem::Focused() && e.key.keysym.sym == SDLK_RETURN)
                    Engine::QueueKey(13);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Layout();
                return;  // not input
            default:
                return;
        }
        input = true;
        pacer.Input();
    }

    void Frame()
    {
        frameAsked = 0;
        WebWork::RunQueued();
        SDL_Event e;
        polling = true;
        while (SDL_PollEvent(&e)) Handle(e);
        polling = false;
        double now = emscripten_get_now();
        // A hidden page steps nothing (showing it wakes it); an unchanged picture is looked at
        // only when the pacer says.
        if (!visible || stopped || !drawer) return;
        // An animation frame a little ahead of the step due is its frame: the next one would be late.
        if (!input && now + kFrameMs / 2 < nextDue) {
            AskFrameAt(nextDue);
            return;
        }
        input = false;
        // A sleep chosen because nothing moved is handed over whole, so what was due in it
        // comes on time; a stall of the page is cut short.
        const float longest = std::max(kMaxFrameTime, float((nextDue - last) / 1000.0) + 0.05f);
        float dt = std::clamp(float((now - last) / 1000.0), 0.0f, longest);
        last = now;
        Engine::Step(dt);
        audio->Tick(dt);  // a while of silence closes the sound output
        if (first && drawer->presented()) {
            first = false;
            if (options.onFirstFrame) GuardedCall("WebPage.onFirstFrame", options.onFirstFrame);
        }
        pacer.SetFrameRate(Application::targetFrameRate);
        double area = double(viewport.w) * double(viewport.h);
        double share = area > 0 ? double(drawer->lastDrawnArea()) / area : 1;
        // Nothing moves: no step until the next thing due (as the desktop window).
        const double interval = sdl::FramePacer::Wait(pacer.Next(dt, drawer->presented(), share), Engine::NextFrame());
        // Animation frames come at the display's rate; a step is due a little before the interval
        // ends so that a full-rate step is never put off to the frame after.
        nextDue = last + interval * 1000.0 - 4.0;
        // The game ended itself (the home screen's back): the loop stops, the page script leaves.
        if (Engine::QuitRequested()) {
            stopped = true;
            return;
        }
        if (input)
            AskFrame();  // woken during the step
        else
            AskFrameAt(nextDue);
    }
};

Page& ThePage()
{
    static Page* page = new Page;  // lives as long as the page
    return *page;
}

void OnAnimationFrame()
{
    ThePage().Frame();
}

}  // namespace

bool WebPage::Start(const WebPageOptions& options)
{
    Page& page = ThePage();
    page.options = options;
    page.audio = std::make_unique<sdl::SdlAudioDevice>();
    AudioDevice::SetCurrent(page.audio.get());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    // The page keyboard stays the page's (its text fields, its shortcuts) outside the canvas.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    int w = Screen::width(), h = Screen::height();
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    page.window = SDL_CreateWindow("", 0, 0, std::max(1, w), std::max(1, h), 0);
    if (!page.window) {
        Log::Error(std::string("Cannot open the canvas: ") + SDL_GetError());
        return false;
    }
    if (!page.Layout()) return false;
    SDL_StartTextInput();
    page.last = emscripten_get_now();
    // What the page's handlers hand to SDL (input, a resize) wakes the loop for the next animation
    // frame, and so does work handed to the page's thread (replies, posted tasks).
    SDL_AddEventWatch(
        [](void*, SDL_Event*) {
            if (!ThePage().polling) ThePage().AskFrame();
            return 1;
        },
        nullptr);
    Engine::SetWakeHandler([] { ThePage().Wake(); });
    page.AskFrame();
    return true;
}

void WebPage::SetBackAction(std::function<void()> action)
{
    ThePage().backAction = std::move(action);
}

void WebPage::RunBackAction()
{
    if (auto& action = ThePage().backAction) GuardedCall("WebPage.BackAction", action);
    ThePage().Wake();
}

void WebPage::Resize(int width, int height)
{
    Page& page = ThePage();
    if (!page.window || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(page.window, width, height);
    page.Layout();
    page.Wake();
}

void WebPage::SetVisible(bool visible)
{
    Page& page = ThePage();
    if (page.visible == visible) return;
    page.visible = visible;
    Engine::SetFocus(visible);
    // The time spent hidden is no frame time.
    page.last = emscripten_get_now();
    page.Wake();
}

void WebPage::WithoutDrawing(const std::function<void()>& work)
{
    Page& page = ThePage();
    Engine::SetRenderer(nullptr);
    GuardedCall("WebPage.WithoutDrawing", work);
    if (page.drawer) {
        Engine::SetRenderer(page.drawer.get());
        page.drawer->Invalidate();
    }
    page.Wake();
}

}  // namespace engine::web

// Called by the page script.
extern "C" {
EMSCRIPTEN_KEEPALIVE void mahjong_page_resize(int width, int height)
{
    engine::web::WebPage::Resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void mahjong_page_visible(int visible)
{
    engine::web::WebPage::SetVisible(visible != 0);
}
// Answers 1 when the back action ended the game, which then leaves the page.
EMSCRIPTEN_KEEPALIVE int mahjong_page_back()
{
    engine::web::WebPage::RunBackAction();
    return engine::Engine::QuitRequested() ? 1 : 0;
}
}
