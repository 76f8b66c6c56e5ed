#include "progression/LevelAvatar.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Preferences.h"
#include "engine/Time.h"

void LevelAvatar::Awake()
{
    int chosen = engine::Preferences::GetInt("avatar_selected", 0);
    // The value indexes a two-element array, so anything else falls back to 0.
    if (chosen != 0 && chosen != 1) chosen = 0;
    if (portrait && portraits[chosen]) portrait->SetSprite(portraits[chosen]);
}

void LevelAvatar::Update()
{
    if (!floating) return;
    // It floats for as long as it is shown; behind a round it rests with the window.
    if (engine::Engine::ShownInLastDraw(gameObject())) engine::Engine::RequestFrame();
    float dt = engine::Time::deltaTime();
    engine::Vec3 p = gameObject()->position();
    p.y += std::sin(t + dt) * 0.002f;
    gameObject()->SetPosition(p);
    t += dt * 2;
}

void LevelAvatar::RemapReferences(const engine::CloneMap& map)
{
    portrait = map.Map(portrait);
}
