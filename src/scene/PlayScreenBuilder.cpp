#include <cmath>
#include <string>

#include "config/Lang.h"
#include "core/BoardPan.h"
#include "core/CardTemplateController.h"
#include "core/PlayGameController.h"
#include "core/PlayScreenControls.h"
#include "core/ProgressBar.h"
#include "core/RoundTitle.h"
#include "core/RuleTip.h"
#include "core/TileSets.h"
#include "core/board/BoardFit.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scene/Builders.h"
#include "scene/RoundBuilders.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"

namespace scene {

using board::BoardGeometry;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kFaces = 42;
const Color kText{1, 0.97f, 0.88f, 1};

// Rows of the top bar and the bottom controls (canvas units, y up from the centre).
constexpr float kTopRowY = 890, kBarRowY = 790, kTrayY = 700;
// The buttons sit in a list 160 high, which spans y -920 to -760; the handle is 64 high and spans
// -760 to -696, so it rests on the list's top edge without covering a button.
constexpr float kButtonsY = -840, kHandleY = -728;
// Where the tray shows and where it waits off screen.
constexpr Vec2 kTrayShown{-380, kTrayY}, kTrayParked{-1400, kTrayY};
// Half the distance between the two tiles in the tray: they stand at -52 and +52 from its centre,
// inside its width of 250.
constexpr float kTraySlot = 52;

TileSets::SpriteList TileSet(int set)
{
    TileSets::SpriteList sprites;
    for (int face = 0; face < kFaces; ++face)
        sprites.push_back(kit::SpriteOrNull("Tiles/" + std::to_string(set) + "/" + std::to_string(face)));
    return sprites;
}

// An image-only round button under the listener `label`.
engine::Button* IconButton(const std::string& name, GameObject* parent, const std::string& icon, Vec2 pos,
                           const std::string& label, std::function<void()> fn)
{
    return kit::SpriteButton(name, parent, icon, "", pos, {140, 140}, label, std::move(fn));
}

// The tile prototype: the face (taps to OnSelectCardClick) under the overlay (taps to OnBlockClick).
GameObject* BuildTilePrototype(GameObject* parent, PlayGameController* play)
{
    Vec2 size{BoardGeometry::TileWidth, BoardGeometry::TileHeight};
    GameObject* card = kit::Node("TemplateCard", parent, {-3000, -3000}, size);
    engine::Image* face = kit::Picture("CardIndex", card, "Tiles/0/0", {0, 0}, size);
    face->raycastTarget = true;
    face->gameObject()->AddComponentWith<engine::Button>([](engine::Button& b) { b.pressedScale = 1; });
    engine::Image* block = kit::Picture("Block", card, "Tiles/shape", {0, 0}, size);
    block->color = {1, 1, 1, 0};
    block->raycastTarget = false;
    block->gameObject()->AddComponentWith<engine::Button>([](engine::Button& b) { b.pressedScale = 1; });
    auto* view = card->AddComponentWith<CardTemplateController>([&](CardTemplateController& c) {
        c.MainController = play;
        c.CardIndex = face;
        c.Block = block;
        c.ShapeSprite = kit::SpriteOrNull("Tiles/shape");
        c.LightSprite = kit::SpriteOrNull("Tiles/light");
    });
    view->BindButtons();
    card->SetActive(false);
    return card;
}

// The selection over a tile: the whole tile tinted gold under a gold frame, drawn with the board
// and scaled with it.
GameObject* BuildSelectionFrame(GameObject* parent)
{
    Vec2 size{BoardGeometry::TileWidth, BoardGeometry::TileHeight};
    engine::Image* frame = kit::Picture("Selected", parent, "UI/tile_select", {0, 0}, size);
    engine::Image* tint = kit::Picture("Tint", frame->gameObject(), "Tiles/shape", {0, 0}, size);
    tint->color = {1, 0.78f, 0.18f, 0.42f};
    tint->gameObject()->SetSiblingIndex(0);
    frame->gameObject()->SetActive(false);
    return frame->gameObject();
}

// A hint frame: a copy of the tile's face over it with a cool blue ring, unlike the gold of a
// selection; the hint makes both frames pulse.
GameObject* BuildHintFrame(const std::string& name, GameObject* parent)
{
    Vec2 size{BoardGeometry::TileWidth, BoardGeometry::TileHeight};
    engine::Image* image = kit::Picture(name, parent, "Tiles/0/0", {0, 0}, size);
    kit::Picture("Light", image->gameObject(), "Tiles/light", {0, 0}, size)->color = {0.55f, 0.9f, 1, 0.16f};
    kit::Picture("Glow", image->gameObject(), "Tiles/ring", {0, 0}, size)->color = {0.1f, 0.62f, 1, 1};
    image->gameObject()->SetActive(false);
    return image->gameObject();
}

// The star bar: frame, fill and three stars placed where the fill stands when each goes out.
GameObject* BuildStarBar(GameObject* parent)
{
    // The fill is 18 units smaller than the frame both ways, which leaves a margin of 9 on each
    // side; the star positions below use the same 9 and 18, so change them together.
    constexpr float width = 560, height = 56;
    engine::Image* frame = kit::Picture("ProgressBar", parent, "UI/progress_frame", {120, kBarRowY}, {width, height},
                                        {0.2f, 0.15f, 0.1f, 0.8f});
    GameObject* bar = frame->gameObject();
    engine::Image* fill =
        kit::Picture("Fill", bar, "UI/progress_fill", {0, 0}, {width - 18, height - 18}, {0.3f, 0.8f, 0.3f, 1});
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    auto on = kit::SpriteOrNull("UI/star_on"), off = kit::SpriteOrNull("UI/star_off");
    // A throwaway instance, read just for its star thresholds, so that the markers agree with the
    // component's defaults. The markers are placed once; changing the thresholds on the live
    // component does not move them.
    ProgressBar defaults;
    // Fill = (300 - t) / 180, so a threshold t sits at that fraction of the bar.
    auto starAt = [&](const std::string& name, int threshold) {
        // A threshold of 300 gives 0 and one of 120 gives 1; the clamp keeps values beyond these
        // on the bar. For 210 the fraction is 90 / 180 = 0.5, and x = -280 + 9 + 0.5 * 542 = 0,
        // the middle of the frame.
        float fraction = std::clamp((300.0f - threshold) / 180.0f, 0.0f, 1.0f);
        return kit::Picture(name, bar, "UI/star_on", {-width / 2 + 9 + fraction * (width - 18), 0}, {72, 72},
                            {1, 0.85f, 0.2f, 1});
    };
    engine::Image* star1 = starAt("Star1", defaults.star1);
    engine::Image* star2 = starAt("Star2", defaults.star2);
    engine::Image* star3 = starAt("Star3", defaults.star3);
    bar->AddComponentWith<ProgressBar>([&](ProgressBar& p) {
        p.progressBarImage = fill;
        p.star1Image = star1;
        p.star2Image = star2;
        p.star3Image = star3;
        p.starOn = on;
        p.starOff = off;
    });
    return bar;
}

// The hint button's idle animation: a gentle pulse after ten idle seconds.
engine::Animator* AddHintAnimation(GameObject* hint)
{
    return hint->AddComponentWith<engine::Animator>([](engine::Animator& a) {
        a.states["Idle"] = {};
        engine::Animator::State pulse;
        pulse.length = 0.8f;
        pulse.loop = true;
        pulse.pose = [](GameObject& obj, float t) { obj.SetLocalScale(1 + 0.08f * std::sin(t * 6.2831853f)); };
        a.states["Hint"] = pulse;
        a.defaultState = "Idle";
    });
}

// A small cream notice panel with one line of text.
GameObject* Notice(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& text)
{
    // The text is placed in proportion to the panel, above its middle, which leaves the lower part
    // for buttons or a second line. A 760 by 480 panel puts it at y 86.4 in a box of about 654 by
    // 192.
    engine::Image* panel = kit::Picture(name, parent, "UI/panel_small", pos, size, roundlook::kCream);
    kit::Label("Text", panel->gameObject(), text, {0, size.y * 0.18f}, {size.x * 0.86f, size.y * 0.4f}, 44,
               roundlook::kBrown);
    return panel->gameObject();
}

}  // namespace

GameObject* BuildPlayScreen(GameObject* canvas)
{
    GameObject* screen = kit::Node("PlayGame", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    auto* play = screen->AddComponent<PlayGameController>();
    // What the controller is handed once the screen is built.
    PlayGameController::SceneParts parts;
    parts.PlayGame = group;
    auto* controls = screen->AddComponent<PlayScreenControls>();
    play->UseControls(controls);

    // The background covers the screen the round started from, which stays up beneath it, and
    // catches taps that miss every tile.
    engine::Image* bg = kit::Picture("Background", screen, "Backgrounds/" + std::to_string(ChosenBackground()), {0, 0},
                                     {1080, 1920}, {0.12f, 0.3f, 0.22f, 1});
    kit::Stretch(bg->gameObject());
    bg->raycastTarget = true;
    bg->gameObject()
        ->AddComponentWith<engine::Button>([](engine::Button& b) { b.pressedScale = 1; })
        ->onClick.AddListener("PlayGameController.OnBgClick", [play] { play->OnBgClick(); });

    // The board: layer containers stacked with a small offset, the frames above them.
    GameObject* table =
        kit::Node("TableCard", screen, {BoardGeometry::DefaultBoardX, BoardGeometry::DefaultBoardY}, {0, 0});
    for (int z = 0; z < BoardGeometry::LayerCount; ++z)
        parts.TemplateGroup.push_back(kit::Node("Layer" + std::to_string(z), table,
                                                {z * BoardGeometry::LayerOffsetX, z * BoardGeometry::LayerOffsetY},
                                                {0, 0}));
    GameObject* first =
        kit::Node("FirstIndex", parts.TemplateGroup[0], {BoardGeometry::StartPosX, BoardGeometry::StartPosY}, {0, 0});
    first->SetActive(false);
    parts.TableCard = table;
    table->AddComponent<BoardPan>();
    parts.FirstIndex = first;
    parts.WidthPerCard = BoardGeometry::WidthPerCard;
    parts.HeightPerCard = BoardGeometry::HeightPerCard;
    parts.LayerOffsetX = BoardGeometry::LayerOffsetX;
    parts.LayerOffsetY = BoardGeometry::LayerOffsetY;
    parts.StartPosX = BoardGeometry::StartPosX;
    parts.StartPosY = BoardGeometry::StartPosY;
    parts.defaultBoardPos = {BoardGeometry::DefaultBoardX, BoardGeometry::DefaultBoardY, 0};
    parts.Selected = BuildSelectionFrame(table);
    parts.HightLight1 = BuildHintFrame("HightLight1", table);
    parts.HightLight2 = BuildHintFrame("HightLight2", table);
    parts.TemplateCard = BuildTilePrototype(screen, play);
    // Tile set k is drawn from the pictures of style k (the preference's own order).
    parts.tileSets = screen->AddComponentWith<TileSets>([](TileSets& catalogue) {
        for (int style = 0; style < tilesets::kCount; ++style) catalogue.sets[size_t(style)] = TileSet(style);
    });

    // Matched tiles fly above the board, through the bursts, into the tray.
    parts.AnimTemp = kit::Node("AnimTemp", screen, {0, 0}, {0, 0});
    engine::Image* tray =
        kit::Picture("AnimHolder", screen, "UI/panel_inner", kTrayParked, {250, 150}, {0.4f, 0.28f, 0.18f, 0.85f});
    parts.AnimHolder = tray->gameObject();
    parts.Pos1 = kit::Node("Pos1", parts.AnimHolder, {-kTraySlot, 0}, {0, 0});
    parts.Pos2 = kit::Node("Pos2", parts.AnimHolder, {kTraySlot, 0}, {0, 0});
    parts.AnimStart = kit::Node("AnimStart", screen, kTrayParked, {0, 0});
    parts.AnimTarget = kit::Node("AnimTarget", screen, kTrayShown, {0, 0});
    parts.Anim1 = kit::Node("Anim1", screen, {kTrayShown.x - kTraySlot, kTrayY}, {0, 0});
    parts.Anim2 = kit::Node("Anim2", screen, {kTrayShown.x + kTraySlot, kTrayY}, {0, 0});
    parts.Dis1 = kit::Node("Dis1", screen, {40, 0}, {0, 0});
    parts.Dis2 = kit::Node("Dis2", screen, {-40, 0}, {0, 0});
    for (int i = 1; i <= 2; ++i) {
        engine::Image* blast = kit::Picture("blastparticle" + std::to_string(i), screen, "UI/glow", {0, 0}, {260, 260},
                                            {1, 0.95f, 0.6f, 0.8f});
        blast->gameObject()->SetActive(false);
        (i == 1 ? parts.blastparticle1 : parts.blastparticle2) = blast->gameObject();
    }

    // Top bar: level, clock, star bar, the pause-panel and pause buttons.
    kit::Picture("TopBar", screen, "UI/bar_dark", {0, 870}, {1080, 180}, {0, 0, 0, 0.45f});
    parts.levelNum = kit::Label("levelNum", screen, roundtitle::Level(1), {-330, kTopRowY}, {340, 80}, 52, kText,
                                engine::TextAnchor::MiddleLeft, true);
    parts.Time = kit::Label("Time", screen, "00:00", {30, kTopRowY}, {300, 80}, 56, kText,
                            engine::TextAnchor::MiddleCenter, true);
    BuildStarBar(screen);
    // Between the settings button and the star bar: how many pairs the free tiles offer.
    parts.PairsLeft = kit::Label("PairsLeft", screen, "", {-278, kBarRowY}, {216, 64}, 40, kText,
                                 engine::TextAnchor::MiddleCenter, true);
    parts.PairsLeft->bestFit = true;
    parts.PairsLeft->minSize = 26;
    // Each icon shows what it opens: the pause panel, and the sound and music switches with the exit.
    IconButton("PauseGameBtn", screen, "pause", {300, kTopRowY}, "PlayGameController.OnPauseGameClick",
               [play] { play->OnPauseGameClick(); });
    controls->PauseBtn =
        IconButton("PauseBtn", screen, "music", {440, kTopRowY}, "PlayGameController.OnPauseClick", [play] {
            play->OnPauseClick();
        })->gameObject();
    for (const char* name : {"Quit", "Replay"}) {
        GameObject* button = kit::Picture(name, screen, std::string("UI/") + (name[0] == 'Q' ? "back" : "play"),
                                          {440, kTopRowY}, {120, 120})
                                 ->gameObject();
        button->SetLocalScale(0);
        (name[0] == 'Q' ? controls->Quit : controls->Replay) = button;
    }

    // Bottom controls on a list that slides away under its handle.
    kit::Picture("BottomBar", screen, "UI/bar_dark", {0, -870}, {1080, 180}, {0, 0, 0, 0.45f});
    controls->BtnList = kit::Node("BtnList", screen, {0, kButtonsY}, {1080, 160});
    // Five round buttons, evenly spread: hint, undo and redo side by side, shuffle, sound.
    constexpr float kStep = 212;
    engine::Button* hint = IconButton("HintBtn", controls->BtnList, "hint", {-2 * kStep, 0},
                                      "PlayGameController.OnHightLightClick", [play] { play->OnHightLightClick(); });
    parts.HintBtn = hint->gameObject();
    parts.HintAnim = AddHintAnimation(parts.HintBtn);
    kit::Picture("HintBadge", parts.HintBtn, "UI/glow", {48, 48}, {76, 76}, {0.85f, 0.2f, 0.15f, 1})->color = {
        0.85f, 0.2f, 0.15f, 1};
    parts.HintNum = kit::Label("HintNum", parts.HintBtn, "0", {48, 48}, {76, 60}, 40, Color::White(),
                               engine::TextAnchor::MiddleCenter, true);
    IconButton("UndoBtn", controls->BtnList, "undo", {-kStep, 0}, "PlayGameController.OnUndoClick",
               [play] { play->OnUndoClick(); });
    IconButton("RedoBtn", controls->BtnList, "redo", {0, 0}, "PlayGameController.OnRedoClick",
               [play] { play->OnRedoClick(); });
    parts.ShuffleBtn = IconButton("ShuffleBtn", controls->BtnList, "shuffle", {kStep, 0},
                                  "PlayGameController.OnShuffleClick", [play] { play->OnShuffleClick(); });
    engine::Button* sound = IconButton("SoundBtn", controls->BtnList, "sound", {2 * kStep, 0},
                                       "PlayGameController.OnSoundClick", [play] { play->OnSoundClick(); });
    controls->SoundIcon = sound->targetGraphic;
    engine::Image* handle =
        kit::Picture("MoveBtn", screen, "UI/handle_down", {0, kHandleY}, {192, 64}, {0, 0, 0, 0.6f});
    handle->raycastTarget = true;
    handle->gameObject()->AddComponent<engine::Button>()->onClick.AddListener("PlayGameController.OnHideBtnListClick",
                                                                              [play] { play->OnHideBtnListClick(); });
    controls->MoveBtn = handle->gameObject();
    // A bare chevron did not say it hides the toolbar, and nothing on the board needs the room:
    // the handle is kept for the list's slide but not shown.
    controls->MoveBtn->SetActive(false);
    controls->MoveBtnImg = handle;
    controls->Up = kit::SpriteOrNull("UI/handle_up");
    controls->Down = kit::SpriteOrNull("UI/handle_down");

    // The hint offer when no hints are left.
    GameObject* adHint = roundlook::DimLayer("AdHint", screen, 0.55f);
    GameObject* offer = Notice("Panel", adHint, {0, 0}, {760, 480}, "No hints left");
    kit::SpriteButton("WatchBtn", offer, "button_green", "Watch video", {-170, -110}, {300, 118},
                      "PlayGameController.OnWatchVideoClick", [play] { play->OnWatchVideoClick(); });
    kit::SpriteButton("CloseBtn", offer, "button_red", "Close", {170, -110}, {300, 118},
                      "PlayGameController.OnHideAdHint", [play] { play->OnHideAdHint(); });
    adHint->SetActive(false);
    parts.AdHint = adHint;

    // The daily notice (over the board's top for a few seconds; taps pass through).
    GameObject* daily = Notice("DailyNotif", screen, {0, 560}, {900, 170}, "");
    daily->GetComponent<engine::Image>()->raycastTarget = false;
    controls->DailyText = daily->FindChild("Text")->GetComponent<engine::Text>();
    controls->DailyText->fontSize = 40;
    controls->CurrentDaily = kit::Label("CurrentDaily", daily, "", {0, -40}, {800, 50}, 34, roundlook::kBrown);
    daily->SetActive(false);
    controls->DailyNotif = daily;

    // The first round's rule, in one line just above the toolbar; taps pass through to the board.
    engine::Image* rule = kit::Picture("RuleTip", screen, "UI/panel_small", {0, -735}, {1050, 104}, roundlook::kCream);
    rule->raycastTarget = false;
    engine::Text* ruleLine = kit::Label("Text", rule->gameObject(), "", {0, 0}, {990, 70}, 38, roundlook::kBrown,
                                        engine::TextAnchor::MiddleCenter, true);
    ruleLine->bestFit = true;
    ruleLine->minSize = 24;
    auto* ruleTip = rule->gameObject()->AddComponentWith<RuleTip>([&](RuleTip& r) {
        r.banner = rule->gameObject();
        r.line = ruleLine;
    });
    play->UseRuleTip(*ruleTip);

    // The gift notice.
    GameObject* gift = Notice("PopUpGift", screen, {0, 0}, {700, 420}, "You got a gift!");
    kit::SpriteButton("OkBtn", gift, "button_green", "OK", {0, -100}, {300, 118},
                      "PlayGameController.onButtonPopUpOkClick", [play] { play->onButtonPopUpOkClick(); });
    gift->SetActive(false);
    controls->PopUpGift = gift;

    // The round's panels over everything else on the play screen.
    parts.Win = BuildWinScreen(screen);
    BuildPausePanel(screen, controls);
    BuildRateDialog(screen, controls);

    play->UseScene(std::move(parts));
    play->HidePlayGame();
    return screen;
}

}  // namespace scene
