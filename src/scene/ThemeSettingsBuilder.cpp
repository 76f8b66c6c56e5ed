/*
 * Builds the theme and settings screens out of nodes, pictures and buttons, and connects their
 * controllers to the home, stage and play screens. Each screen adds its controller first, then the
 * builders below hang widgets under the panel and store pointers to them in the controller's
 * fields. The buttons' listeners capture those raw controller pointers, so a controller has to
 * live as long as its buttons. Both screens are finished before the background is wired, because
 * that step reads the sprite list which the theme screen's build fills.
 */
#include "scene/ThemeSettingsBuilder.h"

#include <string>

#include "core/PlayGameController.h"
#include "core/RuleTip.h"
#include "core/TileSets.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "progression/HomeController.h"
#include "progression/MapStageController.h"
#include "progression/SettingController.h"
#include "progression/ThemeBackground.h"
#include "progression/ThemeController.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"

namespace scene {

using engine::GameObject;
using engine::Vec2;
using namespace roundlook;

namespace {

// Backgrounds are loaded as "Backgrounds/0" to "Backgrounds/4". The row of previews is laid out
// for five: a sixth would be centred at x = 540, past the panel's edge at 480.
constexpr int kBackgrounds = 5;
// Indexed by style number, so it needs at least tilesets::kCount names, in the order of the sets.
const char* const kStyleNames[] = {"Ivory", "Jade", "Night", "Candy", "Wood", "Porcelain", "Lacquer"};
// The preview tiles: three faces of each set, the middle one in front.
constexpr Vec2 kPreviewTile{84, 105};
// Smaller than the tile's width of 84, so neighbours overlap by 22. The three tiles span 2 * 62 +
// 84 = 208 and fit a card 220 wide.
constexpr float kPreviewStep = 62;

// A full-screen panel with its canvas group, the controller's screen.
GameObject* Screen(const std::string& name, GameObject* canvas, engine::CanvasGroup*& group)
{
    // The group is handed back through the reference so that the caller can give it to the
    // controller while adding that component.
    GameObject* screen = kit::Node(name, canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    group = screen->AddComponent<engine::CanvasGroup>();
    // A veil keeps the panel readable on every background and catches taps meant for what lies under it.
    GameObject* veil = DimLayer("Veil", screen, 0.35f);
    // The first sibling is drawn first, which leaves the veil behind the panel that the caller
    // adds later.
    veil->SetAsFirstSibling();
    return screen;
}

// A frame that marks the current choice (moved onto it by the controller).
GameObject* Frame(const std::string& name, GameObject* parent, Vec2 size)
{
    engine::Image* frame = kit::Picture(name, parent, "UI/panel_inner", {0, 0}, size, {1, 0.8f, 0.2f, 1});
    frame->type = engine::Image::Type::Sliced;
    frame->sliceBorder = 30;
    // Replaces the tint passed to Picture above; the lower alpha lets what is behind the frame
    // show through.
    frame->color = {1, 0.72f, 0.15f, 0.55f};
    // The frame overlaps the card or preview it marks, and must not take the taps meant for it.
    frame->raycastTarget = false;
    return frame->gameObject();
}

// An arrow pair beside a section heading at height `y`.
void Arrows(GameObject* panel, float y, const std::string& label, std::function<void(bool)> change)
{
    // Each lambda holds its own copy of `change`, so the callback outlives this call. The argument
    // is true for left and false for right.
    kit::SpriteButton("Left", panel, "button_orange", "<", {-370, y}, {150, 100}, label, [change] { change(true); });
    kit::SpriteButton("Right", panel, "button_orange", ">", {370, y}, {150, 100}, label, [change] { change(false); });
}

// Lays out one tappable card per tile set and files its three preview images in the controller's
// list for that style. No tile faces are chosen here.
void BuildTileStyles(GameObject* panel, ThemeController* theme)
{
    kit::Label("TilesHeading", panel, "Tile sets", {0, 560}, {560, 80}, 54, kBrown, engine::TextAnchor::MiddleCenter,
               true);
    Arrows(panel, 560, "ThemeController.OnChangeTile", [theme](bool left) { theme->OnChangeTile(left); });
    GameObject* styles = kit::Node("Tiles", panel, {0, 0}, {0, 0});
    // Created before the cards, so as an earlier sibling it lies behind their tiles and names.
    theme->CurTile = Frame("CurTile", styles, {224, 190});
    for (int style = 0; style < tilesets::kCount; ++style) {
        // Four styles on the first row, three on the second.
        int row = style < 4 ? 0 : 1, col = row == 0 ? style : style - 4;
        // Style 3 has column 3 and lands at x = -330 + 660 = 330, y = 400. Style 4 starts the
        // second row with column 0 at x = -220, y = 170, which centres the three cards there.
        float x = row == 0 ? -330 + col * 220.0f : -220 + col * 220.0f, y = row == 0 ? 400 : 170;
        engine::Image* card =
            kit::Picture("Style" + std::to_string(style), styles, "UI/white", {x, y}, {220, 210}, {1, 1, 1, 0});
        card->color = {1, 1, 1, 0};
        // The card is fully transparent but still takes taps, so the whole 220 by 210 area picks
        // the style, gaps between the tiles included.
        card->raycastTarget = true;
        card->gameObject()
            ->AddComponentWith<engine::Button>([&](engine::Button& b) { b.targetGraphic = card; })
            ->onClick.AddListener("ThemeController.OnTileClick", [theme, style] { theme->OnTileClick(style); });
        // Dereferenced without a check: the controller has to answer a list for every style below
        // tilesets::kCount.
        std::vector<engine::Image*>& previews = *theme->Style(style);
        // The middle tile is made last so that it is drawn over its neighbours. The offsets come
        // out as -62, 62 and 0.
        for (int i : {0, 2, 1}) {
            auto* tile = kit::Picture("Tile" + std::to_string(i), card->gameObject(), "", {(i - 1) * kPreviewStep, 12},
                                      kPreviewTile);
            tile->raycastTarget = false;
            tile->color = engine::Color::White();
            // The tiles are not made in index order, so the list gets its full size first and each
            // image goes to its own slot. After the first pass the call changes nothing.
            previews.resize(3);
            previews[size_t(i)] = tile;
        }
        kit::Label("Name", card->gameObject(), kStyleNames[style], {0, -78}, {220, 44}, 34, kBrown,
                   engine::TextAnchor::MiddleCenter, true);
    }
}

// Keeps three things in step by the number `b`: the sprite in ListBg, the preview under BgHolder
// and the argument of OnBgClick.
void BuildBackgrounds(GameObject* panel, ThemeController* theme)
{
    kit::Label("BgHeading", panel, "Backgrounds", {0, 0}, {560, 80}, 54, kBrown, engine::TextAnchor::MiddleCenter,
               true);
    Arrows(panel, 0, "ThemeController.OnChangeBg", [theme](bool left) { theme->OnChangeBg(left); });
    GameObject* area = kit::Node("Backgrounds", panel, {0, 0}, {0, 0});
    theme->CurBg = Frame("CurBg", area, {184, 310});
    // Holds the previews alone, apart from the frame, so child `b` of this node is the preview of
    // background `b`.
    theme->BgHolder = kit::Node("BgHolder", area, {0, 0}, {0, 0});
    for (int b = 0; b < kBackgrounds; ++b) {
        std::string path = "Backgrounds/" + std::to_string(b);
        // Pushed whether or not a sprite was found; skipping one would shift the numbers of all
        // the later backgrounds.
        theme->ListBg.push_back(kit::SpriteOrNull(path));
        // Centres run from -360 to 360 in steps of 180, which leaves a gap of 20 between previews
        // 160 wide.
        engine::Image* preview =
            kit::Picture("Bg" + std::to_string(b), theme->BgHolder, "", {-360 + b * 180.0f, -240}, {160, 284});
        preview->color = engine::Color::White();
        preview->raycastTarget = true;
        preview->gameObject()
            ->AddComponentWith<engine::Button>([&](engine::Button& btn) { btn.targetGraphic = preview; })
            ->onClick.AddListener("ThemeController.OnBgClick", [theme, b] { theme->OnBgClick(b); });
    }
}

ThemeController* BuildThemeScreen(GameObject* canvas)
{
    engine::CanvasGroup* group = nullptr;
    GameObject* screen = Screen("ThemeScreen", canvas, group);
    auto* theme = screen->AddComponentWith<ThemeController>([&](ThemeController& t) { t.MainCanvas = group; });
    GameObject* panel = Panel("Panel", screen, {0, -30}, {960, 1500}, "Themes");
    BuildTileStyles(panel, theme);
    BuildBackgrounds(panel, theme);
    kit::SpriteButton("Back", panel, "button_green", "OK", {0, -600}, {400, 150}, "ThemeController.OnBackClick",
                      [theme] { theme->OnBackClick(); });
    // Hidden last, once the controller's frames, previews and sprite list are in place.
    theme->HideTheme();
    return theme;
}

// One settings row: its name and the on / off pills; a tap anywhere on the row flips it.
void BuildRow(GameObject* panel, SettingController* setting, int row, const char* key, const char* caption)
{
    // Rows go down from the top in steps of 200: 330, 130, -70, -270.
    float y = 330 - row * 200.0f;
    engine::Image* back = kit::Picture(key, panel, "UI/white", {0, y}, {860, 170}, {1, 1, 1, 0});
    back->color = {0.55f, 0.36f, 0.18f, 0.12f};
    back->raycastTarget = true;
    GameObject* obj = back->gameObject();
    // The button sits on the row's backing picture. The press effect is a slight shrink to 0.98,
    // as the row is nearly as wide as the panel.
    obj->AddComponentWith<engine::Button>([&](engine::Button& b) {
           b.targetGraphic = back;
           b.pressedScale = 0.98f;
       })
        ->onClick.AddListener("SettingController.OnChangeSetting", [setting, row] { setting->OnChangeSetting(row); });
    kit::Label("Caption", obj, caption, {-220, 0}, {400, 80}, 50, kBrown, engine::TextAnchor::MiddleLeft, true);
    for (int pill = 0; pill < 2; ++pill) {
        // Pills are appended in pairs, On then Off, so row r owns entries 2r and 2r + 1: row 2 has
        // 4 and 5. This holds only while the rows are built in ascending order.
        engine::Image* image =
            kit::Picture(pill == 0 ? "On" : "Off", obj, pill == 0 ? "UI/setting_on" : "UI/setting_off",
                         {110 + pill * 210.0f, 0}, {200, 100});
        // A tap on a pill has to reach the row's button behind it.
        image->raycastTarget = false;
        setting->OnOffSetting.push_back(image);
    }
}

SettingController* BuildSettingScreen(GameObject* canvas)
{
    engine::CanvasGroup* group = nullptr;
    GameObject* screen = Screen("SettingScreen", canvas, group);
    auto* setting = screen->AddComponentWith<SettingController>([&](SettingController& s) {
        s.MainCanvas = group;
        s.On = kit::SpriteOrNull("UI/setting_on");
        s.Off = kit::SpriteOrNull("UI/setting_off");
        s.OnDisable = kit::SpriteOrNull("UI/setting_on_disabled");
        s.OffDisable = kit::SpriteOrNull("UI/setting_off_disabled");
    });
    GameObject* panel = Panel("Panel", screen, {0, 0}, {960, 1140}, "Settings");
    GameObject* rows = kit::Node("Rows", panel, {0, 0}, {0, 0});
    // The position in both arrays is the row number passed to OnChangeSetting, so keys and
    // captions must keep the same order and have an entry for each of the kRows rows.
    const char* keys[] = {"BG_SOUND", "EFFECT_SOUND", "LIGHT", "SHUFFLE"};
    // Each caption says what its switch does: "LIGHT" keeps the background at full brightness
    // (dimmed while off), "SHUFFLE" offers the round's shuffle button.
    const char* captions[] = {"Music", "Sound effects", "Bright background", "Shuffle button"};
    for (int row = 0; row < SettingController::kRows; ++row) BuildRow(rows, setting, row, keys[row], captions[row]);
    kit::LocalizedCaption(kit::SpriteButton("ShowRule", panel, "button_blue", "HowToPlay", {-210, -440}, {380, 150},
                                            "SettingController.OnShowRuleClick",
                                            [setting] { setting->OnShowRuleClick(); }));
    kit::SpriteButton("Back", panel, "button_green", "OK", {210, -440}, {380, 150}, "SettingController.OnBackClick",
                      [setting] { setting->OnBackClick(); });
    setting->HideSetting();
    return setting;
}

}  // namespace

// Only `canvas` is required. `background`, `home` and `play` are tested before use, and `stage` is
// just passed on to the controllers.
ThemeSettingsScreens BuildThemeSettings(GameObject* canvas, engine::Image* background, HomeController* home,
                                        MapStageController* stage, PlayGameController* play)
{
    // Braced initialisers run left to right, so the theme screen is built first and becomes the
    // earlier sibling under the canvas.
    ThemeSettingsScreens screens{BuildThemeScreen(canvas), BuildSettingScreen(canvas)};
    ThemeBackground* look = nullptr;
    if (background) {
        // Needs the finished theme screen: ListBg is empty until BuildBackgrounds has run.
        look = background->gameObject()->AddComponentWith<ThemeBackground>([&](ThemeBackground& b) {
            b.image = background;
            b.ListBg = screens.theme->ListBg;
            // The play screen covers the screens beneath it with the same picture.
            if (GameObject* own = play ? play->gameObject()->FindChild("Background") : nullptr)
                if (auto* picture = own->GetComponent<engine::Image>()) b.copies.push_back(picture);
        });
    }
    ThemeController* theme = screens.theme;
    SettingController* setting = screens.setting;
    setting->play = play;
    theme->tileSets = play ? play->tileSets() : nullptr;
    theme->home = setting->home = home;
    theme->stage = setting->stage = stage;
    // Both controllers share the one component, so the chosen picture and the light act on the
    // same image. It is null when there is no background.
    theme->background = setting->background = look;
    // Looked up once, here, so the play screen must already contain its RuleTip when this function
    // is called.
    setting->rule = play ? play->gameObject()->GetComponentInChildren<RuleTip>(true) : nullptr;
    if (home) {
        home->showTheme = [theme] { theme->ShowTheme(); };
        // The flag tells the two entries apart: false from the home screen, true from the round's
        // button below.
        home->showSetting = [setting] { setting->ShowSetting(false); };
    }
    if (play) {
        // The round's settings entry, on the top bar under the round's panels: the play screen
        // steps aside and the settings screen comes up.
        GameObject* bar = play->gameObject()->FindChild("TopBar");
        // Without a "TopBar" child the button goes directly on the play screen, at the same
        // offset.
        kit::SpriteButton("SettingBtn", bar ? bar : play->gameObject(), "settings", "", {-450, -80}, {110, 110},
                          "PlayGameController.OnSettingClick", [play, setting] {
                              play->OnSettingClick();
                              setting->ShowSetting(true);
                          });
    }
    return screens;
}

}  // namespace scene
