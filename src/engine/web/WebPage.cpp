#include "engine/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>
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
#include "engine/web/WebWork.h"

namespace engine::web {

namespace {

constexpr float kMaxFrameTime = 0.1f;
// The longest the page goes without a step while nothing moves (as the desktop window).
constexpr double kHeartbeat = 1.0;

// What the loop keeps between animation frames.
struct Page {
    WebPageOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::WindowRenderer> drawer;
    std::unique_ptr<sdl::SdlAudioDevice> audio;
    std::function<void()> backAction;
    sdl::Viewport viewport;
    sdl::FramePacer pacer;
    double last = 0;     // ms of the last step
    double nextDue = 0;  // ms before which no step is needed unless input arrives
    bool mouseDown = false;
    bool input = false;  // input arrived since the last step
    bool first = true;
    bool visible = true;

    void Layout()
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        viewport = sdl::Letterbox::Fit(w, h);
        if (viewport.w > 0 && viewport.h > 0) Screen::SetSize(viewport.w, viewport.h);
        drawer->SetViewport(viewport);
        drawer->Invalidate();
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
        WebWork::RunQueued();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        double now = emscripten_get_now();
        // A hidden page steps nothing; an unchanged picture is looked at only when the pacer says.
        if (!visible || (!input && now < nextDue)) return;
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
        double interval = pacer.Next(dt, drawer->presented(), share);
        // Nothing moves and nothing was drawn: no step until the next thing due.
        FrameDemand demand = Engine::NextFrame();
        if (!demand.now && !drawer->presented()) interval = std::min(demand.in, kHeartbeat);
        // Animation frames come at the display's rate; a step is due a little before the interval
        // ends so that a full-rate step is never put off to the frame after.
        nextDue = last + interval * 1000.0 - 4.0;
        // The game ended itself (the home screen's back): the loop stops, the page script leaves.
        if (Engine::QuitRequested()) emscripten_cancel_main_loop();
    }
};

Page& ThePage()
{
    static Page* page = new Page;  // lives as long as the page
    return *page;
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
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The page keyboard stays the page's (its text fields, its shortcuts) outside the canvas.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    int w = Screen::width(), h = Screen::height();
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    page.window = SDL_CreateWindow("", 0, 0, std::max(1, w), std::max(1, h), 0);
    if (page.window) page.renderer = SDL_CreateRenderer(page.window, -1, SDL_RENDERER_SOFTWARE);
    if (!page.renderer) {
        Log::Error(std::string("Cannot draw into the canvas: ") + SDL_GetError());
        return false;
    }
    page.drawer = std::make_unique<sdl::WindowRenderer>(page.renderer, page.window);
    Engine::SetRenderer(page.drawer.get());
    page.Layout();
    SDL_StartTextInput();
    page.last = emscripten_get_now();
    // Work handed to the page's thread (replies, posted tasks) wakes the next animation frame.
    Engine::SetWakeHandler([] { ThePage().input = true; });
    emscripten_set_main_loop([] { ThePage().Frame(); }, 0, 0);
    return true;
}

void WebPage::SetBackAction(std::function<void()> action)
{
    ThePage().backAction = std::move(action);
}

void WebPage::RunBackAction()
{
    if (auto& action = ThePage().backAction) GuardedCall("WebPage.BackAction", action);
    ThePage().input = true;
}

void WebPage::Resize(int width, int height)
{
    Page& page = ThePage();
    if (!page.window || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(page.window, width, height);
    page.Layout();
    page.input = true;
}

void WebPage::SetVisible(bool visible)
{
    Page& page = ThePage();
    if (page.visible == visible) return;
    page.visible = visible;
    Engine::SetFocus(visible);
    // The time spent hidden is no frame time.
    page.last = emscripten_get_now();
    page.input = true;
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
    page.input = true;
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
