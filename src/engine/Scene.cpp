/*
 * Holds the scene builders, the loaded scenes and the pending loads in one static state. LoadScene
 * builds at once; LoadSceneAsync queues an operation that StepLoads advances call by call and then
 * builds the same way. A build puts the new scene in front and parks the old ones behind it until
 * a later StepLoads finds them without roots. Objects in the separate DontDestroyOnLoad scene are
 * left alone by loads.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

namespace {
struct SceneState {
    std::map<std::string, SceneSystem::Builder> builders;
    std::vector<std::unique_ptr<Scene>> scenes;  // [0] is the active scene
    std::unique_ptr<Scene> dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad");
    std::vector<std::shared_ptr<AsyncOperation>> pending;
    std::vector<std::function<void(const std::string&)>> loadedListeners;
};
SceneState& State()
{
    static SceneState s;
    return s;
}
}  // namespace

void Scene::AddRoot(std::shared_ptr<GameObject> obj)
{
    obj->scene_ = this;
    roots_.push_back(std::move(obj));
    ++GameObject::hierarchyChanges_;
}

std::shared_ptr<GameObject> Scene::RemoveRoot(GameObject* obj)
{
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == obj) {
            // Hold a reference before erasing, since the list may own the last one.
            auto keep = *it;
            roots_.erase(it);
            ++GameObject::hierarchyChanges_;
            return keep;
        }
    }
    return nullptr;
}

void SceneSystem::Register(const std::string& name, Builder builder)
{
    State().builders[name] = std::move(builder);
}

bool SceneSystem::IsRegistered(const std::string& name)
{
    return State().builders.count(name) > 0;
}

static bool BuildScene(const std::string& name)
{
    auto& st = State();
    auto it = st.builders.find(name);
    if (it == st.builders.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    // The previous scene's objects go at the end of this frame; the new one becomes active now.
    for (auto& scene : st.scenes)
        for (auto& root : std::vector<std::shared_ptr<GameObject>>(scene->roots())) GameObject::Destroy(root.get());
    auto old = std::move(st.scenes);
    st.scenes.clear();
    // With A loaded, building B gives [B, A]. The new scene must be in front before the builder
    // runs, so that ActiveScene() already answers B.
    st.scenes.push_back(std::make_unique<Scene>(name));
    // Keep the old scenes alive until their objects are destroyed; they stay reachable through
    // the objects' scene pointers, so park them behind the new one.
    for (auto& s : old) st.scenes.push_back(std::move(s));
    it->second();
    // Iterates a copy, so a listener may add others; those hear only later loads.
    for (auto& listener : std::vector(st.loadedListeners)) listener(name);
    return true;
}

bool SceneSystem::LoadScene(const std::string& name)
{
    return BuildScene(name);
}

std::shared_ptr<AsyncOperation> SceneSystem::LoadSceneAsync(const std::string& name)
{
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        // Already done and never queued, so a routine waiting on isDone() does not hang.
        op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    State().pending.push_back(op);
    return op;
}

void SceneSystem::StepLoads()
{
    auto& st = State();
    // Drop scenes whose objects are all gone.
    std::erase_if(st.scenes, [&](const std::unique_ptr<Scene>& s) {
        // The front element is never removed, so front() stays right while erase_if shifts the
        // others.
        return s.get() != st.scenes.front().get() && s->roots().empty();
    });
    // A copy, because a builder or listener may queue loads or call Clear, and built ones are
    // erased below.
    auto pending = st.pending;
    for (auto& op : pending) {
        // Loading takes a few frames, like reading a scene file would.
        if (op->progress_ < 0.9f) {
            ++op->framesLoaded_;
            // Progress goes 0.3, 0.6, 0.9 over three calls; the fourth builds the scene if
            // activation is allowed.
            op->progress_ = std::min(0.9f, op->framesLoaded_ * 0.3f);
            continue;
        }
        if (!op->allowSceneActivation) continue;
        BuildScene(op->sceneName_);
        op->progress_ = 1;
        op->done_ = true;
        std::erase(st.pending, op);
    }
}

bool SceneSystem::LoadsNeedFrames()
{
    for (auto& op : State().pending)
        if (op->progress_ < 0.9f || op->allowSceneActivation) return true;
    return false;
}

Scene* SceneSystem::ActiveScene()
{
    auto& st = State();
    if (st.scenes.empty()) st.scenes.push_back(std::make_unique<Scene>("Untitled"));
    return st.scenes.front().get();
}

Scene* SceneSystem::DontDestroyScene()
{
    return State().dontDestroy.get();
}

std::vector<Scene*> SceneSystem::LoadedScenes()
{
    std::vector<Scene*> out;
    // Creates the "Untitled" scene when none is loaded, so the list starts with an active scene.
    ActiveScene();
    for (auto& s : State().scenes) out.push_back(s.get());
    out.push_back(State().dontDestroy.get());
    return out;
}

void SceneSystem::MarkDontDestroyOnLoad(GameObject* obj)
{
    if (!obj) return;
    GameObject* root = obj->Root();
    if (root->scene() == DontDestroyScene()) return;
    // `keep` holds the root while it is in no list. Null means no scene lists it, and then nothing
    // changes.
    auto keep = root->scene() ? root->scene()->RemoveRoot(root) : nullptr;
    if (!keep) return;
    DontDestroyScene()->AddRoot(keep);
    // AddRoot sets only the root's scene; its descendants would keep pointing to the old one,
    // which is freed after a later load.
    root->Visit([](GameObject& o) { o.scene_ = DontDestroyScene(); });
}

// Registered builders stay. Scene pointers obtained earlier, the DontDestroyOnLoad one included,
// are invalid afterwards.
void SceneSystem::Clear()
{
    auto& st = State();
    st.pending.clear();
    st.scenes.clear();
    ++GameObject::hierarchyChanges_;
    st.dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad");
    st.loadedListeners.clear();
}

void SceneSystem::OnSceneLoaded(std::function<void(const std::string&)> listener)
{
    State().loadedListeners.push_back(std::move(listener));
}

}  // namespace engine
