/*
 * Supplies the interface's shared colours: a table of named button gradients, built once and
 * handed out by reference, and single colours made from hex constants on each call. No set-up or
 * order of calls is needed.
 */
#pragma once
#include <string>
#include <vector>

#include "art/Color.h"

namespace ui {

// One button colour: the body gradient and the darker lip below it.
struct ButtonColors {
    std::string name;
    art::Color top, bottom, lip;
};

// The warm, soft colours the whole interface shares.
struct Palette {
    static const std::vector<ButtonColors>& Buttons()
    {
        using art::Hex;
        // Built on the first call and kept from then on, so the returned reference stays valid
        // until static objects are destroyed at exit.
        static const std::vector<ButtonColors> b = {
            {"green", Hex(0x8EE06A), Hex(0x3DA93A), Hex(0x2A7A2A)},
            {"orange", Hex(0xFFCB4D), Hex(0xF28A1E), Hex(0xBE5F12)},
            {"blue", Hex(0x6ED2FA), Hex(0x2E8EE3), Hex(0x1D62A8)},
            {"red", Hex(0xFF8A78), Hex(0xE2463B), Hex(0xA42C25)},
            {"purple", Hex(0xC39BFF), Hex(0x8059E0), Hex(0x5A3AA6)},
        };
        return b;
    }
    static art::Color Cream() { return art::Hex(0xFFF7E8); }
    static art::Color CreamDeep() { return art::Hex(0xF8E3C0); }
    static art::Color Border() { return art::Hex(0xE39A45); }
    static art::Color BorderDark() { return art::Hex(0xA8622A); }
    static art::Color Brown() { return art::Hex(0x6B3F1D); }
    static art::Color Gold() { return art::Hex(0xFFD23F); }
    static art::Color GoldDeep() { return art::Hex(0xE89A12); }
};

}  // namespace ui
