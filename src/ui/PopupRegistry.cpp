/*
 * Keeps pop-up builders by path and runs them on demand. LoadAsync loads nothing in the
 * background: it notes the frame and whether the path is registered, so that callers can wait as
 * for a real load.
 */
#include "ui/PopupRegistry.h"

#include <map>

#include "engine/Log.h"
#include "engine/Time.h"
#include "ui/Popup.h"

namespace {
std::map<std::string, PopupRegistry::Builder>& Builders()
{
    static std::map<std::string, PopupRegistry::Builder> builders;
    return builders;
}
}  // namespace

bool PopupRegistry::Load::isDone() const
{
    return engine::Time::frameCount() > requestedFrame_;
}

void PopupRegistry::Register(const std::string& path, Builder builder)
{
    Builders()[path] = std::move(builder);
}

bool PopupRegistry::IsRegistered(const std::string& path)
{
    return Builders().count(path) > 0;
}

std::shared_ptr<PopupRegistry::Load> PopupRegistry::LoadAsync(const std::string& path)
{
    auto load = std::make_shared<Load>();
    load->path_ = path;
    load->requestedFrame_ = engine::Time::frameCount();
    // Settled at the request: a template registered while the caller waits does not change this
    // answer.
    load->found_ = IsRegistered(path);
    return load;
}

Popup* PopupRegistry::Create(const std::string& path, engine::GameObject* parent)
{
    auto it = Builders().find(path);
    if (it == Builders().end() || !it->second) {
        engine::Log::Error("PopupRegistry: no pop-up template at " + path);
        return nullptr;
    }
    return it->second(parent);
}
