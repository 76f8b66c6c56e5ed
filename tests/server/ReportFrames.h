#pragma once
#include <cstdint>
#include <string>

namespace mahjong::testing {

// Report bodies built by hand, byte for byte, the way the game frames them.
inline std::string ShortFrame(const std::string& payload)
{
    return payload + std::string(4, '\0');
}

// Long form with `declared` as the length field (normally payload size + 8).
inline std::string LongFrame(const std::string& payload, uint32_t declared)
{
    std::string body(2, '\0');
    for (int shift = 24; shift >= 0; shift -= 8) body += static_cast<char>((declared >> shift) & 0xFF);
    return body + payload + std::string(2, '\0');
}

inline std::string LongFrame(const std::string& payload)
{
    return LongFrame(payload, static_cast<uint32_t>(payload.size() + 8));
}

// A payload of exactly `size` bytes starting with `marker`, so stored rows can be told apart.
inline std::string Payload(const std::string& marker, size_t size)
{
    std::string text = marker;
    while (text.size() < size) text += static_cast<char>('a' + text.size() % 26);
    text.resize(size);
    return text;
}

}  // namespace mahjong::testing
