#pragma once
#include <map>
#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace TRFramework {

// One entry of the scrolling map: a chunk-design slot of the list with the level number of its
// first button. Entries never change after the list is built except for the object that last
// rendered them, their component cache and `isInit`.
struct MapData {
    float length = 1920;
    std::string loadPath;  // "LevelMap" + design index; a label only
    int index_ = 0;
    engine::GameObject* listObj = nullptr;
    std::map<std::string, engine::Component*> UIDic;  // child components by name, looked up once
    int levelIndex = 0;
    int mapIndex = 0;
    bool isLastMap = false;
    bool isInit = false;

    // The cached component `name` of type `type` ("Image", "Text", "Button", "CanvasGroup") on
    // `listObj` (empty `path`) or its descendant at `path`; nullptr without an object.
    engine::Component* AddUIToDic(const std::string& name, const std::string& type, const std::string& path);
};

}  // namespace TRFramework
