/*
 * Lays out the tile sets, the UI kit and the backgrounds on one tall page for browsing. A small
 * helper keeps a running height: each heading or grid is placed at that height and then pushes it
 * down, so the order of the calls is the order on screen. The page's full height is known only
 * after the last grid, which is why the content is sized there and the scrolling attached after
 * it. The title bar joins the canvas after the scrolling view, so it is drawn over the page.
 */
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/ScrollRect.h"
#include "scene/Builders.h"
#include "scene/SceneKit.h"

namespace scene {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

const Color kHeading{1.0f, 0.86f, 0.42f, 1};
const Color kNote{0.85f, 0.9f, 0.86f, 1};

// Indexed by tile set number, so the order must match the numbered tile folders. The loop in
// BuildGallery runs to 7, the length of this list; change both together.
const char* const kSetNames[] = {"classic ivory", "jade", "night", "pastel candy", "wood", "porcelain", "red lacquer"};

// Builds the page top-down: each call places its block below the previous one.
class Page {
public:
    explicit Page(GameObject* content) : content_(content) {}
    // Distance from the content's top edge to the end of the last block, including the room kept
    // for the title bar.
    float height() const { return y_; }

    void Heading(const std::string& text)
    {
        // Space above the heading. The first one moves from 130 to 154, is centred at 184 and
        // leaves the next block starting at 214.
        y_ += 24;
        Place(kit::Label("Heading", content_, text, {}, {1000, 60}, 44, kHeading, engine::TextAnchor::MiddleLeft, true)
                  ->gameObject(),
              0, 60);
    }
    // A row-wrapped grid of pictures, `perRow` across, each `size` with `gap` between.
    void Grid(const std::vector<std::string>& paths, int perRow, Vec2 size, float gap,
              const std::vector<std::string>& captions = {})
    {
        // For the tile grids: 15 * 66 + 14 * 4 = 1046, which just fits the 1080 wide page.
        float rowW = perRow * size.x + (perRow - 1) * gap;
        // Captions make all rows taller, including rows whose pictures have no caption of their
        // own.
        float captionH = captions.empty() ? 0 : 34;
        for (size_t i = 0; i < paths.size(); ++i) {
            int col = int(i) % perRow, row = int(i) / perRow;
            // Columns are centred on the middle of the page: with 15 tiles of 66 and gaps of 4,
            // column 0 sits at -490 and column 14 at 490.
            float x = -rowW / 2 + size.x / 2 + col * (size.x + gap);
            float top = y_ + row * (size.y + gap + captionH);
            auto* img = kit::Picture("Item", content_, paths[i], {}, size, {1, 0, 1, 0.5f});
            // Art of different proportions shares one cell size, so it is fitted into the cell
            // rather than stretched to it.
            img->preserveAspect = true;
            Top(img->gameObject(), x, top + size.y / 2);
            // The caption list may be shorter than the picture list; the remaining pictures go
            // without.
            if (!captions.empty() && i < captions.size()) {
                auto* t = kit::Label("Caption", content_, captions[i], {}, {size.x + gap, captionH}, 24, kNote);
                Top(t->gameObject(), x, top + size.y + captionH / 2);
            }
        }
        // Rounds up so that a part-filled last row counts: 43 faces at 15 across give (43 + 14) /
        // 15 = 3 rows.
        int rows = (int(paths.size()) + perRow - 1) / perRow;
        // The gap lies only between rows, with 12 after the last. The three tile rows take 3 *
        // 82.5 + 2 * 4 + 12 = 267.5.
        y_ += rows * (size.y + captionH) + (rows - 1) * gap + 12;
    }

private:
    // Hangs an object from the top middle of the content, `yFromTop` being the distance down to
    // its centre. The sign flips because UI y points up while the page counts down. Anchoring to
    // the top keeps blocks in place when the content gets its height later.
    static void Top(GameObject* obj, float x, float yFromTop)
    {
        obj->rect().anchorMin = obj->rect().anchorMax = {0.5f, 1};
        obj->SetLocalPosition({x, -yFromTop, 0});
    }
    // For a block that is one object; Grid calls Top itself and advances the height once for all
    // its rows.
    void Place(GameObject* obj, float x, float h)
    {
        Top(obj, x, y_ + h / 2);
        y_ += h;
    }
    GameObject* content_;
    float y_ = 130;  // below the title bar
};

// Adds the folder to bare names, so one list can serve as both picture paths and captions.
std::vector<std::string> Ui(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (auto& n : names) out.push_back("UI/" + n);
    return out;
}

}  // namespace

void BuildGallery()
{
    GameObject* canvas = kit::Canvas("GalleryCanvas");
    auto* back = kit::Picture("Back", canvas, "", {0, 0}, {1080, 1920}, {0.16f, 0.2f, 0.19f, 1});
    kit::Stretch(back->gameObject());

    GameObject* view = kit::Node("View", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(view);
    // Fully transparent, but it gives the view a graphic over its whole area, so a drag can start
    // between the pictures too.
    view->AddComponentWith<engine::Image>([](engine::Image& i) { i.color = {0, 0, 0, 0}; });
    view->AddComponent<engine::RectMask>();
    GameObject* content = kit::Node("Content", view, {0, 0}, {1080, 100});
    // Stretched along the view's top edge with the pivot on that edge: the width follows the view,
    // and a greater height extends the page downwards only.
    content->rect().anchorMin = {0, 1};
    content->rect().anchorMax = {1, 1};
    content->rect().pivot = {0.5f, 1};

    Page page(content);
    for (int set = 0; set < 7; ++set) {
        page.Heading("Tiles " + std::to_string(set) + " - " + kSetNames[set]);
        std::vector<std::string> faces;
        for (int f = 0; f < 42; ++f) faces.push_back("Tiles/" + std::to_string(set) + "/" + std::to_string(f));
        // The blank tile follows the 42 faces as the 43rd picture.
        faces.push_back("Tiles/" + std::to_string(set) + "/blank");
        page.Grid(faces, 15, {66, 82.5f}, 4);
    }
    page.Heading("Buttons");
    std::vector<std::string> buttons;
    // Five colours times three states give 15 names; the empty suffix is the normal look, as in
    // button_green beside button_green_pressed.
    for (const char* c : {"green", "orange", "blue", "red", "purple"})
        for (const char* state : {"", "_pressed", "_disabled"}) buttons.push_back(std::string("button_") + c + state);
    page.Grid(Ui(buttons), 6, {160, 63}, 12);
    page.Heading("Icons");
    std::vector<std::string> icons = {"sound",       "sound_off", "music",
                                      "music_off",   "settings",  "hint",
                                      "undo",        "shuffle",   "shuffle_disabled",
                                      "pause",       "home",      "back",
                                      "close",       "play",      "theme",
                                      "gift",        "lock",      "star_on",
                                      "star_off",    "cup_none",  "cup_bronze",
                                      "cup_silver",  "cup_gold",  "red_packet",
                                      "tick",        "badge_new", "arrow_left",
                                      "arrow_right", "calendar",  "trophy",
                                      "day_done"};
    // The same list goes in twice, prefixed as paths and bare as captions, so the two match by
    // index.
    page.Grid(Ui(icons), 8, {104, 104}, 18, icons);
    page.Heading("Controls and digits");
    page.Grid(
        Ui({"toggle_on", "toggle_off", "setting_on", "setting_off", "setting_on_disabled", "setting_off_disabled"}), 6,
        {150, 78}, 16);
    std::vector<std::string> digits;
    for (int d = 0; d < 10; ++d) digits.push_back("digit_" + std::to_string(d));
    page.Grid(Ui(digits), 10, {72, 99}, 16);
    page.Grid(
        Ui({"level_button", "level_button_current", "level_button_locked", "avatar_0", "avatar_1", "wheel_pointer"}), 6,
        {140, 140}, 20);
    page.Grid(Ui({"day_cell", "day_block", "day_select"}), 3, {126, 124}, 20);
    page.Heading("Panels");
    page.Grid(Ui({"popup_frame", "panel_small", "panel_inner", "wheel"}), 4, {230, 230}, 20);
    page.Grid(Ui({"ribbon", "progress_frame", "progress_fill", "bar_dark"}), 4, {230, 70}, 20);
    page.Heading("Backgrounds");
    std::vector<std::string> bgs;
    for (int b = 0; b < 5; ++b) bgs.push_back("Backgrounds/" + std::to_string(b));
    page.Grid(bgs, 5, {196, 348}, 12);
    // Must follow the last grid, since a block added later would lie beyond the scroll range. The
    // width is 0 because the anchors already stretch it; 60 is the margin at the bottom.
    content->rect().sizeDelta = {0, page.height() + 60};

    view->AddComponentWith<engine::ScrollRect>([&](engine::ScrollRect& s) {
        s.content = content;
        s.viewport = view;
        s.horizontal = false;
        s.vertical = true;
    });

    // The title bar stays on top of the scrolling page.
    auto* under = kit::Picture("TitleBack", canvas, "", {0, 0}, {1080, 110}, {0.1f, 0.12f, 0.11f, 1});
    // The bar covers the top 110 units, centred at half of that. The page starts at 130, so its
    // first heading is clear of the bar before any scrolling.
    under->gameObject()->rect().anchorMin = under->gameObject()->rect().anchorMax = {0.5f, 1};
    under->gameObject()->SetLocalPosition({0, -55, 0});
    auto* bar = kit::Picture("TitleBar", canvas, "UI/bar_dark", {0, 0}, {1080, 110}, {0, 0, 0, 0.6f});
    bar->gameObject()->rect().anchorMin = bar->gameObject()->rect().anchorMax = {0.5f, 1};
    bar->gameObject()->SetLocalPosition({0, -55, 0});
    kit::Label("Title", bar->gameObject(), "Gallery  -  drag to scroll", {0, 0}, {1000, 90}, 46, engine::Color::White(),
               engine::TextAnchor::MiddleCenter, true);
    BuildToastHost();
}

}  // namespace scene
