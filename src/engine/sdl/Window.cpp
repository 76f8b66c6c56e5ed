#include "engine/sdl/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/LabelPress.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/sdl/DrawListPainter.h"
#include "engine/sdl/DrawPath.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/PicturePrefetch.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/PointerEvents.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/WindowRenderer.h"

namespace engine::sdl {

namespace {

std::function<void()>& BackAction()
{
    static std::function<void()> action;
    return action;
}

constexpr float kMaxFrameTime = 0.1f;

// The event a sleeping loop wakes for when another thread hands the main thread work. One is
// pushed at a time: the flag drops when the loop takes it.
Uint32 WakeEventType()
{
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}
std::atomic<bool> wakePending{false};

void PushWake()
{
    if (wakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = WakeEventType();
    if (SDL_PushEvent(&e) != 1) wakePending = false;
}

// GL_RENDERER of a short-lived context on `window` (made for OpenGL); empty without one.
std::string GlRendererOf(SDL_Window* window)
{
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return "";
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    SDL_GL_DeleteContext(context);
    return renderer;
}

// The window and its renderer, made once for the drawing path they keep, so one window is mapped
// once: a GPU window is shown when both exist, a software one once its first frame is drawn into
// its pixels (Run shows it), so that it never shows empty.
struct Opened {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    DrawPath path = DrawPath::Software;
};

bool OpenWindow(const WindowOptions& options, Opened& out)
{
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                   (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    auto create = [&](Uint32 extra) {
        return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags | extra);
    };
#if defined(__linux__) && !defined(__ANDROID__)
    // A GL that rasterizes on the CPU costs far more than our own blend into the window's pixels:
    // on such machines no GL library is loaded at all.
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Window* probed = nullptr;
    out.path = DrawPathChoice::Choose(hint ? hint : "", DrawPathChoice::GpuDevicePresent(), [&] {
        probed = create(SDL_WINDOW_OPENGL);
        return probed ? GlRendererOf(probed) : std::string();
    });
    if (out.path == DrawPath::Gpu) {
        out.window = probed ? probed : create(SDL_WINDOW_OPENGL);
    } else {
        if (probed) SDL_DestroyWindow(probed);
        // Also keeps SDL from trying a GL context of its own to back the window surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        out.window = create(0);
    }
#else
    out.path = DrawPath::Gpu;
    out.window = create(0);
#endif
    if (!out.window) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(out.window, 180, 240);
    // The window and task-bar icon, drawn with the rest of the art.
    if (auto file = Resources::FindFile("Icons/128", {".png"})) {
        std::string error;
        if (SDL_Surface* icon = PngFile::Load(*file, 0, 0, error).surface) {
            SDL_SetWindowIcon(out.window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning("No window icon: " + error);
        }
    }
    if (out.path == DrawPath::Gpu) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        out.renderer = SDL_CreateRenderer(out.window, -1, rflags);
        if (!out.renderer) {
            Log::Warning(std::string("No GPU renderer, drawing in software: ") + SDL_GetError());
            out.path = DrawPath::Software;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!out.renderer) out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_SOFTWARE);
    if (!out.renderer) {
        Log::Error(std::string("Cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(out.window);
        out.window = nullptr;
        return false;
    }
    if (out.path == DrawPath::Gpu) SDL_ShowWindow(out.window);
    return true;
}

// Window state the event handlers share.
struct Loop {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    WindowRenderer* drawer = nullptr;
    Viewport viewport;
    float pixelsPerPoint = 1;  // drawable pixels per window point (high DPI)
    bool mouseDown = false;
    bool running = true;
    FramePacer pacer;

    void Resize()
    {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &dw, &dh);
        pixelsPerPoint = ww > 0 ? float(dw) / float(ww) : 1;
        viewport = Letterbox::Fit(dw, dh);
        if (viewport.w > 0 && viewport.h > 0) Screen::SetSize(viewport.w, viewport.h);
        drawer->SetViewport(viewport);
    }

    void Key(const SDL_KeyboardEvent& k)
    {
        SDL_Keycode key = k.keysym.sym;
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            Window::RunBackAction();
        } else if (key == SDLK_F11) {
            bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (InputSystem::Focused()) {
            if (key == SDLK_BACKSPACE)
                Engine::QueueKey(8);
            else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                Engine::QueueKey(13);
        } else if (!k.repeat) {
            // A key held with Shift has a binding of its own ("Shift+U") when the table names one.
            std::string name = SDL_GetKeyName(key);
            if ((k.keysym.mod & KMOD_SHIFT) && KeyBindings::LabelFor("Shift+" + name)) name = "Shift+" + name;
            KeyBindings::Press(name);
        }
    }

    void Handle(const SDL_Event& e)
    {
        if (e.type == WakeEventType()) {
            wakePending = false;
            return;
        }
        if (e.type != SDL_WINDOWEVENT && e.type < SDL_USEREVENT) pacer.Input();
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        Resize();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        drawer->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Engine::SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Engine::SetFocus(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (auto pointer = PointerEvents::From(e, renderer, viewport, pixelsPerPoint, mouseDown))
                    Engine::QueuePointer(*pointer);
                break;
            case SDL_TEXTINPUT:
                Engine::QueueText(e.text.text);
                break;
            case SDL_KEYDOWN:
                Key(e.key);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Engine::SetFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Engine::SetFocus(true);
                break;
            default:
                break;
        }
    }
};

}  // namespace

void Window::SetBackAction(std::function<void()> action)
{
    BackAction() = std::move(action);
}

void Window::RunBackAction()
{
    if (auto& action = BackAction()) GuardedCall("Window.BackAction", action);
}

int Window::Run(const WindowOptions& options)
{
    auto audio = std::make_unique<SdlAudioDevice>();
    AudioDevice::SetCurrent(audio.get());
    auto closeAudio = [&] {
        AudioDevice::SetCurrent(nullptr);
        audio.reset();
    };
    // The opening frame's pictures decode while the video system and the renderer start. Where
    // the window will surely draw in software they are read at the size the window draws them,
    // laid out for the window size asked for.
    {
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        bool software = (driver && std::string_view(driver) == "software") || !DrawPathChoice::GpuDevicePresent();
        if (software && !options.fullscreen) {
            Viewport planned = Letterbox::Fit(options.width, options.height);
            if (planned.w > 0 && planned.h > 0) Screen::SetSize(planned.w, planned.h);
        }
        // The first frame's own work (screens built in their first-active hooks, the level a
        // --level run starts at its end) runs now, with nothing drawn, so that the pictures it
        // shows are read while the display connects rather than after. The sound output is
        // open by then, for the music and sounds that frame starts.
        if (!Engine::GetRenderer()) Engine::Step(0);
        PicturePrefetch::Start(DrawListPainter::PicturesDrawn(Engine::BuildDrawList(), software));
    }
    // The font lookup starts too (its configuration takes a while to read).
    auto fontsReady = std::async(std::launch::async, [] { FontLibrary::FindFile("sans"); });
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        PicturePrefetch::Clear();
        closeAudio();
        return 1;
    }
    Loop loop;
    Opened opened;
    if (!OpenWindow(options, opened)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        PicturePrefetch::Clear();
        closeAudio();
        return 1;
    }
    loop.window = opened.window;
    loop.renderer = opened.renderer;
    Log::Info(opened.path == DrawPath::Gpu ? "Drawing with the GPU" : "Drawing in software into the window");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(loop.renderer, &info);
    // The software path hands its pixels to the window itself: nothing waits for the display.
    bool vsynced = options.vsync && opened.path == DrawPath::Gpu && (info.flags & SDL_RENDERER_PRESENTVSYNC);

    fontsReady.wait();
    auto drawer =
        std::make_unique<WindowRenderer>(loop.renderer, opened.path == DrawPath::Software ? loop.window : nullptr);
    loop.drawer = drawer.get();
    Renderer* previous = Engine::GetRenderer();
    Engine::SetRenderer(drawer.get());
    loop.Resize();
    SDL_StartTextInput();
    WakeEventType();
    Engine::SetWakeHandler(PushWake);

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    bool first = true;
    double wait = 0;  // seconds left before the next frame
    while (loop.running && !Engine::QuitRequested()) {
        SDL_Event e;
        // Sleeps out the frame, waking at once for input or work handed over by another thread.
        if (wait > 0.001 && SDL_WaitEventTimeout(&e, std::max(1, int(std::ceil(wait * 1000))))) loop.Handle(e);
        while (SDL_PollEvent(&e)) loop.Handle(e);
        if (!loop.running) break;
        Uint64 now = SDL_GetPerformanceCounter();
        // A long frame is cut short so that a stall does not leap the game ahead; a sleep chosen
        // because nothing moved is handed over whole, so that what was due in it comes on time.
        const float longest = std::max(kMaxFrameTime, float(wait) + 0.05f);
        float dt = std::clamp(float(double(now - last) / double(freq)), 0.0f, longest);
        last = now;
        Engine::Step(dt);  // draws through the window renderer
        audio->Tick(dt);   // a while of silence closes the sound output
        if (first && drawer->presented()) {
            first = false;
            if (!(SDL_GetWindowFlags(loop.window) & SDL_WINDOW_SHOWN)) SDL_ShowWindow(loop.window);
            if (options.onFirstFrame) GuardedCall("Window.onFirstFrame", options.onFirstFrame);
        }
        loop.pacer.SetFrameRate(Application::targetFrameRate);
        double area = double(loop.viewport.w) * double(loop.viewport.h);
        double share = area > 0 ? double(drawer->lastDrawnArea()) / area : 1;
        // Nothing moves: no frame until the next thing due.
        double interval = FramePacer::Wait(loop.pacer.Next(dt, drawer->presented(), share), Engine::NextFrame());
        double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
        // A presented frame at the full rate is paced by vsync where there is one.
        bool paced = vsynced && drawer->presented() && interval <= 1.0 / std::max(1, Application::targetFrameRate);
        wait = paced ? 0 : interval - spent;
        if (options.maxFrames > 0 && ++frames >= options.maxFrames) break;
    }
    if (!Engine::QuitRequested()) Engine::Quit();

    Engine::SetWakeHandler(nullptr);
    SDL_StopTextInput();
    PicturePrefetch::Clear();
    Engine::SetRenderer(previous);
    closeAudio();
    drawer.reset();
    SDL_DestroyRenderer(loop.renderer);
    SDL_DestroyWindow(loop.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

}  // namespace engine::sdl
