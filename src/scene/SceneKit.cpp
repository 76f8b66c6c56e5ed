/*
 * Creates and configures the UI objects that the scene builders assemble into screens. Node makes
 * and places an empty object; Picture and Label add an image or a text to one, and SpriteButton,
 * ShadowLabel and Logo are put together from those. Pictures are looked up through SpriteOrNull,
 * so a missing file leads to a fallback colour instead of a failure. Label translates its text
 * once, while it is being built. The functions return pointers into the object tree, which callers
 * use for further changes such as turning raycasts on.
 */
#include "scene/SceneKit.h"

#include <algorithm>

#include "common/CanvasFix.h"
#include "config/Lang.h"
#include "config/LangText.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/Tween.h"
#include "progression/GridLayout.h"

namespace scene::kit {

using engine::GameObject;

GameObject* Canvas(const std::string& name, int sortingOrder)
{
    GameObject* root = GameObject::CreateUI(name, nullptr, {1080, 1920});
    root->AddComponentWith<engine::Canvas>([&](engine::Canvas& c) { c.sortingOrder = sortingOrder; });
    root->AddComponent<CanvasFix>();
    return root;
}

void Stretch(GameObject* obj)
{
    auto& r = obj->rect();
    // With the anchors on opposite corners, sizeDelta is added to the parent's size. It must be
    // zeroed, or an object made at 1080 x 1920 would end up larger than its parent by that amount.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    obj->SetLocalPosition({0, 0, 0});
}

GameObject* Node(const std::string& name, GameObject* parent, engine::Vec2 pos, engine::Vec2 size)
{
    GameObject* obj = GameObject::CreateUI(name, parent, size);
    obj->SetLocalPosition({pos.x, pos.y, 0});
    return obj;
}

std::shared_ptr<const engine::Sprite> SpriteOrNull(const std::string& path)
{
    // The file is looked for first, so LoadSprite is not called for a picture that does not exist.
    // An empty path counts as missing.
    if (path.empty() || !engine::Resources::FindFile(path, {".png"})) return nullptr;
    return engine::Resources::LoadSprite(path);
}

GameObject* ScrollColumn(GameObject* parent, engine::Vec2 viewPos, engine::Vec2 viewSize,
                         const std::string& contentName, float rowStep)
{
    GameObject* view = Node("View", parent, viewPos, viewSize);
    // Paints nothing, but gives the view a graphic for touches to land on. Unlike in Picture,
    // raycastTarget keeps its default.
    view->AddComponentWith<engine::Image>([](engine::Image& i) { i.color = {0, 0, 0, 0}; });
    view->AddComponent<engine::RectMask>();
    GameObject* content = Node(contentName, view, {0, 0}, {viewSize.x, 100});
    // Anchor and pivot both lie on the top edge, so as rows are added the content grows downwards
    // and its first row stays in place. The height of 100 is a starting value that fitHeight
    // replaces.
    content->rect().anchorMin = content->rect().anchorMax = {0.5f, 1};
    content->rect().pivot = {0.5f, 1};
    content->AddComponentWith<GridLayout>([&](GridLayout& g) {
        g.columns = 1;
        g.step = {0, rowStep};
        g.fitHeight = true;
    });
    view->AddComponentWith<engine::ScrollRect>([&](engine::ScrollRect& s) {
        s.content = content;
        s.viewport = view;
        s.horizontal = false;
        s.vertical = true;
    });
    return content;
}

engine::Image* Picture(const std::string& name, GameObject* parent, const std::string& path, engine::Vec2 pos,
                       engine::Vec2 size, engine::Color fallback)
{
    GameObject* obj = Node(name, parent, pos, size);
    auto sprite = SpriteOrNull(path);
    return obj->AddComponentWith<engine::Image>([&](engine::Image& img) {
        img.sprite = sprite;
        // The fallback is used just when there is no sprite, so a found picture keeps its own
        // colours. With the default, clear fallback a missing picture is invisible.
        if (!sprite) img.color = fallback;
        // Decorations must not swallow taps meant for what is under them. Callers that need taps
        // set this back to true afterwards.
        img.raycastTarget = false;
    });
}

engine::Text* Label(const std::string& name, GameObject* parent, const std::string& text, engine::Vec2 pos,
                    engine::Vec2 size, float fontSize, engine::Color color, engine::TextAnchor align, bool bold)
{
    GameObject* obj = Node(name, parent, pos, size);
    return obj->AddComponentWith<engine::Text>([&](engine::Text& t) {
        // Text assigned to the component later does not pass through this lookup.
        t.text = TovrelGames::i18n::Lang::Text(text);
        t.fontSize = fontSize;
        t.color = color;
        t.alignment = align;
        t.bold = bold;
    });
}

engine::Text* ShadowLabel(const std::string& name, GameObject* parent, const std::string& text, engine::Vec2 pos,
                          engine::Vec2 size, float fontSize, engine::Color color, bool bold)
{
    // The shadow falls an 18th of the font size, but at least 2 units: size 90 gives 5 down and 3
    // to the right, size 30 gives 2 and 1.2. It is created first so that the real text is drawn
    // over it.
    float drop = std::max(2.0f, fontSize / 18);
    Label(name + "Shadow", parent, text, {pos.x + drop * 0.6f, pos.y - drop}, size, fontSize,
          {0.1f, 0.05f, 0.02f, 0.55f}, engine::TextAnchor::MiddleCenter, bold);
    return Label(name, parent, text, pos, size, fontSize, color, engine::TextAnchor::MiddleCenter, bold);
}

engine::Button* SpriteButton(const std::string& name, GameObject* parent, const std::string& sprite,
                             const std::string& caption, engine::Vec2 pos, engine::Vec2 size, const std::string& label,
                             std::function<void()> fn)
{
    // If the picture is missing, the button is a flat green box that still shows and still takes
    // taps.
    engine::Image* img = Picture(name, parent, "UI/" + sprite, pos, size, {0.3f, 0.7f, 0.3f, 1});
    img->raycastTarget = true;
    GameObject* obj = img->gameObject();
    engine::Button* button = obj->AddComponentWith<engine::Button>([&](engine::Button& b) {
        b.targetGraphic = img;
        b.pressedSprite = SpriteOrNull("UI/" + sprite + "_pressed");
        b.disabledSprite = SpriteOrNull("UI/" + sprite + "_disabled");
    });
    button->onClick.AddListener(label, std::move(fn));
    // Icon buttons pass an empty caption and get no child. Otherwise the caption scales with the
    // button: 420 x 150 gives a box of 361.2 x 90, font size 54, raised by 6. LocalizedCaption
    // finds it by the name "Caption".
    if (!caption.empty()) {
        // The pill's body sits a little above its centre (the lip is below).
        Label("Caption", obj, caption, {0, size.y * 0.04f}, {size.x * 0.86f, size.y * 0.6f}, size.y * 0.36f,
              engine::Color::White(), engine::TextAnchor::MiddleCenter, true);
    }
    return button;
}

engine::Text* Localized(engine::Text* text)
{
    text->gameObject()->AddComponentWith<TovrelGames::i18n::LangText>(
        [&](TovrelGames::i18n::LangText& l) { l.text = text; });
    return text;
}

engine::Button* LocalizedCaption(engine::Button* button)
{
    // A button without a caption child, or whose child has no text, is returned unchanged.
    if (GameObject* caption = button->gameObject()->FindChild("Caption"))
        if (auto* text = caption->GetComponent<engine::Text>()) Localized(text);
    return button;
}

GameObject* Logo(GameObject* parent, engine::Vec2 pos, bool animated)
{
    const engine::Color gold{1.0f, 0.86f, 0.42f, 1}, cream{1.0f, 0.97f, 0.88f, 1};
    GameObject* logo = Node("Logo", parent, pos, {1000, 760});
    Picture("Glow", logo, "UI/glow", {0, 120}, {820, 820}, {1, 1, 1, 0})->color = {1, 0.92f, 0.7f, 0.55f};
    const int faces[] = {31, 32, 27};  // 中 發 東
    const float x[] = {-190, 0, 190}, y[] = {90, 130, 90}, tilt[] = {9, 0, -9};
    // Later siblings are drawn over earlier ones, hence the order. The names still follow the
    // index, so the middle tile is "Tile1" whatever its turn.
    for (int i : {0, 2, 1}) {  // the middle tile lies on top
        auto* tile = Picture("Tile" + std::to_string(i), logo, "Tiles/0/" + std::to_string(faces[i]), {x[i], y[i]},
                             {230, 288}, {0.95f, 0.92f, 0.8f, 1});
        tile->gameObject()->SetLocalRotation(tilt[i]);
    }
    // The tile rises from 130 to 150 in 1.6 seconds and returns, without end. The lookup by name
    // needs the loop above to have run.
    if (animated)
        engine::Tweens::LocalMoveY(logo->FindChild("Tile1"), 150, 1.6f)
            ->SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    // Made after the tiles so that it covers their feet: its top edge is at -46, while the outer
    // tiles reach down to about -54.
    auto* ribbon = Picture("Ribbon", logo, "UI/ribbon", {0, -150}, {900, 208}, {0.75f, 0.2f, 0.15f, 1});
    ShadowLabel("Title", ribbon->gameObject(), "Mahjong Garden", {0, 18}, {760, 110}, 84, cream);
    ShadowLabel("Subtitle", logo, TovrelGames::i18n::Lang::Text("麻 将 花 园"), {0, -310}, {700, 100}, 70, gold);
    return logo;
}

}  // namespace scene::kit
