/*
 * Parses hexadecimal colour text by checking the prefix and length, then reading digit pairs into
 * a local array. The caller's colour is assigned last, so rejected text leaves it untouched.
 */
#include "engine/Math.h"

#include <cstring>

namespace engine {

namespace {

// Value of one hexadecimal digit, or -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Color::FromHex(const char* text, Color& out)
{
    if (!text || text[0] != '#') return false;
    size_t digits = std::strlen(text + 1);
    if (digits != 6 && digits != 8) return false;
    // Six digits fill three channels, so alpha keeps this 1 (opaque).
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < digits / 2; ++i) {
        int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace engine
