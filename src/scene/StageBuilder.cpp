/*
 * Builds the two campaign screens: the stage screen with its map, world cards and locked notice,
 * and the level pages with their cells and dots. The world card, level cell and page dot are
 * inactive prototypes handed to the controllers as templates. Parts are added from back to front,
 * because later siblings are drawn over earlier ones. Both builders finish by hiding their screen
 * through its canvas group and calling ConnectStageAndPages, so the screens may be built in either
 * order. Callbacks hold raw controller pointers, so the controllers must outlive the objects that
 * call them.
 */
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ScrollRect.h"
#include "progression/GridLayout.h"
#include "progression/LevelController.h"
#include "progression/MapStageController.h"
#include "progression/MapTemplateController.h"
#include "progression/ScreenPanel.h"
#include "progression/StarBar.h"
#include "progression/TemplateLevelController.h"
#include "scene/CampaignBuilders.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"

namespace scene {

using engine::GameObject;
using namespace roundlook;

namespace {

// A dark bar across the top of `parent`, 180 units tall.
GameObject* TopBar(GameObject* parent)
{
    engine::Image* bar = kit::Picture("TopBar", parent, "UI/bar_dark", {0, 0}, {1080, 180}, {0, 0, 0, 0.55f});
    bar->raycastTarget = true;  // taps on the bar do not fall through to the map
    GameObject* obj = bar->gameObject();
    // The bar hangs from the middle of the parent's top edge, so it stays there when the parent's
    // height changes. The -90 below is half its height of 180, which puts its upper edge flush
    // with the parent's.
    obj->rect().anchorMin = obj->rect().anchorMax = {0.5f, 1};
    obj->SetLocalPosition({0, -90, 0});
    return obj;
}

// A round icon button on `UI/<icon>`.
engine::Button* IconButton(const std::string& name, GameObject* parent, const std::string& icon, engine::Vec2 pos,
                           const std::string& label, std::function<void()> fn)
{
    // The empty caption makes SpriteButton leave out the text child.
    return kit::SpriteButton(name, parent, icon, "", pos, {128, 128}, label, std::move(fn));
}

// The world card prototype: a cream card with the world's name and progress; locked, a dark
// veil, a padlock and how many levels remain.
GameObject* BuildWorldCard(GameObject* parent, MapStageController* stage)
{
    engine::Image* bg = kit::Picture("CardTemplate", parent, "UI/panel_small", {0, 0}, {800, 210}, kCream);
    // Slicing keeps the 40-unit border unstretched, so the corners hold their shape on a card this
    // wide.
    bg->type = engine::Image::Type::Sliced;
    bg->sliceBorder = 40;
    bg->raycastTarget = true;
    GameObject* card = bg->gameObject();
    // The prototype gets its graphic and its press scale here, but no click listener.
    card->AddComponentWith<engine::Button>([&](engine::Button& b) {
        b.targetGraphic = bg;
        b.pressedScale = 0.97f;
    });

    // Added before the name, progress and padlock, so it darkens the card's background while those
    // stay bright on top.
    engine::Image* veil = kit::Picture("MainBg", card, "UI/bar_dark", {0, 0}, {790, 200}, {0, 0, 0, 0.45f});
    engine::Text* name =
        kit::Label("Name", card, "", {-60, 40}, {600, 76}, 54, kBrown, engine::TextAnchor::MiddleLeft, true);
    // This group and LockText below occupy the same spot at {0, -45}, so they are alternatives and
    // should not be shown together. Grouping lets the star and its count be switched as one.
    GameObject* progress = kit::Node("So", card, {0, -45}, {800, 70});
    kit::Picture("Star", progress, "UI/star_on", {-320, 0}, {64, 64});
    engine::Text* count = kit::Label("SoNumber", progress, "0/60", {-100, 0}, {360, 66}, 46, kBrown,
                                     engine::TextAnchor::MiddleLeft, true);
    GameObject* lockGroup = kit::Node("LockText", card, {0, -45}, {800, 70});
    engine::Text* lock =
        kit::Label("Lock", lockGroup, "", {-60, 0}, {600, 66}, 44, kCream, engine::TextAnchor::MiddleLeft, true);
    engine::Image* padlock = kit::Picture("LockIcon", card, "UI/lock", {320, 0}, {120, 120});

    // The controller is added last because its initialiser needs the pointers to the finished
    // children.
    card->AddComponentWith<MapTemplateController>([&](MapTemplateController& t) {
        t.MapController = stage;
        t.Bg = bg;
        t.UnlockBg = kit::SpriteOrNull("UI/panel_small");
        t.LockBg = kit::SpriteOrNull("UI/panel_inner");
        t.LockIcon = padlock;
        t.MainBg = veil;
        t.So = progress;
        t.LockText = lockGroup;
        t.Lock = lock;
        t.SoNumber = count;
        t.Name = name;
    });
    // Inactive, so the prototype does not appear in the list as a card of its own.
    card->SetActive(false);
    return card;
}

// The world cards over the map: a dim layer with a panel holding a vertical list and a close.
GameObject* BuildWorldCards(GameObject* screen, MapStageController* stage)
{
    GameObject* layer = DimLayer("Worlds", screen, 0.6f);
    GameObject* panel = Panel("WorldsPanel", layer, {0, -40}, {920, 1560}, "Worlds");
    IconButton("Close", panel, "close", {400, 720}, "MapStageController.OnCloseWorldsClick",
               [stage] { stage->OnCloseWorldsClick(); });

    // Cards 210 tall at a step of 230 leave gaps of 20. Five steps take 1150 of the 1300 units in
    // view, so part of a sixth card shows and hints that the list scrolls.
    GameObject* content = kit::ScrollColumn(panel, {0, -70}, {840, 1300}, "MapBox", 230);
    // The prototype is created inside the same content object that becomes MapBox, so the list's
    // container holds one inactive child from the start.
    stage->Template = BuildWorldCard(content, stage);
    stage->MapBox = content;
    layer->SetActive(false);
    return layer;
}

// The notice for a tap on a locked world.
GameObject* BuildBlockNotice(GameObject* screen, MapStageController* stage)
{
    GameObject* layer = DimLayer("PopupBlock", screen, 0.6f);
    GameObject* panel = Panel("Panel", layer, {0, 0}, {820, 620}, "Locked");
    kit::Label("Message", panel, "Clear every level of the world before\nto unlock this one.", {0, 40}, {740, 220}, 44,
               kBrown, engine::TextAnchor::MiddleCenter, true);
    kit::SpriteButton("Ok", panel, "button_green", "OK", {0, -200}, {300, 118}, "MapStageController.OnHideBlock",
                      [stage] { stage->OnHideBlock(); });
    layer->SetActive(false);
    return layer;
}

// The level cell prototype: the level's place in digits on a round button, the lock cover, the
// gift and star marks and the best time.
GameObject* BuildLevelCell(GameObject* parent)
{
    engine::Image* face = kit::Picture("CellTemplate", parent, "UI/level_button", {0, 0}, {160, 170}, kGold);
    // Picture switches raycasts off; without this the cell's button would get no taps.
    face->raycastTarget = true;
    GameObject* cell = face->gameObject();
    cell->AddComponentWith<engine::Button>([&](engine::Button& b) { b.targetGraphic = face; });
    // The digits shown stay centred on the button, one or two of them.
    GameObject* digitRow = kit::Node("Digits", cell, {0, 9}, {96, 66});
    // The step of 48 equals the width of a digit, so two digits stand side by side without a gap.
    // The vertical step is 0 because there is a single row.
    digitRow->AddComponentWith<GridLayout>([](GridLayout& g) {
        g.columns = 2;
        g.step = {48, 0};
    });
    std::vector<engine::Image*> digits;
    for (int j = 0; j < 2; ++j) {
        // An empty path leads to the fallback colour, here opaque white, so a digit picture
        // assigned later shows untinted.
        engine::Image* digit =
            kit::Picture("Digit" + std::to_string(j), digitRow, "", {-24.0f + 48 * j, 0}, {48, 66}, {1, 1, 1, 1});
        digit->preserveAspect = true;
        digits.push_back(digit);
    }
    // The cover has the size of the face and comes after the digits, so it hides them while it is
    // shown. Gift and star are added later and stay visible above it.
    engine::Image* cover =
        kit::Picture("BgLevel", cell, "UI/level_button_locked", {0, 0}, {160, 170}, {0.5f, 0.5f, 0.5f, 1});
    engine::Image* gift = kit::Picture("Gift", cell, "UI/gift", {-62, 68}, {64, 64});
    engine::Image* star = kit::Picture("Star", cell, "UI/star_on", {62, 68}, {64, 64});
    engine::Text* best =
        kit::Label("BestTime", cell, "", {0, -102}, {200, 44}, 34, kCream, engine::TextAnchor::MiddleCenter, true);
    cell->AddComponentWith<TemplateLevelController>([&](TemplateLevelController& c) {
        // Indexed by digit, so LevelNumber[4] is the picture of 4; a missing picture is kept as
        // null so that the others do not shift. LevelName holds the two places, left one first.
        for (int d = 0; d < 10; ++d) c.LevelNumber.push_back(kit::SpriteOrNull("UI/digit_" + std::to_string(d)));
        c.LevelName = digits;
        c.Star = star;
        c.BgLevel = cover;
        c.BestTime = best;
        c.Gift = gift;
    });
    cell->SetActive(false);
    return cell;
}

// The stage screen and the level pages open each other: a card's tap opens the pages, the
// pages' back returns to the stage screen. Whichever is built second connects the two.
void ConnectStageAndPages()
{
    // After the first screen is built the other instance is still null and the call does nothing;
    // the call after the second one makes both links. The callbacks keep the pointers found here,
    // so if either controller is replaced this must run again.
    MapStageController* stage = MapStageController::instance;
    LevelController* pages = LevelController::instance;
    if (!stage || !pages) return;
    stage->showLevels = [pages] { pages->ShowLevel(); };
    pages->showStage = [stage] { stage->ShowMap(); };
}

}  // namespace

MapStageController* BuildStageScreen(GameObject* canvas)
{
    GameObject* screen = kit::Node("StageScreen", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    // The group is made first so that the initialiser can hand it over as Main.
    auto* stage = screen->AddComponentWith<MapStageController>([&](MapStageController& s) { s.Main = group; });

    GameObject* holder = kit::Node("MapHolder", screen, {0, 0}, {1080, 1920});
    kit::Stretch(holder);
    // The map goes in before the bar and the layers, which therefore lie over it.
    stage->mapList = BuildMap(holder);

    GameObject* bar = TopBar(screen);
    IconButton("Back", bar, "back", {-450, 0}, "MapStageController.OnBackClick", [stage] { stage->OnBackClick(); });
    // The stars earned on the map, then the levels won.
    kit::Picture("StarIcon", bar, "UI/star_on", {-350, 0}, {80, 80});
    engine::Text* stars =
        kit::Label("Stars", bar, "0", {-235, 0}, {140, 90}, 46, kCream, engine::TextAnchor::MiddleLeft, true);
    bar->AddComponentWith<StarBar>([&](StarBar& b) { b.numStarText = stars; });
    kit::Picture("WonIcon", bar, "UI/tick", {-140, 0}, {56, 56});
    stage->Lobster =
        kit::Label("Lobster", bar, "0", {-65, 0}, {90, 90}, 46, kCream, engine::TextAnchor::MiddleLeft, true);
    kit::SpriteButton("Worlds", bar, "button_blue", "WORLDS", {110, 0}, {240, 118}, "MapStageController.OnWorldsClick",
                      [stage] { stage->OnWorldsClick(); });
    // The button's image is kept so that the controller can reach the sound icon after a tap; the
    // music button's image is not stored.
    stage->SoundIcon = IconButton("Sound", bar, "sound", {310, 0}, "MapStageController.OnSoundClick", [stage] {
                           stage->OnSoundClick();
                       })->targetGraphic;
    IconButton("Music", bar, "music", {450, 0}, "MapStageController.OnMusicClick", [stage] { stage->OnMusicClick(); });
    // The lives on a tab under the bar's left end: what a level's start will cost, and the wait.
    engine::Image* tab = kit::Picture("LivesTab", bar, "UI/panel_small", {-330, -140}, {400, 96});
    // Replaces the colour after Picture returns, so the tab is dark brown with or without its
    // sprite. Its top edge, -140 + 48 = -92, lies 2 units below the bar's lower edge at -90.
    tab->color = {0.3f, 0.2f, 0.12f, 0.85f};
    tab->raycastTarget = false;
    BuildLivesBadge(tab->gameObject(), {0, 0}, 66, kCream);

    // The two layers come last so that they cover the map and the bar. The notice follows the
    // world cards because a tap on a locked card has to bring it up over them.
    stage->Worlds = BuildWorldCards(screen, stage);
    stage->PopupBlock = BuildBlockNotice(screen, stage);

    // The screen is hidden through its group, without a SetActive(false) on the object here.
    screenpanel::SetShown(group, false);
    // Has to follow the creation of the controller, since it looks the controller up by its
    // instance.
    ConnectStageAndPages();
    return stage;
}

LevelController* BuildLevelPages(GameObject* canvas)
{
    GameObject* screen = kit::Node("LevelPages", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(screen);
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    engine::Image* veil = kit::Picture("Veil", screen, "UI/white", {0, 0}, {1080, 1920}, {0, 0, 0, 1});
    kit::Stretch(veil->gameObject());
    // This tint replaces the opaque black fallback, so what lies behind shows through. The veil
    // takes raycasts to keep taps from going through to it.
    veil->color = {0.02f, 0.06f, 0.04f, 0.35f};
    veil->raycastTarget = true;

    GameObject* cellTemplate = BuildLevelCell(screen);
    engine::Image* dotTemplate = kit::Picture("DotTemplate", screen, "UI/star_off", {0, 0}, {56, 56});
    dotTemplate->gameObject()->SetActive(false);

    GameObject* area = kit::Node("ScrollRect", screen, {0, -40}, {800, 1220});
    // Clear, but it gives drags a graphic to land on in the gaps between the cells.
    area->AddComponentWith<engine::Image>([](engine::Image& i) { i.color = {0, 0, 0, 0}; });
    area->AddComponent<engine::RectMask>();
    GameObject* strip = kit::Node("ScrollView", area, {0, 0}, {800, 1220});
    std::vector<GameObject*> pages;
    std::vector<engine::CanvasGroup*> pageGroups;
    // The pages lie at -kPageWidth, 0 and +kPageWidth, so Page1 starts in view with a neighbour on
    // either side. Pages and their groups are pushed together, and the same index must refer to
    // the same page in both lists.
    for (int i = 0; i < 3; ++i) {
        GameObject* page =
            kit::Node("Page" + std::to_string(i), strip, {(i - 1) * LevelController::kPageWidth, 0}, {800, 1220});
        pageGroups.push_back(page->AddComponent<engine::CanvasGroup>());
        page->AddComponentWith<GridLayout>([](GridLayout& g) {
            // Four cells 160 wide at a step of 190 take 3 * 190 + 160 = 730 of the 800 units. The
            // 235 between rows leaves space under the 170-tall button for the best time.
            g.columns = 4;
            g.step = {190, 235};
        });
        pages.push_back(page);
    }
    auto* drag = area->AddComponentWith<engine::ScrollRect>([&](engine::ScrollRect& s) {
        s.content = strip;
        s.viewport = area;
        s.horizontal = true;
        s.vertical = false;
    });

    GameObject* dots = kit::Node("PosScroll", screen, {0, -740}, {800, 70});
    dots->AddComponentWith<GridLayout>([](GridLayout& g) {
        // The vertical step is 0, so the dots are meant for one line: a thirteenth would start a
        // second row at the same height as the first.
        g.columns = 12;
        g.step = {70, 0};
    });

    // These parts are built beforehand so that the controller has them from the start. MapName,
    // SoundIcon and StarText are set afterwards, because the bar's callbacks need the controller's
    // pointer first; nothing it does while being added may use those three.
    auto* pagesController = screen->AddComponentWith<LevelController>([&](LevelController& l) {
        l.Level = group;
        l.TemplateLevel = cellTemplate;
        l.Pages = pages;
        l.CanvasPage = pageGroups;
        l.ScrollRect = drag;
        l.ScrollView = strip;
        l.PosScroll = dots;
        l.TemplatePos = dotTemplate->gameObject();
        // CurrentPos and NormalPos are the two looks of a page dot; the dot prototype starts on
        // the second.
        l.CurrentPos = kit::SpriteOrNull("UI/star_on");
        l.NormalPos = kit::SpriteOrNull("UI/star_off");
    });

    GameObject* bar = TopBar(screen);
    IconButton("Back", bar, "back", {-450, 0}, "LevelController.OnBackClick",
               [pagesController] { pagesController->OnBackClick(); });
    pagesController->MapName = kit::ShadowLabel("MapName", bar, "", {0, 0}, {640, 100}, 60, kCream);
    pagesController->SoundIcon =
        IconButton("Sound", bar, "sound", {450, 0}, "LevelController.OnSoundClick", [pagesController] {
            pagesController->OnSoundClick();
        })->targetGraphic;
    GameObject* won = kit::Node("Won", screen, {0, 660}, {400, 90});
    kit::Picture("Star", won, "UI/star_on", {-60, 0}, {80, 80});
    pagesController->StarText =
        kit::Label("StarText", won, "0", {80, 0}, {200, 90}, 56, kCream, engine::TextAnchor::MiddleLeft, true);

    // Hidden first and then linked, as on the stage screen, so the pages stay out of sight until
    // they are opened.
    screenpanel::SetShown(group, false);
    ConnectStageAndPages();
    return pagesController;
}

}  // namespace scene
