#include "common/DontDestoryObj.h"

#include "engine/Scene.h"

void DontDestoryObj::Awake()
{
    engine::SceneSystem::MarkDontDestroyOnLoad(gameObject());
}
