/*
 * Paints the stored background choice and light state onto the main picture and its copies. Apply
 * reads both preferences afresh on each call and remembers neither, so a changed preference shows
 * only after another call.
 */
#include "progression/ThemeBackground.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

void ThemeBackground::Awake()
{
    Apply();
}

void ThemeBackground::RemapReferences(const engine::CloneMap& map)
{
    image = map.Map(image);
    for (auto& picture : copies) picture = map.Map(picture);
}

std::string ThemeBackground::DescribeJson() const
{
    nlohmann::json state{{"background", image ? image->spriteName() : ""},
                         {"dimmed", image && image->color.r < tint.r}};
    return state.dump();
}

void ThemeBackground::Apply()
{
    // Without the main picture the copies stay untouched too.
    if (!image) return;
    // Stays null when there are no choices: the pictures then keep their sprites and only their
    // colour changes.
    std::shared_ptr<const engine::Sprite> sprite;
    if (!ListBg.empty()) {
        int chosen = ChoiceOf(engine::Preferences::GetInt("BACKGROUND", 0), static_cast<int>(ListBg.size()));
        sprite = ListBg[size_t(chosen)];
    }
    bool lightOn = engine::Preferences::GetInt("LIGHT", 0) == 0;
    // The factor scales tint, not the picture's present colour, so repeated calls do not darken it
    // further.
    float k = lightOn ? 1.0f : kDimmed;
    for (engine::Image* picture : copies) {
        if (!picture) continue;
        if (sprite) picture->SetSprite(sprite);
        picture->color = {tint.r * k, tint.g * k, tint.b * k, tint.a};
    }
    if (sprite) image->SetSprite(sprite);
    image->color = {tint.r * k, tint.g * k, tint.b * k, tint.a};
}

int ThemeBackground::ChoiceOf(int stored, int count)
{
    // With four choices 3 is kept, while 4 and -1 give 0.
    if (stored >= 0 && stored < count) return stored;
    engine::Log::Warning("BACKGROUND holds " + std::to_string(stored) + ", not one of the " + std::to_string(count) +
                         " backgrounds; background 0 is shown");
    return 0;
}
