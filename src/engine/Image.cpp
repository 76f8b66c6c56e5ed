/*
 * Gives a UI picture its sprite from a resource path, sizes its object to one unit per sprite
 * pixel, and reports its state as JSON text.
 */
#include "engine/Image.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StateJson.h"

namespace engine {

void Image::SetSprite(const std::string& path)
{
    // The assignment comes before the check, so a failed load also drops the previous sprite.
    sprite = Resources::LoadSprite(path);
    if (!sprite) {
        std::string owner = gameObject() ? gameObject()->name() : std::string("?");
        Log::Warning("Image on " + owner + ": sprite not found: " + path);
    }
}

void Image::SetNativeSize()
{
    if (sprite && gameObject())
        gameObject()->SetSize({static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
}

std::string Image::DescribeJson() const
{
    return StateText({{"sprite", spriteName()},
                      {"color", ColorJson(color)},
                      {"fillAmount", fillAmount},
                      {"raycastTarget", raycastTarget}});
}

}  // namespace engine
