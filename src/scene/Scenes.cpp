/*
 * Ties each scene name to the function that builds it, then installs the desktop key bindings.
 */
#include "scene/Scenes.h"

#include "engine/Scene.h"
#include "scene/Builders.h"

namespace scene {

void RegisterAll()
{
    engine::SceneSystem::Register("HomeScene", BuildHomeScene);
    engine::SceneSystem::Register("OneSceneOnly", BuildMainScene);
    engine::SceneSystem::Register("Gallery", BuildGallery);
    InstallKeyBindings();
}

}  // namespace scene
