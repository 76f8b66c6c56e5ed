#include "engine/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/EngineInternal.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/WallClock.h"

namespace engine {

namespace {
struct Schedule {
    // Used to match schedules to their component; Step dereferences it only after `alive` has
    // shown that the component still exists.
    Component* owner;
    std::weak_ptr<Component> alive;
    double at;
    float rate;  // <= 0: once
    std::function<void()> fn;
    bool cancelled = false;
};

struct DelayedDestroy {
    std::weak_ptr<GameObject> obj;
    double at;
};

struct EngineState {
    std::vector<std::shared_ptr<GameObject>> destroyObjects;
    std::vector<std::shared_ptr<Component>> destroyComponents;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Schedule> schedules;
    std::vector<std::function<void()>> endOfFrame;
    std::mutex inputMutex;
    std::vector<PointerInput> pointers;
    std::vector<std::string> texts;
    std::vector<int> keys;
    Renderer* renderer = nullptr;
    bool focused = true;
    bool quitRequested = false;
    std::vector<Component*> collected;  // see Step
    uint64_t collectedAt = 0;
    bool collectedValid = false;
    std::vector<std::string> openedUrls;
    std::function<bool(const std::string&)> urlOpener;
    std::function<void(const std::string&)> urlFailureHandler;
    std::mutex urlFailureMutex;
    std::vector<std::string> failedUrls;  // reported from other threads, handled next frame
    std::string systemLanguage;
    // Frames on demand (see NextFrame): what this frame asked of the next, and how many quiet
    // frames have passed since the last activity.
    bool frameRequested = false;
    double requestedIn = std::numeric_limits<double>::infinity();
    int quietFrames = 0;
    uint64_t hierarchySeen = 0;  // the hierarchy's change count at the end of the last step
    std::mutex wakeMutex;
    std::function<void()> wakeHandler;
};

// Frames that still run after the last activity, so that what it set off (a component that reacts
// a frame later, a picture drawn after its text changed) is seen before the loop sleeps.
constexpr int kSettleFrames = 2;

EngineState& Loop()
{
    static EngineState s;
    return s;
}

// The components of `obj` and its descendants in hierarchy order: all of them with
// `includeInactive`; else those of objects active in the hierarchy, the disabled ones only with
// `includeDisabled`.
void Collect(GameObject* obj, std::vector<Component*>& out, bool includeInactive, bool includeDisabled)
{
    if (!includeInactive && !obj->activeSelf()) return;
    for (auto& c : obj->components())
        if (!c->IsDestroyed() && (includeInactive || includeDisabled || c->enabled())) out.push_back(c.get());
    for (size_t i = 0; i < obj->childCount(); ++i) Collect(obj->GetChild(i), out, includeInactive, includeDisabled);
}

void CollectAll(std::vector<Component*>& out, bool includeInactive, bool includeDisabled = false)
{
    out.clear();
    for (Scene* scene : SceneSystem::LoadedScenes())
        for (auto& root : scene->roots()) Collect(root.get(), out, includeInactive, includeDisabled);
}

// One lifecycle hook of one component: an exception is logged under "Name.Phase" and the frame
// goes on. The label is only built when something was thrown, as this runs for every component
// every frame.
template <class F>
void RunHook(const Component* c, const char* phase, F&& hook)
{
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Exception(c->name() + "." + phase + ": " + e.what());
    } catch (...) {
        Log::Exception(c->name() + "." + phase + ": unknown exception");
    }
}

void RunDestroys()
{
    auto& st = Loop();
    // Destroy hooks may destroy more; loop until the queues are empty.
    for (int guard = 0; guard < 64 && (!st.destroyObjects.empty() || !st.destroyComponents.empty()); ++guard) {
        auto comps = std::move(st.destroyComponents);
        st.destroyComponents.clear();
        for (auto& c : comps) internal::DestroyComponentNow(c.get());
        auto objs = std::move(st.destroyObjects);
        st.destroyObjects.clear();
        for (auto& o : objs) internal::DestroyObjectNow(o.get());
    }
}

// Hands the queued input to the raycast and the focused field; answers whether there was any.
bool ProcessInput()
{
    std::vector<PointerInput> pointers;
    std::vector<std::string> texts;
    std::vector<int> keys;
    {
        std::lock_guard lock(Loop().inputMutex);
        pointers.swap(Loop().pointers);
        texts.swap(Loop().texts);
        keys.swap(Loop().keys);
    }
    const bool any = !pointers.empty() || !texts.empty() || !keys.empty();
    for (auto& p : pointers) {
        Vec2 world = Canvas::ScreenToWorld(p.screen);
        switch (p.type) {
            case PointerInput::Type::Down:
                InputSystem::PointerDown(world, p.pointerId);
                break;
            case PointerInput::Type::Move:
                InputSystem::PointerMove(world, p.pointerId);
                break;
            case PointerInput::Type::Up:
                InputSystem::PointerUp(world, p.pointerId);
                break;
            case PointerInput::Type::Scroll:
                InputSystem::Scroll(world, p.scroll);
                break;
        }
    }
    auto* field = dynamic_cast<InputField*>(InputSystem::Focused());
    if (!field) return any;
    for (auto& t : texts) field->Type(t);
    for (int k : keys) {
        if (k == 8)
            field->Backspace();
        else if (k == 13)
            field->Submit();
    }
    return any;
}
}  // namespace

namespace internal {
void QueueDestroy(std::shared_ptr<GameObject> obj)
{
    Loop().destroyObjects.push_back(std::move(obj));
}
void QueueDestroy(std::shared_ptr<Component> c)
{
    Loop().destroyComponents.push_back(std::move(c));
}
void DestroyLater(std::weak_ptr<GameObject> obj, float delay)
{
    Loop().delayedDestroys.push_back({std::move(obj), Time::time() + delay});
}
void DestroyObjectNow(GameObject* obj)
{
    obj->DestroyNow();
}
void CancelSchedules(Component* owner)
{
    for (auto& s : Loop().schedules)
        if (s.owner == owner) s.cancelled = true;
}
void DestroyComponentNow(Component* c)
{
    if (c->destroyed_) return;
    GameObject* obj = c->gameObject_;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        GuardedCall(c->name() + ".OnDisable", [&] { c->OnDisable(); });
    }
    c->destroyed_ = true;
    RoutineScheduler::StopAll(c);
    CancelSchedules(c);
    Tweens::KillTarget(c);
    GuardedCall(c->name() + ".OnDestroy", [&] { c->OnDestroy(); });
    if (obj && !obj->pendingDestroy_) {
        auto& list = obj->components_;
        std::erase_if(list, [&](const std::shared_ptr<Component>& p) { return p.get() == c; });
        ++obj->componentChanges_;
        ++GameObject::hierarchyChanges_;
    }
}
}  // namespace internal

void Component::Invoke(std::function<void()> fn, float delay)
{
    Loop().schedules.push_back({this, weak_from_this(), Time::time() + delay, 0, std::move(fn)});
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float rate)
{
    Loop().schedules.push_back(
        {this, weak_from_this(), Time::time() + delay, rate > 0 ? rate : 0.0001f, std::move(fn)});
}

void Component::CancelInvoke()
{
    internal::CancelSchedules(this);
}

bool Component::IsInvoking() const
{
    for (auto& s : Loop().schedules)
        if (s.owner == this && !s.cancelled) return true;
    return false;
}

namespace {
bool HandleFailedUrls();
}  // namespace

void Engine::Step(float dt)
{
    auto& st = Loop();
    if (dt < 0) dt = 0;
    Time::unscaledDeltaTime_ = dt;
    Time::deltaTime_ = dt * Time::timeScale_;
    Time::time_ += Time::deltaTime_;
    Time::realtime_ += dt;
    ++Time::frameCount_;
    WallClock::Advance(dt);

    st.frameRequested = false;
    st.requestedIn = std::numeric_limits<double>::infinity();
    const bool loading = SceneSystem::LoadsNeedFrames();
    // A tween that plays in this frame is activity too: what it shows (a screen faded in) is
    // seen by the frames after it. (A delayed call that fires is not: the clock's tick is drawn
    // in its own frame and needs no more.)
    const bool tweening = Tweens::NextDue() <= 0;
    SceneSystem::StepLoads();
    bool active = ProcessInput() || tweening;
    active |= HandleFailedUrls();

    // First-active hooks, then per-frame updates, in hierarchy order. The components of the
    // objects active in the hierarchy (enabled or not) are gathered again only after the
    // hierarchy changed: most frames change nothing of it.
    if (!st.collectedValid || st.collectedAt != GameObject::HierarchyChanges()) {
        CollectAll(st.collected, false, true);
        st.collectedAt = GameObject::HierarchyChanges();
        st.collectedValid = true;
    }
    std::vector<Component*> comps = st.collected;
    // Everything collected is active in the hierarchy; until a hook changes the hierarchy,
    // walking up the parents of each component again would only say so once more.
    const uint64_t collected = st.collectedAt;
    auto live = [collected](const Component* c) {
        return GameObject::HierarchyChanges() == collected ? c->enabled_ && !c->destroyed_ && c->gameObject_
                                                           : c->isActiveAndEnabled();
    };
    for (Component* c : comps) {
        if (c->started_ || !live(c)) continue;
        c->started_ = true;
        active = true;
        RunHook(c, "Start", [&] { c->Start(); });
    }
    for (Component* c : comps) {
        if (!c->started_ || !live(c)) continue;
        RunHook(c, "Update", [&] { c->Update(); });
    }

    // Schedules due by now, in the order they were made.
    double now = Time::time();
    for (size_t i = 0; i < st.schedules.size(); ++i) {
        if (st.schedules[i].cancelled || st.schedules[i].at > now) continue;
        if (st.schedules[i].alive.expired() || st.schedules[i].owner->IsDestroyed()) {
            st.schedules[i].cancelled = true;
            continue;
        }
        active = true;
        auto fn = st.schedules[i].fn;
        if (st.schedules[i].rate > 0)
            st.schedules[i].at += st.schedules[i].rate;
        else
            st.schedules[i].cancelled = true;
        GuardedCall("Invoke", fn);
    }
    std::erase_if(st.schedules, [](const Schedule& s) { return s.cancelled; });

    RoutineScheduler::ResumeFrame();
    Tweens::Update(Time::deltaTime_, dt);

    for (Component* c : comps) {
        if (!c->started_ || !live(c)) continue;
        RunHook(c, "LateUpdate", [&] { c->LateUpdate(); });
    }

    RoutineScheduler::ResumeEndOfFrame();
    auto eof = std::move(st.endOfFrame);
    st.endOfFrame.clear();
    active |= !eof.empty();
    for (auto& fn : eof) GuardedCall("EndOfFrame", fn);

    for (auto& d : st.delayedDestroys)
        if (d.at <= Time::time())
            if (auto o = d.obj.lock()) GameObject::Destroy(o.get());
    std::erase_if(st.delayedDestroys, [](const DelayedDestroy& d) { return d.at <= Time::time() || d.obj.expired(); });
    RunDestroys();

    // A change to the hierarchy since the last step (made in this one, or between steps) is
    // activity too.
    active |= loading || GameObject::HierarchyChanges() != st.hierarchySeen;
    st.hierarchySeen = GameObject::HierarchyChanges();
    st.quietFrames = active ? 0 : std::min(st.quietFrames + 1, kSettleFrames);

    if (st.renderer) st.renderer->Draw(BuildDrawList());
}

FrameDemand Engine::NextFrame()
{
    auto& st = Loop();
    {
        std::lock_guard lock(st.inputMutex);
        if (!st.pointers.empty() || !st.texts.empty() || !st.keys.empty()) return {};
    }
    {
        std::lock_guard lock(st.urlFailureMutex);
        if (!st.failedUrls.empty()) return {};
    }
    if (st.frameRequested || st.quietFrames < kSettleFrames || SceneSystem::LoadsNeedFrames()) return {};
    double due = std::min(st.requestedIn, std::min(Tweens::NextDue(), RoutineScheduler::NextDue()));
    const float scale = Time::timeScale();
    for (const Schedule& s : st.schedules)
        if (!s.cancelled && scale > 0) due = std::min(due, std::max(0.0, s.at - Time::time()) / scale);
    for (const DelayedDestroy& d : st.delayedDestroys)
        if (scale > 0) due = std::min(due, std::max(0.0, d.at - Time::time()) / scale);
    if (due <= 0) return {};
    return {false, due};
}

void Engine::RequestFrame()
{
    Loop().frameRequested = true;
}

void Engine::RequestFrameIn(double seconds)
{
    if (seconds <= 0) {
        Loop().frameRequested = true;
        return;
    }
    Loop().requestedIn = std::min(Loop().requestedIn, seconds);
}

void Engine::Wake()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(Loop().wakeMutex);
        handler = Loop().wakeHandler;
    }
    if (handler) handler();
}

void Engine::SetWakeHandler(std::function<void()> handler)
{
    std::lock_guard lock(Loop().wakeMutex);
    Loop().wakeHandler = std::move(handler);
}

void Engine::StepFrames(int frames, float dt)
{
    for (int i = 0; i < frames && !Loop().quitRequested; ++i) Step(dt);
}

void Engine::Reset()
{
    auto& st = Loop();
    st.collectedValid = false;
    for (Scene* scene : SceneSystem::LoadedScenes())
        for (auto& root : std::vector<std::shared_ptr<GameObject>>(scene->roots()))
            internal::DestroyObjectNow(root.get());
    RunDestroys();
    RoutineScheduler::Clear();
    Tweens::Clear();
    InputSystem::Clear();
    SceneSystem::Clear();
    st.schedules.clear();
    st.delayedDestroys.clear();
    st.endOfFrame.clear();
    {
        std::lock_guard lock(st.inputMutex);
        st.pointers.clear();
        st.texts.clear();
        st.keys.clear();
    }
    st.quitRequested = false;
    st.frameRequested = false;
    st.requestedIn = std::numeric_limits<double>::infinity();
    st.quietFrames = 0;
    st.focused = true;
    st.openedUrls.clear();
    {
        std::lock_guard lock(st.urlFailureMutex);
        st.failedUrls.clear();
    }
    Time::deltaTime_ = Time::unscaledDeltaTime_ = 0;
    Time::time_ = Time::realtime_ = 0;
    Time::frameCount_ = 0;
    Time::timeScale_ = 1;
}

void Engine::QueuePointer(const PointerInput& input)
{
    {
        std::lock_guard lock(Loop().inputMutex);
        Loop().pointers.push_back(input);
    }
    Wake();
}

void Engine::QueueText(const std::string& utf8)
{
    std::lock_guard lock(Loop().inputMutex);
    Loop().texts.push_back(utf8);
}

void Engine::QueueKey(int key)
{
    std::lock_guard lock(Loop().inputMutex);
    Loop().keys.push_back(key);
}

void Engine::SetFocus(bool focused)
{
    if (Loop().focused == focused) return;
    Loop().focused = focused;
    std::vector<Component*> comps;
    CollectAll(comps, false);
    for (Component* c : comps) {
        GuardedCall(c->name() + ".OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
        GuardedCall(c->name() + ".OnApplicationPause", [&] { c->OnApplicationPause(!focused); });
    }
}

void Engine::Quit()
{
    if (Loop().quitRequested) return;
    Loop().quitRequested = true;
    std::vector<Component*> comps;
    CollectAll(comps, true);
    for (Component* c : comps) GuardedCall(c->name() + ".OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

bool Engine::QuitRequested()
{
    return Loop().quitRequested;
}
void Engine::SetRenderer(Renderer* r)
{
    Loop().renderer = r;
}
Renderer* Engine::GetRenderer()
{
    return Loop().renderer;
}
void Engine::AtEndOfFrame(std::function<void()> fn)
{
    Loop().endOfFrame.push_back(std::move(fn));
}

void Engine::ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive)
{
    std::vector<Component*> comps;
    CollectAll(comps, includeInactive);
    for (Component* c : comps) fn(*c);
}

bool Application::isFocused()
{
    return Loop().focused;
}

std::string Application::systemLanguage()
{
    if (!Loop().systemLanguage.empty()) return Loop().systemLanguage;
    // The locale variables in the order gettext reads them for messages: LANGUAGE (a list such
    // as "zh_CN:en", first entry wins) before LC_ALL, LC_MESSAGES and LANG.
    auto first = [](const char* name) -> std::string {
        const char* val = std::getenv(name);
        if (!val) return "";
        std::string s(val);
        if (std::string(name) == "LANGUAGE") s = s.substr(0, s.find(':'));
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "";
        return s;
    };
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string s = first(v);
        if (s.empty()) continue;
        if (s.rfind("zh", 0) == 0) {
            bool traditional = s.find("TW") != std::string::npos || s.find("HK") != std::string::npos ||
                               s.find("MO") != std::string::npos || s.find("Hant") != std::string::npos;
            return traditional ? "ChineseTraditional" : "ChineseSimplified";
        }
        if (s.rfind("en", 0) == 0) return "English";
        if (s.rfind("ja", 0) == 0) return "Japanese";
        if (s.rfind("ko", 0) == 0) return "Korean";
        if (s.rfind("fr", 0) == 0) return "French";
        if (s.rfind("de", 0) == 0) return "German";
        if (s.rfind("es", 0) == 0) return "Spanish";
        if (s.rfind("ru", 0) == 0) return "Russian";
        return "Unknown";
    }
    return "English";
}

void Application::SetSystemLanguage(const std::string& language)
{
    Loop().systemLanguage = language;
}

bool Application::OpenURL(const std::string& url)
{
    Loop().openedUrls.push_back(url);
    Log::Info("OpenURL: " + url);
    if (!Loop().urlOpener || Loop().urlOpener(url)) return true;
    Log::Warning("Cannot open " + url);
    if (Loop().urlFailureHandler) GuardedCall("OpenURL failure", [&] { Loop().urlFailureHandler(url); });
    return false;
}

const std::vector<std::string>& Application::OpenedUrls()
{
    return Loop().openedUrls;
}
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener)
{
    Loop().urlOpener = std::move(opener);
}
void Application::SetUrlFailureHandler(std::function<void(const std::string&)> handler)
{
    Loop().urlFailureHandler = std::move(handler);
}

void Application::ReportUrlFailure(const std::string& url)
{
    {
        std::lock_guard lock(Loop().urlFailureMutex);
        Loop().failedUrls.push_back(url);
    }
    Engine::Wake();
}

namespace {
// Tells the failure handler of the URLs other threads reported; answers whether there were any.
bool HandleFailedUrls()
{
    std::vector<std::string> failed;
    {
        std::lock_guard lock(Loop().urlFailureMutex);
        failed.swap(Loop().failedUrls);
    }
    for (const std::string& url : failed) {
        Log::Warning("The browser could not open " + url);
        if (Loop().urlFailureHandler) GuardedCall("OpenURL failure", [&] { Loop().urlFailureHandler(url); });
    }
    return !failed.empty();
}
}  // namespace

}  // namespace engine
