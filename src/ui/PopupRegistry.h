#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"

class Popup;

// The pop-up templates, keyed by resource path ("Popups/StartGamePopup"). A builder creates the
// pop-up's object tree under a parent, as instantiating a prefab would, and answers its Popup.
class PopupRegistry {
public:
    using Builder = std::function<Popup*(engine::GameObject* parent)>;

    // A template load in progress; done from the frame after it was asked for.
    class Load {
    public:
        bool isDone() const;
        // Whether a template exists at the path (known once done).
        bool found() const { return found_; }
        const std::string& path() const { return path_; }

    private:
        friend class PopupRegistry;
        std::string path_;
        int64_t requestedFrame_ = 0;
        bool found_ = false;
    };

    // Adds or replaces the template at `path`.
    static void Register(const std::string& path, Builder builder);
    static bool IsRegistered(const std::string& path);
    // Starts loading the template at `path`.
    static std::shared_ptr<Load> LoadAsync(const std::string& path);
    // Builds the pop-up at `path` under `parent`; null (logged) when there is no template.
    static Popup* Create(const std::string& path, engine::GameObject* parent);
};
