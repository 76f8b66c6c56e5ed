#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

// A picture in a UI rect: sprite (or flat colour), tint, fill, nine-slice, raycast target.
class Image : public Cloneable<Image> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin =
        0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float sliceBorder = 0;  // sprite pixels kept unscaled at each edge when Sliced
    bool preserveAspect = false;
    bool raycastTarget = true;

    // Loads the sprite at a resource path; a missing sprite logs a warning and clears it.
    void SetSprite(const std::string& path);
    void SetSprite(std::shared_ptr<const Sprite> s) { sprite = std::move(s); }
    std::string spriteName() const { return sprite ? sprite->name : ""; }
    void SetNativeSize();

    // The state the driver's `inspect` shows: sprite, colour, fill and raycast target.
    std::string DescribeJson() const override;
};

}  // namespace engine
