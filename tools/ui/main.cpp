// Writes the interface kit: <out>/UI/<name>.png (buttons, panels, icons, digits, wheel, avatars),
// and the application icon in its theme sizes: <out>/Icons/<size>.png.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

#include "art/FontBook.h"
#include "ui/AppIconPainter.h"
#include "ui/ButtonPainter.h"
#include "ui/IconPainter.h"
#include "ui/Palette.h"
#include "ui/UiKitPainter.h"

// Paints the pictures one after another through static painter calls and saves each as a PNG below
// the directory given as the first argument. One FontBook serves both the digits and the
// application icons, so it is checked before anything is painted. A failed save doesn't stop the
// run: the results gather in one flag that sets the exit code, 0 if every save succeeded and 1
// otherwise. A missing argument gives 2.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/UI/";
    // Zero flags start no SDL subsystem such as video or audio.
    SDL_Init(0);
    bool ok = true;
    {
        // The enclosing block ends the life of fonts before TTF_Quit below, so its destructor runs
        // ahead of that shutdown.
        art::FontBook fonts;
        if (!fonts.Ok()) return 1;
        // SavePng stands left of && so that it still runs once ok is false; the other way round,
        // the first failure would skip every later save.
        auto save = [&](const std::string& name, const art::Canvas& c) { ok = c.SavePng(dir + name + ".png") && ok; };
        using State = ui::ButtonPainter::State;
        for (const auto& col : ui::Palette::Buttons()) {
            save("button_" + col.name, ui::ButtonPainter::Button(col, State::Normal));
            save("button_" + col.name + "_pressed", ui::ButtonPainter::Button(col, State::Pressed));
            save("button_" + col.name + "_disabled", ui::ButtonPainter::Button(col, State::Disabled));
        }
        save("level_button", ui::ButtonPainter::LevelButton(0));
        save("level_button_locked", ui::ButtonPainter::LevelButton(1));
        save("level_button_current", ui::ButtonPainter::LevelButton(2));
        save("toggle_on", ui::ButtonPainter::Toggle(true));
        save("toggle_off", ui::ButtonPainter::Toggle(false));
        // The first argument picks on or off; a false second argument gives the _disabled look.
        save("setting_on", ui::ButtonPainter::SettingPill(true, true));
        save("setting_off", ui::ButtonPainter::SettingPill(false, true));
        save("setting_on_disabled", ui::ButtonPainter::SettingPill(true, false));
        save("setting_off_disabled", ui::ButtonPainter::SettingPill(false, false));
        // Each name is both the key of the icon and its file name.
        for (const auto& n : ui::IconPainter::ToolIcons()) save(n, ui::IconPainter::Icon(n));
        // The shuffle button while the settings switch it off.
        save("shuffle_disabled", ui::IconPainter::Icon("shuffle_disabled"));
        for (const auto& n : ui::IconPainter::PictureIcons()) save(n, ui::IconPainter::Icon(n));
        save("wheel", ui::IconPainter::Wheel());
        save("wheel_pointer", ui::IconPainter::WheelPointer());
        save("avatar_0", ui::IconPainter::Avatar(0));
        save("avatar_1", ui::IconPainter::Avatar(1));
        save("handle_up", ui::IconPainter::Handle(true));
        save("handle_down", ui::IconPainter::Handle(false));
        save("popup_frame", ui::UiKitPainter::PopupFrame());
        save("ribbon", ui::UiKitPainter::Ribbon());
        save("panel_small", ui::UiKitPainter::PanelSmall());
        save("panel_inner", ui::UiKitPainter::PanelInner());
        save("bar_dark", ui::UiKitPainter::BarDark());
        save("progress_frame", ui::UiKitPainter::ProgressFrame());
        save("progress_fill", ui::UiKitPainter::ProgressFill());
        for (int d = 0; d < 10; ++d) save("digit_" + std::to_string(d), ui::UiKitPainter::Digit(fonts, d));
        save("white", ui::UiKitPainter::White());
        save("glow", ui::UiKitPainter::Glow());
        save("tile_select", ui::UiKitPainter::TileSelect());
        save("day_cell", ui::UiKitPainter::DayCell());
        save("day_block", ui::UiKitPainter::DayBlock());
        save("day_select", ui::UiKitPainter::DaySelect());
        // These bypass save, which would put them under UI/; a size of 64 would go to
        // Icons/64.png. SavePng again comes before ok, so one failure doesn't skip the remaining
        // sizes.
        for (int size : ui::AppIconPainter::Sizes())
            ok = ui::AppIconPainter::Icon(fonts, size)
                     .SavePng(std::string(argv[1]) + "/Icons/" + std::to_string(size) + ".png") &&
                 ok;
    }
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
