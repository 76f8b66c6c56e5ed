/*
 * Looks up UI components on the object that shows a map entry and caches them by name in the
 * entry, so a repeated request skips the search.
 */
#include "progression/MapData.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace TRFramework {

namespace {

engine::Component* ComponentOfType(engine::GameObject* obj, const std::string& type)
{
    if (!obj) return nullptr;
    if (type == "Image") return obj->GetComponent<engine::Image>();
    if (type == "Text") return obj->GetComponent<engine::Text>();
    if (type == "Button") return obj->GetComponent<engine::Button>();
    if (type == "CanvasGroup") return obj->GetComponent<engine::CanvasGroup>();
    return nullptr;
}

}  // namespace

engine::Component* MapData::AddUIToDic(const std::string& name, const std::string& type, const std::string& path)
{
    if (!listObj) return nullptr;
    auto it = UIDic.find(name);
    // A hit is decided by name alone, whatever type and path say. A failed search is stored too,
    // so that name keeps answering nullptr for this entry.
    if (it != UIDic.end()) return it->second;
    engine::GameObject* holder = path.empty() ? listObj : listObj->FindChild(path);
    engine::Component* found = ComponentOfType(holder, type);
    UIDic[name] = found;
    return found;
}

}  // namespace TRFramework
