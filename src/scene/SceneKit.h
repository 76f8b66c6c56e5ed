#pragma once
#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

// Small helpers the scene builders share: the canvas every screen sits on, and images, texts
// and buttons set up the way the game's screens use them.
namespace scene::kit {

// A root canvas (1080 x 1920 reference, fitted by CanvasFix) at `sortingOrder`.
engine::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
// Makes `obj` fill its parent.
void Stretch(engine::GameObject* obj);
// Makes `text`'s content a translation key: it shows the system language's text for it.
engine::Text* Localized(engine::Text* text);
// The same for the caption of a button made by SpriteButton.
engine::Button* LocalizedCaption(engine::Button* button);
// A UI object at `pos` (canvas units from the parent's centre) of `size`.
engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size);
// An image showing the sprite at `path`; when the sprite is missing, a flat `fallback` colour.
// A masked view that scrolls vertically over a column of rows laid out from the top, `rowStep`
// apart; answers the content object the rows go under (it grows with them).
engine::GameObject* ScrollColumn(engine::GameObject* parent, engine::Vec2 viewPos, engine::Vec2 viewSize,
                                 const std::string& contentName, float rowStep);
engine::Image* Picture(const std::string& name, engine::GameObject* parent, const std::string& path, engine::Vec2 pos,
                       engine::Vec2 size, engine::Color fallback = {1, 1, 1, 0});
// A text, not a raycast target. `text` is a key of the language files: the label shows the system
// language's text for it, or `text` itself where the language has none (an English text on an
// English system, a number, a text the caller translated already).
engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, engine::Vec2 pos,
                    engine::Vec2 size, float fontSize, engine::Color color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false);
// A text with a soft dark shadow under it (titles on pictures).
engine::Text* ShadowLabel(const std::string& name, engine::GameObject* parent, const std::string& text,
                          engine::Vec2 pos, engine::Vec2 size, float fontSize, engine::Color color, bool bold = true);
// A button on the sprite family `UI/<sprite>` (with _pressed and _disabled when they exist),
// labelled with `caption`, whose click runs `fn` under the listener label `label`.
engine::Button* SpriteButton(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                             const std::string& caption, engine::Vec2 pos, engine::Vec2 size, const std::string& label,
                             std::function<void()> fn);
// The game's logo at `pos`: three tiles fanned over a glow, the name on a ribbon and the Chinese
// name. With `animated` the middle tile bobs (the launcher); without it the logo stays still, so a
// screen that waits for the player draws no frames.
engine::GameObject* Logo(engine::GameObject* parent, engine::Vec2 pos, bool animated);
// A sprite resource, or null when it is missing (no warning).
std::shared_ptr<const engine::Sprite> SpriteOrNull(const std::string& path);

}  // namespace scene::kit
