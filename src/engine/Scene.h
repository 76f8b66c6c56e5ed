#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a named list of root objects. The special scene "DontDestroyOnLoad" holds
// objects that survive scene loads.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    void AddRoot(std::shared_ptr<GameObject> obj);
    std::shared_ptr<GameObject> RemoveRoot(GameObject* obj);

private:
    friend class SceneSystem;
    friend class Engine;
    friend class GameObject;
    std::string name_;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

// A scene load in progress. `progress` climbs to 0.9 while loading; with `allowSceneActivation`
// false it holds there, and once allowed the scene is built and the operation is done.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneSystem;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    int framesLoaded_ = 0;
};

// Registry of scene builders and the loaded scenes. A builder creates the scene's objects, like
// a scene file of a game engine.
class SceneSystem {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    // Replaces the loaded scenes (except DontDestroyOnLoad) with `name`, built at once.
    static bool LoadScene(const std::string& name);
    // Loads over a few frames; see AsyncOperation.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene* ActiveScene();
    static Scene* DontDestroyScene();
    static std::vector<Scene*> LoadedScenes();  // active first, DontDestroyOnLoad last
    static void MarkDontDestroyOnLoad(GameObject* obj);
    // Called by the frame loop to advance pending loads.
    static void StepLoads();
    // Whether a load still needs frames (one held back before its activation does not).
    static bool LoadsNeedFrames();
    static void Clear();
    // Fired after a scene has been built (the start-up hooks listen here).
    static void OnSceneLoaded(std::function<void(const std::string&)> listener);
};

}  // namespace engine
