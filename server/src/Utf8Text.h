#pragma once
#include <string_view>

namespace mahjong::server {

// Checks on text that arrives from clients before it is stored or compared.
class Utf8Text {
public:
    // Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool IsValid(std::string_view text);

    // Valid UTF-8 without NUL bytes: text that reads the same wherever it is kept (a NUL byte ends
    // the text early in some of those places, so "ab\0cd" would become another player's "ab").
    static bool IsStorable(std::string_view text);
};

}  // namespace mahjong::server
