/*
 * Checks bytes as UTF-8 by rebuilding each code point from its lead byte and continuation bytes,
 * then testing its range; the storable check also refuses NUL.
 */
#include "Utf8Text.h"

#include <cstdint>

namespace mahjong::server {

bool Utf8Text::IsValid(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must exist: a lone C3 has i + extra = 1 and size 1, so it is
        // refused.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        // Catches overlong forms: C1 81 decodes to 0x41, below the 0x80 that two bytes must reach.
        if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool Utf8Text::IsStorable(std::string_view text)
{
    return text.find('\0') == std::string_view::npos && IsValid(text);
}

}  // namespace mahjong::server
